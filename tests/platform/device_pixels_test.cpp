// The Wayland window's buffer in device pixels and the picture laid out on it: at output scales
// 1, 1.25, 1.5 and 2, every picture pixel is a square block of the same number of device pixels,
// centred, as on an output of that many device pixels at scale 1; a buffer scale is given only
// where it divides the buffer in both directions, as the compositor requires.
#include <gtest/gtest.h>

#include <array>

#include "device_pixels.h"
#include "picture_layout.h"

namespace {

using picture::DeviceBufferFor;
using picture::FitPicture;
using picture::FullScreenOnOutput;
using picture::OutputPixels;
using picture::SourceOf;
using picture::WindowOnOutput;

struct ScaleCase {
  const char* scale;
  int logicalWidth, logicalHeight;  // the window as the compositor lays it out
  int pixelWidth, pixelHeight;      // the window in device pixels, as SDL gives it
  int bufferScale;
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
      {"1", 1920, 1080, 1920, 1080, 1, 2},           {"1.25", 1536, 864, 1920, 1080, 1, 2},
      {"1.5", 1280, 720, 1920, 1080, 1, 2},          {"2", 960, 540, 1920, 1080, 2, 2},
      {"1", 2560, 1440, 2560, 1440, 1, 3},           {"1.25", 2048, 1152, 2560, 1440, 1, 3},
      {"1.5", 1707, 960, 2560, 1440, 1, 3},          {"2", 1280, 720, 2560, 1440, 2, 3},
      {"1.5", 1067, 800, 1600, 1200, 1, 2},          {"3", 640, 360, 1920, 1080, 3, 2},
      {"2 across only", 960, 540, 1920, 1081, 1, 2},  // not whole both ways: no buffer scale
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.logicalWidth << " x " << c.logicalHeight << " at " << c.scale);
    const auto buffer =
        DeviceBufferFor(c.logicalWidth, c.logicalHeight, c.pixelWidth, c.pixelHeight);
    EXPECT_EQ(buffer.width, c.pixelWidth);
    EXPECT_EQ(buffer.height, c.pixelHeight);
    EXPECT_EQ(buffer.bufferScale, c.bufferScale);
    EXPECT_EQ(buffer.width % buffer.bufferScale, 0);
    EXPECT_EQ(buffer.height % buffer.bufferScale, 0);

    const auto layout = FitPicture(640, 480, buffer.width, buffer.height);
    ExpectUniformBlocks(640, layout.width, c.factor, "columns");
    ExpectUniformBlocks(480, layout.height, c.factor, "rows");
    EXPECT_EQ(layout.x, (buffer.width - layout.width) / 2);
    EXPECT_EQ(layout.y, (buffer.height - layout.height) / 2);
  }
}

TEST(DevicePixels, NoBufferForAWindowWithoutSize) {
  for (const auto& size : {std::array<int, 4>{0, 1080, 1920, 1080},
                           {1920, 1080, 1920, 0},
                           {-1, 1, 1, 1},
                           {1, 1, 1, -5}})
    EXPECT_EQ(DeviceBufferFor(size[0], size[1], size[2], size[3]).width, 0);
}

