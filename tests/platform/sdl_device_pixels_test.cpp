// The Wayland window's buffer in device pixels and the picture laid out on it: at output scales
// 1, 1.25, 1.5 and 2, every picture pixel is a square block of the same number of device pixels,
// centred, as on an output of that many device pixels at scale 1.
#include <gtest/gtest.h>

#include "device_pixels.h"
#include "picture_layout.h"

namespace {

using sdl_device::DeviceBufferFor;
using sdl_device::FitPicture;
using sdl_device::SourceOf;

struct ScaleCase {
  int scale120;
  int logicalWidth, logicalHeight;  // the output's size as the compositor lays it out
  int deviceWidth, deviceHeight;    // the buffer
  int bufferScale;
  bool viewport;
  int factor;  // picture pixel = factor x factor device pixels
};

// Each picture column (row) shows on exactly `factor` neighbouring output columns (rows).
void ExpectUniformBlocks(int pictureSize, int outSize, int factor, const char* axis) {
  ASSERT_EQ(outSize, pictureSize * factor) << axis;
  for (int out = 0; out < outSize; ++out)
    ASSERT_EQ(SourceOf(out, pictureSize, outSize), out / factor) << axis << " offset " << out;
}

TEST(DevicePixels, PictureBlocksAreUniformAtEveryScale) {
  const ScaleCase cases[] = {
      {120, 1920, 1080, 1920, 1080, 1, false, 2}, {150, 1536, 864, 1920, 1080, 1, true, 2},
      {180, 1280, 720, 1920, 1080, 1, true, 2},   {240, 960, 540, 1920, 1080, 2, false, 2},
      {120, 2560, 1440, 2560, 1440, 1, false, 3}, {150, 2048, 1152, 2560, 1440, 1, true, 3},
      {180, 1707, 960, 2561, 1440, 1, true, 3},  // a rounded logical size: half away from zero
      {240, 1280, 720, 2560, 1440, 2, false, 3},  {180, 1067, 800, 1601, 1200, 1, true, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.logicalWidth << " x " << c.logicalHeight << " at " << c.scale120 << "/120");
    const auto buffer = DeviceBufferFor(c.logicalWidth, c.logicalHeight, c.scale120);
    EXPECT_EQ(buffer.width, c.deviceWidth);
    EXPECT_EQ(buffer.height, c.deviceHeight);
    EXPECT_EQ(buffer.bufferScale, c.bufferScale);
    EXPECT_EQ(buffer.viewport, c.viewport);
    // A whole buffer scale must divide the buffer, or the compositor refuses it.
    EXPECT_EQ(buffer.width % buffer.bufferScale, 0);
    EXPECT_EQ(buffer.height % buffer.bufferScale, 0);

    const auto layout = FitPicture(640, 480, buffer.width, buffer.height);
    ExpectUniformBlocks(640, layout.width, c.factor, "columns");
    ExpectUniformBlocks(480, layout.height, c.factor, "rows");
    EXPECT_EQ(layout.x, (buffer.width - layout.width) / 2);
    EXPECT_EQ(layout.y, (buffer.height - layout.height) / 2);
  }
}

TEST(DevicePixels, NoSizeOrNoScale) {
  EXPECT_EQ(DeviceBufferFor(0, 1080, 120).width, 0);
  EXPECT_EQ(DeviceBufferFor(1920, -1, 180).height, 0);
  const auto unscaled = DeviceBufferFor(800, 600, 0);  // no scale known yet: 1
  EXPECT_EQ(unscaled.width, 800);
  EXPECT_EQ(unscaled.bufferScale, 1);
  EXPECT_FALSE(unscaled.viewport);
}

}  // namespace
