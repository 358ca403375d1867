// A million frames with random keys on a frame buffer of exactly 640 x 480 bytes (under the
// sanitizers a write past its end stops the test): the brush stays in its ranges, and nothing
// outside offsets 2,564 to 304,635 and nothing in the 4-pixel border is ever written.
//
// Which bytes were written is found by running the same frames twice, once over a buffer of 0x00
// and once over 0xFF: the brush never reads the buffer, so a byte that differs between the two
// runs was never written.
#include <random>

#include "brush_fixture.h"

namespace {

constexpr long kFrames = 1000000;
constexpr long kSegment = 1000;  // frames with the same leaning of the keys

using LongRun = BrushTest;

std::vector<BYTE> RunFrames(BYTE fill, ::testing::AssertionResult& ranges) {
  Brush = BrushState{320, 240, 0};
  RandomState = 1;
  std::vector<BYTE> buffer(kWidth * kHeight, fill);  // exactly the screen, nothing to spare
  FrameBuffer = buffer.data();

  std::mt19937 random(20240601);
  unsigned down = 0;  // bit k: kPolledKeys[k] is down in this frame
  headless::SetKeyScript([&down](int key, long) {
    for (std::size_t k = 0; k < kPolledKeys.size(); ++k)
      if (kPolledKeys[k] == key) return (down & (1u << k)) != 0;
    return false;
  });
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  double chance[6] = {};
  for (long frame = 0; frame < kFrames; ++frame) {
    if (frame % kSegment == 0) {
      // Each segment leans a different way, so the point crosses every edge many times.
      for (double& c : chance) c = unit(random) * 0.9;
      chance[0] *= 0.05;  // Escape now and then
      TakeCloseRequests();
    }
    down = 0;
    for (int k = 0; k < 6; ++k)
      if (unit(random) < chance[k]) down |= 1u << k;
    AppFrame();
    if (Brush.column < 8 || Brush.column > 632 || Brush.row < 8 || Brush.row > 472 ||
        Brush.ramp < 0 || Brush.ramp > 3) {
      ranges = ::testing::AssertionFailure() << "frame " << frame << ": (" << Brush.column << ", "
                                             << Brush.row << ") ramp " << Brush.ramp;
      break;
    }
  }
  FrameBuffer = nullptr;
  return buffer;
}

TEST_F(LongRun, MillionRandomFramesStayInsideTheSprayableArea) {
  auto ranges = ::testing::AssertionSuccess();
  std::vector<BYTE> zeros = RunFrames(0x00, ranges);
  ASSERT_TRUE(ranges);
  std::vector<BYTE> ones = RunFrames(0xFF, ranges);
  ASSERT_TRUE(ranges);

  long written = 0;
  long strayWrites = 0;
  bool edgeReached[4] = {};  // column 4, column 635, row 4, row 475
  for (std::size_t offset = 0; offset < zeros.size(); ++offset) {
    if (zeros[offset] != ones[offset]) continue;
    ++written;
    const std::size_t x = offset % kWidth;
    const std::size_t y = offset / kWidth;
    const bool inBorder = x < 4 || x > 635 || y < 4 || y > 475;
    edgeReached[0] |= x == 4;
    edgeReached[1] |= x == 635;
    edgeReached[2] |= y == 4;
    edgeReached[3] |= y == 475;
    if (offset < 2564 || offset > 304635 || inBorder) {
      if (++strayWrites <= 5) ADD_FAILURE() << "written at (" << x << ", " << y << ")";
    }
  }
  EXPECT_EQ(strayWrites, 0);
  // The run was no idle one: the brush went round every edge and covered nearly all of the
  // sprayable area of 632 x 472 pixels.
  for (bool reached : edgeReached) EXPECT_TRUE(reached);
  EXPECT_GT(written, 632L * 472L * 95 / 100);
}

}  // namespace