// The buffer worked out from the output the window is on, as the device does when an output's
// scale changes while the toy runs: the same buffer as for a window made on that output.
TEST(DevicePixels, WindowOnOutputFollowsTheOutputsScale) {
  struct Case {
    const char* what;
    int windowWidth, windowHeight;
    OutputPixels output;
    bool viewports;
    int width, height, bufferScale;
    bool viewport;
  };
  const Case cases[] = {
      {"full screen at 1", 1920, 1080, {1920, 1080, 1920, 1080, 1}, true, 1920, 1080, 1, false},
      {"full screen at 1.5", 1280, 720, {1920, 1080, 1280, 720, 2}, true, 1920, 1080, 1, true},
      {"full screen at 1.25", 1536, 864, {1920, 1080, 1536, 864, 2}, true, 1920, 1080, 1, true},
      {"full screen at 2", 960, 540, {1920, 1080, 960, 540, 2}, true, 1920, 1080, 2, false},
      // 2560 / 1.5 is no whole number: wlroots cuts the logical size off at 1706 and draws the
      // window in 1706 x 1.5 = 2559 device pixels; KWin rounds it to 1707, 2560.5 rounded up.
      {"full screen at 1.5, cut off",
       1706,
       960,
       {2560, 1440, 1706, 960, 2},
       true,
       2559,
       1440,
       1,
       true},
      {"full screen at 1.5, rounded",
       1707,
       960,
       {2560, 1440, 1707, 960, 2},
       true,
       2561,
       1440,
       1,
       true},
      // 1.33 is no number of 120ths: the hundredths give it.
      {"full screen at 1.33", 1443, 812, {1920, 1080, 1443, 812, 2}, true, 1919, 1080, 1, true},
      {"full screen at 1.75", 1097, 617, {1920, 1080, 1097, 617, 2}, true, 1920, 1080, 1, true},
      {"a window at 1.5", 960, 540, {1920, 1080, 1280, 720, 2}, true, 1440, 810, 1, true},
      {"a window at 1.25, rounded", 641, 481, {1920, 1080, 1536, 864, 2}, true, 801, 601, 1, true},
      {"a window at 2", 640, 480, {3840, 2160, 1920, 1080, 2}, true, 1280, 960, 2, false},
      {"turned output at 2", 540, 960, {1080, 1920, 540, 960, 2}, true, 1080, 1920, 2, false},
      // mutter without fractional scaling lays its monitors out in device pixels.
      {"a layout in device pixels at 2",
       1280,
       720,
       {2560, 1440, 2560, 1440, 2},
       true,
       2560,
       1440,
       2,
       false},
      {"no logical size: the whole scale",
       960,
       540,
       {1920, 1080, 0, 0, 2},
       true,
       1920,
       1080,
       2,
       false},
      {"no viewports at 1.5: whole scale 2",
       1280,
       720,
       {1920, 1080, 1280, 720, 2},
       false,
       2560,
       1440,
       2,
       false},
      {"no mode known", 800, 600, {0, 0, 0, 0, 1}, true, 800, 600, 1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto buffer = WindowOnOutput(c.windowWidth, c.windowHeight, c.output, c.viewports);
    EXPECT_EQ(buffer.width, c.width);
    EXPECT_EQ(buffer.height, c.height);
    EXPECT_EQ(buffer.bufferScale, c.bufferScale);
    EXPECT_EQ(buffer.needsViewport, c.viewport);
  }
}

TEST(DevicePixels, NoBufferOnAnOutputForAWindowWithoutSize) {
  const OutputPixels output{1920, 1080, 1280, 720, 2};
  EXPECT_EQ(WindowOnOutput(0, 720, output, true).width, 0);
  EXPECT_EQ(WindowOnOutput(1280, -1, output, true).width, 0);
  EXPECT_EQ(WindowOnOutput(0, 0, output, false).width, 0);
}

// A full-screen window is shown no larger than its output, whatever size the compositor last
// configured (mutter keeps it at its size from before the output's scale changed).
TEST(DevicePixels, FullScreenIsNoLargerThanTheOutput) {
  struct Case {
    const char* what;
    int windowWidth, windowHeight;
    OutputPixels output;
    int width, height;
  };
  const Case cases[] = {
      {"kept from scale 1 on 1.5", 1920, 1080, {1920, 1080, 1280, 720, 2}, 1280, 720},
      {"kept from scale 1 on 1.25", 1920, 1080, {1920, 1080, 1536, 864, 2}, 1536, 864},
      {"the output's size", 1280, 720, {1920, 1080, 1280, 720, 2}, 1280, 720},
      {"smaller, as the compositor may make it", 1024, 768, {1920, 1080, 1280, 720, 2}, 1024, 720},
      // mutter without fractional scaling: the logical size is the mode, windows the mode over 2
      {"a layout in device pixels", 1920, 1080, {1920, 1080, 1920, 1080, 2}, 960, 540},
      {"no logical size known", 1920, 1080, {1920, 1080, 0, 0, 2}, 1920, 1080},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto shown = FullScreenOnOutput(c.windowWidth, c.windowHeight, c.output);
    EXPECT_EQ(shown.width, c.width);
    EXPECT_EQ(shown.height, c.height);
  }
}

// The compositor's preferred scale in 120ths: the window's size times it, rounded half away from
// zero, and that scale kept as it is for placing the picture's surface.
TEST(DevicePixels, WindowAtScaleIsTheSizeTimesThePreferredScale) {
  const struct {
    int logicalWidth, logicalHeight, scale120;
    int width, height, bufferScale, numerator, denominator;
  } cases[] = {
      {1920, 1080, 120, 1920, 1080, 1, 1, 1},
      {960, 540, 240, 1920, 1080, 2, 2, 1},
      {1280, 720, 180, 1920, 1080, 1, 3, 2},
      {1536, 864, 150, 1920, 1080, 1, 5, 4},
      {1097, 617, 210, 1920, 1080, 1, 7, 4},  // 1919.75 x 1079.75, rounded
      {1366, 768, 150, 1708, 960, 1, 5, 4},   // 1707.5 rounded away from zero
      {1, 1, 1, 1, 1, 1, 1, 120},             // a scale below one: never less than a pixel
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.logicalWidth << " x " << c.logicalHeight << " at " << c.scale120 << "/120");
    const auto buffer = picture::WindowAtScale(c.logicalWidth, c.logicalHeight, c.scale120);
    EXPECT_EQ(buffer.width, c.width);
    EXPECT_EQ(buffer.height, c.height);
    EXPECT_EQ(buffer.bufferScale, c.bufferScale);
    EXPECT_EQ(buffer.scaleNumerator, c.numerator);
    EXPECT_EQ(buffer.scaleDenominator, c.denominator);
  }
  EXPECT_EQ(picture::WindowAtScale(1920, 1080, 0).width, 0);
  EXPECT_EQ(picture::WindowAtScale(0, 1080, 120).width, 0);
}

