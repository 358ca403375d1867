// Colours into the pixel values of a true-colour screen, from the screen's channel masks.
#pragma once

#include <cstdint>

namespace picture {

// Where each channel lies in a pixel value: one run of set bits per channel. `opaque` holds the
// bits set in every pixel: the alpha channel of a layout that has one (a Wayland ARGB8888 buffer),
// which the picture fills, since it is never see-through.
struct ChannelMasks {
  std::uint32_t red, green, blue;
  std::uint32_t opaque = 0;
  friend bool operator==(const ChannelMasks&, const ChannelMasks&) = default;
};

// The pixel value that shows the 8-bit-per-channel colour (r, g, b): each channel scaled to the
// nearest of the levels its mask holds (5, 6, 8 or 10 bits, say), with the opaque bits set.
// Other bits are 0.
std::uint32_t PixelValue(const ChannelMasks& masks, std::uint8_t r, std::uint8_t g, std::uint8_t b);

}  // namespace picture
