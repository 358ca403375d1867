// Colours into the pixel values of a true-colour screen, from the screen's channel masks.
#pragma once

#include <cstdint>

namespace picture {

// Where each channel lies in a pixel value: one run of set bits per channel.
struct ChannelMasks {
  std::uint32_t red, green, blue;
};

// The pixel value that shows the 8-bit-per-channel colour (r, g, b): each channel scaled to the
// nearest of the levels its mask holds (5, 6, 8 or 10 bits, say). Bits outside the masks are 0.
std::uint32_t PixelValue(const ChannelMasks& masks, std::uint8_t r, std::uint8_t g, std::uint8_t b);

}  // namespace picture
