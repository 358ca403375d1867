// Area-sampled enlargement by a factor that is not whole: see sharp_fit.h.
#include "sharp_fit.h"

#include <algorithm>

#include "sdl_state.h"
#include "surface_pixel.h"

namespace sdl_device {
namespace {

struct Rgb {
  int r, g, b;
};

Rgb ColourOf(const SdlState& s, BYTE index) {
  const PALETTEENTRY& e = s.palette[index];
  return Rgb{e.peRed, e.peGreen, e.peBlue};
}

// (256 - share) parts of a and share parts of b, scaled by 256.
Rgb Mix(Rgb a, Rgb b, int share) {
  const int keep = 256 - share;
  return Rgb{keep * a.r + share * b.r, keep * a.g + share * b.g, keep * a.b + share * b.b};
}

}  // namespace

std::vector<int> NextShares(int pictureSize, int outSize) {
  std::vector<int> shares(outSize > 0 ? static_cast<std::size_t>(outSize) : 0, 0);
  if (pictureSize <= 0 || outSize < pictureSize) return shares;
  const long long p = pictureSize, o = outSize;
  for (long long out = 0; out < o; ++out) {
    // In picture units the output pixel spans [out * p / o, (out + 1) * p / o); the part past
    // the end of its first picture pixel belongs to the next one.
    const long long next = out * p / o + 1;
    const long long over = (out + 1) * p - next * o;  // in units of 1 / o picture pixels
    if (over > 0 && next < p) shares[static_cast<std::size_t>(out)] = int((over * 256 + p / 2) / p);
  }
  return shares;
}

SDL_Rect DrawSharp(SDL_Surface* surface, const SdlState& s, int x0, int y0, int x1, int y1) {
  const PictureLayout& l = s.layout;
  const int ox0 = FirstTouching(x0, s.pictureWidth, l.width);
  const int ox1 = std::min(FirstOutputOf(x1, s.pictureWidth, l.width), l.width);
  const int oy0 = FirstTouching(y0, s.pictureHeight, l.height);
  const int oy1 = std::min(FirstOutputOf(y1, s.pictureHeight, l.height), l.height);
  if (ox0 >= ox1 || oy0 >= oy1) return SDL_Rect{0, 0, 0, 0};
  const int bytesPerPixel = surface->format->BytesPerPixel;
  const auto indexAt = [&](int x, int y) {
    return s.shown[static_cast<std::size_t>(y) * s.pictureWidth + x];
  };
  for (int oy = oy0; oy < oy1; ++oy) {
    Uint8* out = static_cast<Uint8*>(surface->pixels) +
                 static_cast<std::ptrdiff_t>(l.y + oy) * surface->pitch +
                 static_cast<std::ptrdiff_t>(l.x + ox0) * bytesPerPixel;
    const int sy = s.sourceRow[oy], rowShare = s.rowShares[oy];
    const int nextRow = rowShare > 0 ? sy + 1 : sy;
    for (int ox = ox0; ox < ox1; ++ox, out += bytesPerPixel) {
      const int sx = s.sourceColumn[ox], columnShare = s.columnShares[ox];
      Uint32 value;
      if (columnShare == 0 && rowShare == 0) {
        value = s.pixelOf[indexAt(sx, sy)];
      } else {
        const int nextColumn = columnShare > 0 ? sx + 1 : sx;
        const Rgb top =
            Mix(ColourOf(s, indexAt(sx, sy)), ColourOf(s, indexAt(nextColumn, sy)), columnShare);
        const Rgb bottom = Mix(ColourOf(s, indexAt(sx, nextRow)),
                               ColourOf(s, indexAt(nextColumn, nextRow)), columnShare);
        const Rgb both = Mix(top, bottom, rowShare);  // scaled by 256 * 256
        constexpr int kHalf = 1 << 15;
        // Mapped as the palette's own colours are (present.cpp), so a blend matches them.
        value = PixelValue(s.channels, Uint8((both.r + kHalf) >> 16), Uint8((both.g + kHalf) >> 16),
                           Uint8((both.b + kHalf) >> 16));
      }
      PutPixel(out, value, bytesPerPixel);
    }
  }
  return SDL_Rect{l.x + ox0, l.y + oy0, ox1 - ox0, oy1 - oy0};
}

}  // namespace sdl_device
