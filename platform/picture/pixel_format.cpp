// Colours into pixel values by the channel masks alone, for every true-colour layout the device
// meets: 15 and 16 bits (5-5-5, 5-6-5), 24 and 32 bits (8-8-8) and 30 bits (10-10-10). Cutting
// channels to their top bits would be one level off the nearest for many shades, and could not
// map a channel wider than 8 bits at all.
#include "pixel_format.h"

#include <bit>

namespace picture {
namespace {

std::uint32_t Channel(std::uint32_t mask, std::uint8_t value) {
  if (mask == 0) return 0;
  const int shift = std::countr_zero(mask);
  const std::uint64_t top = mask >> shift;  // 2^bits - 1 for a run of set bits
  const std::uint64_t level = (value * top + 127) / 255;
  return static_cast<std::uint32_t>(level << shift) & mask;
}

}  // namespace

std::uint32_t PixelValue(const ChannelMasks& masks, std::uint8_t r, std::uint8_t g,
                         std::uint8_t b) {
  return Channel(masks.red, r) | Channel(masks.green, g) | Channel(masks.blue, b) | masks.opaque;
}

}  // namespace picture
