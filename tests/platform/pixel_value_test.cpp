// Colours into pixel values for the true-colour layouts X screens have: 15, 16, 24 and 30 bits,
// in either channel order.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "pixel_format.h"

namespace {

using picture::ChannelMasks;
using picture::PixelValue;

constexpr ChannelMasks k555{0x7c00, 0x3e0, 0x1f};
constexpr ChannelMasks k565{0xf800, 0x7e0, 0x1f};
constexpr ChannelMasks k888{0xff0000, 0xff00, 0xff};
constexpr ChannelMasks k888Bgr{0xff, 0xff00, 0xff0000};
constexpr ChannelMasks k101010{0x3ff00000, 0xffc00, 0x3ff};
constexpr ChannelMasks k8888{0xff0000, 0xff00, 0xff, 0xff000000};

struct ValueCase {
  const char* what;
  ChannelMasks masks;
  std::uint8_t r, g, b;
  std::uint32_t value;
};

TEST(PixelValue, OfColoursInEachLayout) {
  const ValueCase cases[] = {
      {"white, 16 bits", k565, 255, 255, 255, 0xffff},
      // 252 is nearer 251 (62 of 63) than 255 on six bits, nearer 255 (31 of 31) on five
      {"the lightest grey, 16 bits", k565, 252, 252, 252, (31u << 11) | (62u << 5) | 31u},
      {"a dark red that rounds to black, 15 bits", k555, 4, 0, 0, 0},
      {"a middle red, 15 bits", k555, 132, 0, 0, 16u << 10},
      {"any colour, 24 bits", k888, 12, 34, 56, 0x0c2238},
      {"any colour, 24 bits, blue first", k888Bgr, 1, 2, 3, 0x030201},
      {"white, 30 bits", k101010, 255, 255, 255, 0x3fffffff},
      {"the lightest red and a dark blue, 30 bits", k101010, 252, 0, 4, (1011u << 20) | 16u},
      {"a channel with no bits", ChannelMasks{0xff0000, 0, 0xff}, 9, 200, 7, 0x090007},
      {"black with opaque alpha", k8888, 0, 0, 0, 0xff000000},
      {"any colour with opaque alpha", k8888, 12, 34, 56, 0xff0c2238},
  };
  for (const auto& c : cases) EXPECT_EQ(PixelValue(c.masks, c.r, c.g, c.b), c.value) << c.what;
}

// Every 8-bit value becomes the level of the channel nearest to it, on every channel width.
TEST(PixelValue, IsTheNearestLevel) {
  for (const int bits : {5, 6, 8, 10}) {
    const std::uint32_t mask = (1u << bits) - 1;
    const double top = mask;
    for (int v = 0; v < 256; ++v) {
      const std::uint32_t level = PixelValue(ChannelMasks{0, 0, mask}, 0, 0, std::uint8_t(v));
      EXPECT_LE(std::abs(level / top * 255 - v), 255 / top / 2 + 1e-9)
          << v << " on " << bits << " bits gave " << level;
    }
  }
}

}  // namespace
