// Putting the picture on the window: convert palette indices, enlarge, send.
//
// The work per frame follows what changed. Show keeps a shadow copy of the indices last shown,
// diffs the new frame against it and converts, scales and sends only the changed box (the brush
// changes one 8 x 8 box per frame). A palette change, a new surface (full screen taken or left,
// window resized) or an exposed window redraws everything once. The window surface is plain
// memory sent to the display server with no GL context (window_surface.cpp), and nothing here
// allocates except when the layout changes. Nothing waits for the display's refresh.
#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "sdl_state.h"
#include "sharp_fit.h"
#include "surface_pixel.h"
#include "x11_present.h"

namespace sdl_device {
namespace {

// A box of picture pixels [x0, x1) x [y0, y1).
struct Box {
  int x0, y0, x1, y1;
  bool Empty() const { return x0 >= x1 || y0 >= y1; }
};

void MapPalette() {
  auto& s = State();
  for (int i = 0; i < 256; ++i)
    s.pixelOf[i] =
        PixelValue(s.channels, s.palette[i].peRed, s.palette[i].peGreen, s.palette[i].peBlue);
  s.black = PixelValue(s.channels, 0, 0, 0);
}

void Layout() {
  auto& s = State();
  const platform::DeviceSettings& settings = platform::CurrentDeviceSettings();
  s.layout = FitPicture(s.pictureWidth, s.pictureHeight, s.surfaceWidth, s.surfaceHeight,
                        settings.scaling, settings.factor);
  s.sourceColumn.resize(static_cast<std::size_t>(s.layout.width));
  s.sourceRow.resize(static_cast<std::size_t>(s.layout.height));
  for (int c = 0; c < s.layout.width; ++c)
    s.sourceColumn[c] = SourceOf(c, s.pictureWidth, s.layout.width);
  for (int r = 0; r < s.layout.height; ++r)
    s.sourceRow[r] = SourceOf(r, s.pictureHeight, s.layout.height);
  s.columnShares =
      s.layout.blended ? NextShares(s.pictureWidth, s.layout.width) : std::vector<int>();
  s.rowShares =
      s.layout.blended ? NextShares(s.pictureHeight, s.layout.height) : std::vector<int>();
}

// The window's surface, with the layout and colours made to fit it; null when there is none.
SDL_Surface* Target(SDL_Window* window) {
  auto& s = State();
  SDL_Surface* surface = WindowSurface(window);
  if (surface == nullptr) return nullptr;
  if (surface != s.surface || surface->w != s.surfaceWidth || surface->h != s.surfaceHeight ||
      surface->format->format != s.surfaceFormat) {
    s.surface = surface;
    s.surfaceWidth = surface->w;
    s.surfaceHeight = surface->h;
    s.surfaceFormat = surface->format->format;
    s.channels = SurfaceChannels(surface);
    MapPalette();
    Layout();
    s.redrawAll = true;
  }
  return surface;
}

// Copies the frame into the shadow; returns the box around every index that changed.
Box StoreIndices(const platform::Frame& frame) {
  auto& s = State();
  const int width = s.pictureWidth;
  Box box{width, s.pictureHeight, 0, 0};
  for (int y = 0; y < s.pictureHeight; ++y) {
    const BYTE* from = frame.pixels + static_cast<std::ptrdiff_t>(y) * frame.pitch;
    BYTE* to = &s.shown[static_cast<std::size_t>(y) * width];
    if (std::memcmp(from, to, static_cast<std::size_t>(width)) == 0) continue;
    int first = 0;
    while (from[first] == to[first]) ++first;
    int last = width - 1;
    while (from[last] == to[last]) --last;
    std::memcpy(to + first, from + first, static_cast<std::size_t>(last + 1 - first));
    box.x0 = std::min(box.x0, first);
    box.x1 = std::max(box.x1, last + 1);
    box.y0 = std::min(box.y0, y);
    box.y1 = y + 1;
  }
  return box;
}

// Takes the frame's colours (black without a palette); true when they differ from those shown.
bool StorePalette(const PALETTEENTRY* palette) {
  auto& s = State();
  std::array<PALETTEENTRY, 256> colours{};
  if (palette != nullptr) std::copy(palette, palette + 256, colours.begin());
  for (auto& c : colours) c.peFlags = 0;  // flags are no colour
  if (std::memcmp(colours.data(), s.palette.data(), sizeof colours) == 0) return false;
  s.palette = colours;
  return true;
}

// Converts and enlarges a box of the shadow into the surface; returns the output rectangle.
SDL_Rect Draw(SDL_Surface* surface, const Box& box) {
  auto& s = State();
  const PictureLayout& l = s.layout;
  if (l.blended) return DrawSharp(surface, s, box.x0, box.y0, box.x1, box.y1);
  const int ox0 = FirstOutputOf(box.x0, s.pictureWidth, l.width);
  const int ox1 = FirstOutputOf(box.x1, s.pictureWidth, l.width);
  const int oy0 = FirstOutputOf(box.y0, s.pictureHeight, l.height);
  const int oy1 = FirstOutputOf(box.y1, s.pictureHeight, l.height);
  if (ox0 >= ox1 || oy0 >= oy1) return SDL_Rect{0, 0, 0, 0};
  const int bytesPerPixel = surface->format->BytesPerPixel;
  const std::size_t rowBytes = static_cast<std::size_t>(ox1 - ox0) * bytesPerPixel;
  Uint8* origin = static_cast<Uint8*>(surface->pixels) +
                  static_cast<std::ptrdiff_t>(l.y) * surface->pitch +
                  static_cast<std::ptrdiff_t>(l.x + ox0) * bytesPerPixel;
  for (int oy = oy0; oy < oy1; ++oy) {
    Uint8* out = origin + static_cast<std::ptrdiff_t>(oy) * surface->pitch;
    const int sy = s.sourceRow[oy];
    if (oy > oy0 && s.sourceRow[oy - 1] == sy) {  // the same picture row again: copy it
      std::memcpy(out, out - surface->pitch, rowBytes);
      continue;
    }
    const BYTE* in = &s.shown[static_cast<std::size_t>(sy) * s.pictureWidth];
    const int* column = &s.sourceColumn[ox0];
    const int count = ox1 - ox0;
    if (bytesPerPixel == 4) {
      for (int i = 0; i < count; ++i) {
        const Uint32 value = s.pixelOf[in[column[i]]];
        std::memcpy(out + 4 * i, &value, 4);
      }
    } else {
      for (int i = 0; i < count; ++i)
        PutPixel(out + i * bytesPerPixel, s.pixelOf[in[column[i]]], bytesPerPixel);
    }
  }
  return SDL_Rect{l.x + ox0, l.y + oy0, ox1 - ox0, oy1 - oy0};
}

void FillBlackAround(SDL_Surface* surface) {
  auto& s = State();
  const PictureLayout& l = s.layout;
  if (l.width == 0) {
    SDL_FillRect(surface, nullptr, s.black);
    return;
  }
  const int below = l.y + l.height, right = l.x + l.width;
  const SDL_Rect around[] = {
      {0, 0, surface->w, l.y},
      {0, below, surface->w, surface->h - below},
      {0, l.y, l.x, l.height},
      {right, l.y, surface->w - right, l.height},
  };
  SDL_FillRects(surface, around, 4, s.black);
}

}  // namespace

void ForgetSurface() {
  auto& s = State();
  X11Release();
  s.surface = nullptr;
  s.surfaceWidth = s.surfaceHeight = 0;
  s.surfaceFormat = 0;
  s.redrawAll = true;
}

void RedrawAll() {
  auto& s = State();
  SDL_Window* window = PresentedWindow();
  if (window == nullptr) return;
  SDL_Surface* surface = Target(window);
  if (surface == nullptr) return;
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
  FillBlackAround(surface);
  if (s.pictureWidth > 0) Draw(surface, Box{0, 0, s.pictureWidth, s.pictureHeight});
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  SendWindowSurface(window, nullptr, 0);
  s.redrawAll = false;
}

// Puts the frame on the window: what changed since the last frame, or everything when needed.
void Show(const platform::Frame& frame) {
  auto& s = State();
  if (frame.pixels == nullptr || frame.width <= 0 || frame.height <= 0 || frame.pitch < frame.width)
    return;
  if (frame.width != s.pictureWidth || frame.height != s.pictureHeight) {
    s.pictureWidth = frame.width;
    s.pictureHeight = frame.height;
    s.shown.assign(static_cast<std::size_t>(frame.width) * frame.height, 0);
    ForgetSurface();
  }
  const bool coloursChanged = StorePalette(frame.palette);
  const Box changed = StoreIndices(frame);

  SDL_Window* window = PresentedWindow();
  if (window == nullptr) return;
  SDL_Surface* surface = Target(window);
  if (surface == nullptr) {
    s.redrawAll = true;  // the changes are in the shadow only: all of it goes out next time
    return;
  }
  if (coloursChanged) {
    MapPalette();
    s.redrawAll = true;
  }
  if (s.redrawAll) {
    RedrawAll();
    return;
  }
  if (changed.Empty()) return;
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
  const SDL_Rect sent = Draw(surface, changed);
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  if (sent.w > 0) SendWindowSurface(window, &sent, 1);
}

}  // namespace sdl_device