// The part of the window the picture's surface holds: around the picture, its edges on whole
// logical pixels that fall on whole device pixels (or the window's edges), so that the surface,
// placed and sized in logical pixels, is shown pixel for pixel.
TEST(DevicePixels, AreaAroundThePictureFallsOnWholePixels) {
  using picture::Rect;
  struct Window {
    int width, height, scale120;  // logical pixels, the preferred scale
  };
  const struct {
    const char* what;
    Window window;
    Rect picture, device, logical;
  } cases[] = {
      // Doubled at whole scales: exactly the picture.
      {"1", {1920, 1080, 120}, {320, 60, 1280, 960}, {320, 60, 1280, 960}, {320, 60, 1280, 960}},
      {"2", {960, 540, 240}, {320, 60, 1280, 960}, {320, 60, 1280, 960}, {160, 30, 640, 480}},
      // Only even logical offsets fall on device pixels at 1.5, every fourth at 1.25.
      {"1.5", {1280, 720, 180}, {320, 60, 1280, 960}, {318, 60, 1284, 960}, {212, 40, 856, 640}},
      {"1.25", {1536, 864, 150}, {320, 60, 1280, 960}, {320, 60, 1280, 960}, {256, 48, 1024, 768}},
      {"fit", {1280, 720, 180}, {240, 0, 1440, 1080}, {240, 0, 1440, 1080}, {160, 0, 960, 720}},
      // The window's edge, 1097 x 617 at 1.75 rounded, is an edge though it falls between.
      {"edge", {1097, 617, 210}, {0, 0, 1920, 1080}, {0, 0, 1920, 1080}, {0, 0, 1097, 617}},
      // No picture yet: the least there is.
      {"least", {1280, 720, 180}, {0, 0, 1, 1}, {0, 0, 3, 3}, {0, 0, 2, 2}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Window& w = c.window;
    const auto buffer = picture::WindowAtScale(w.width, w.height, w.scale120);
    const auto area = picture::AreaAround(c.picture, w.width, w.height, buffer);
    EXPECT_EQ(area.device, c.device);
    EXPECT_EQ(area.logical, c.logical);
  }
  const auto none = picture::AreaAround(Rect{0, 0, 10, 10}, 0, 0, picture::DeviceBuffer{});
  EXPECT_EQ(none.device, Rect{});
  EXPECT_EQ(none.logical, Rect{});
}

}  // namespace
