// Area-sampled enlargement by a factor that is not whole: see sharp_fit.h.
#include "sharp_fit.h"

#include <algorithm>

#include "pixel_memory.h"
#include "presenter.h"

namespace picture {
namespace {

struct Rgb {
  int r, g, b;
};

Rgb ColourOf(const ShownPicture& shown, BYTE index) {
  const PALETTEENTRY& e = shown.Colours()[index];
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

Rect DrawSharp(PixelMemory& memory, const ShownPicture& shown, const Enlargement& s,
               const Box& box) {
  const PictureLayout& l = s.layout;
  const int x0 = box.x0, y0 = box.y0, x1 = box.x1, y1 = box.y1;
  const int ox0 = FirstTouching(x0, s.pictureWidth, l.width);
  const int ox1 = std::min(FirstOutputOf(x1, s.pictureWidth, l.width), l.width);
  const int oy0 = FirstTouching(y0, s.pictureHeight, l.height);
  const int oy1 = std::min(FirstOutputOf(y1, s.pictureHeight, l.height), l.height);
  if (ox0 >= ox1 || oy0 >= oy1) return Rect{};
  const int bytesPerPixel = memory.bytesPerPixel;
  const auto indexAt = [&](int x, int y) { return shown.At(x, y); };
  for (int oy = oy0; oy < oy1; ++oy) {
    std::uint8_t* out = memory.At(l.x + ox0, l.y + oy);
    const int sy = s.sourceRow[oy], rowShare = s.rowShares[oy];
    const int nextRow = rowShare > 0 ? sy + 1 : sy;
    for (int ox = ox0; ox < ox1; ++ox, out += bytesPerPixel) {
      const int sx = s.sourceColumn[ox], columnShare = s.columnShares[ox];
      std::uint32_t value;
      if (columnShare == 0 && rowShare == 0) {
        value = s.pixelOf[indexAt(sx, sy)];
      } else {
        const int nextColumn = columnShare > 0 ? sx + 1 : sx;
        const Rgb top = Mix(ColourOf(shown, indexAt(sx, sy)),
                            ColourOf(shown, indexAt(nextColumn, sy)), columnShare);
        const Rgb bottom = Mix(ColourOf(shown, indexAt(sx, nextRow)),
                               ColourOf(shown, indexAt(nextColumn, nextRow)), columnShare);
        const Rgb both = Mix(top, bottom, rowShare);  // scaled by 256 * 256
        constexpr int kHalf = 1 << 15;
        // Mapped as the palette's own colours are (presenter.cpp), so a blend matches them.
        value =
            PixelValue(s.channels, std::uint8_t((both.r + kHalf) >> 16),
                       std::uint8_t((both.g + kHalf) >> 16), std::uint8_t((both.b + kHalf) >> 16));
      }
      PutPixel(out, value, bytesPerPixel);
    }
  }
  return Rect{l.x + ox0, l.y + oy0, ox1 - ox0, oy1 - oy0};
}

}  // namespace picture
