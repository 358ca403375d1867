// Memory that a picture is drawn into, and writing one pixel value into it.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "pixel_format.h"

namespace picture {

// A rectangle of output pixels.
struct Rect {
  int x = 0, y = 0, w = 0, h = 0;
  friend bool operator==(const Rect&, const Rect&) = default;
};

// The pixels both rectangles cover; empty (all zero) when they share none.
inline Rect Intersection(const Rect& a, const Rect& b) {
  const int x0 = std::max(a.x, b.x), x1 = std::min(a.x + a.w, b.x + b.w);
  const int y0 = std::max(a.y, b.y), y1 = std::min(a.y + a.h, b.y + b.h);
  return x1 > x0 && y1 > y0 ? Rect{x0, y0, x1 - x0, y1 - y0} : Rect{};
}

// The picture memory of a window of `width` x `height` pixel values, 2, 3 or 4 bytes each, laid
// out as `channels` say (a window's surface, an X image, a Wayland buffer). Usually the memory
// holds all of the window; it can hold only the part `held` names (a Wayland window whose black
// bars are its own surface's backdrop), whose top-left pixel is then at `pixels`. Rows are `pitch`
// bytes apart.
struct PixelMemory {
  std::uint8_t* pixels = nullptr;
  int pitch = 0;
  int width = 0, height = 0;
  int bytesPerPixel = 4;
  ChannelMasks channels{0, 0, 0};
  Rect held{};  // empty: all of the window

  // The window's pixels the memory holds.
  Rect Held() const { return held.w > 0 && held.h > 0 ? held : Rect{0, 0, width, height}; }
  // The memory of the window's pixel x, y, which Held() holds.
  std::uint8_t* At(int x, int y) const {
    const Rect h = Held();
    return pixels + static_cast<std::ptrdiff_t>(y - h.y) * pitch +
           static_cast<std::ptrdiff_t>(x - h.x) * bytesPerPixel;
  }
};

// Writes one pixel value, as PixelValue gives it, in the machine's byte order.
inline void PutPixel(std::uint8_t* at, std::uint32_t value, int bytesPerPixel) {
  if constexpr (std::endian::native == std::endian::big)
    std::memcpy(at, reinterpret_cast<const std::uint8_t*>(&value) + (4 - bytesPerPixel),
                static_cast<std::size_t>(bytesPerPixel));
  else
    std::memcpy(at, &value, static_cast<std::size_t>(bytesPerPixel));
}

}  // namespace picture
