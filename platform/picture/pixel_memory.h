// Memory that a picture is drawn into, and writing one pixel value into it.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

#include "pixel_format.h"

namespace picture {

// Rows `pitch` bytes apart of `width` pixel values, 2, 3 or 4 bytes each, laid out as `channels`
// say (a window's surface, an X image, a Wayland buffer).
struct PixelMemory {
  std::uint8_t* pixels = nullptr;
  int pitch = 0;
  int width = 0, height = 0;
  int bytesPerPixel = 4;
  ChannelMasks channels{0, 0, 0};
};

// A rectangle of output pixels.
struct Rect {
  int x = 0, y = 0, w = 0, h = 0;
  friend bool operator==(const Rect&, const Rect&) = default;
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
