// One frame of the spray brush: what it polls, where and what it paints, when it pauses, and how
// the brush point and the ramp move.
#include <algorithm>
#include <string>

#include "brush_fixture.h"
#include "headless/call_log.h"

namespace {

using Frame = BrushTest;

// Twelve draws are the four (dx, dy, shade) triples behind the first four pixels of a fresh start.
// The first comes from 1 * 214013 + 2531011 = 2745024, whose bits from 16 up give 41. A change to
// the generator would therefore show here before it shows as a wrong picture.
TEST(RandomSource, FirstTwelveDrawsFromOne) {
  RandomState = 1;
  const int expected[] = {41,    18467, 6334,  26500, 19169, 15724,
                          11478, 29358, 26962, 24464, 5705,  28145};
  for (int value : expected) EXPECT_EQ(NextRandom(), value);
}

// Pins the 15-bit mask. From 0x7FFFFFFF the next state is 2^31 + 2316998, so the draw is 35;
// without the mask bit 31 would come through and give 32803. The thousand draws that follow check
// the range 0 to 32767.
TEST(RandomSource, DrawsAreBits16To30OfTheState) {
  RandomState = 0x7FFFFFFFu;  // the next state has bit 31 set
  std::uint32_t next = 0x7FFFFFFFu * 214013u + 2531011u;
  EXPECT_EQ(NextRandom(), static_cast<int>((next >> 16) & 0x7FFF));
  EXPECT_EQ(RandomState, next);
  for (int i = 0; i < 1000; ++i) {
    int value = NextRandom();
    EXPECT_GE(value, 0);
    EXPECT_LE(value, 32767);
  }
}

// Ties the reference to fixed numbers before the other tests lean on it. Draws 41, 18467 and 6334
// give dx 1, dy 3 and shade 62, so the first write is at column 317, row 239, offset 239 * 640 +
// 317 = 153277.
TEST_F(Frame, FreshStartPaintsTheKnownFirstPixels) {
  std::uint32_t state = 1;
  auto writes = ReferenceSpray(320, 240, 0, state);
  // The reference agrees with the first four pixels of a fresh start: (317, 239) = 62,
  // (320, 237) = 44, (322, 242) = 18, (316, 237) = 49.
  ASSERT_EQ(writes[0].offset, 153277u);
  EXPECT_EQ(writes[0].value, 62);
  ASSERT_EQ(writes[1].offset, 152000u);
  EXPECT_EQ(writes[1].value, 44);
  ASSERT_EQ(writes[2].offset, 155202u);
  EXPECT_EQ(writes[2].value, 18);
  ASSERT_EQ(writes[3].offset, 151996u);
  EXPECT_EQ(writes[3].value, 49);

  AppFrame();

  std::vector<BYTE> expected(kWidth * kHeight, 0);
  // Replayed in writing order, because 32 writes into an 8 x 8 square can hit the same pixel twice
  // and the last value must win.
  for (const auto& w : writes) expected[w.offset] = w.value;
  EXPECT_TRUE(pixels == expected) << "the frame paints exactly the reference's 32 writes";
  EXPECT_EQ(pixels[152000], 44);  // never painted over later in the frame
  EXPECT_EQ(pixels[151996], 49);
  // The state 96 steps on from 1: three draws for each of the 32 writes.
  EXPECT_EQ(RandomState, 1411528417u);
  EXPECT_EQ(Brush.column, 320);
  EXPECT_EQ(Brush.row, 240);
  EXPECT_EQ(Brush.ramp, 0);
}

// One case of the movement table. The arrows are held for a single frame, and the ramp stays 0.
struct Move {
  std::vector<int> keys;
  int column, row;                  // before the frame
  int expectedColumn, expectedRow;  // after it
};

// Columns run from 8 to 632 and rows from 8 to 472, and a step past one end lands on the other.
// Opposite arrows cancel even at an edge: from column 632, right wraps to 8 and left wraps back to
// 632.
TEST_F(Frame, ArrowsMoveOnePixelAndWrapInsideTheMargin) {
  const Move moves[] = {
      {{}, 320, 240, 320, 240},
      {{VK_RIGHT}, 631, 240, 632, 240},
      {{VK_RIGHT}, 632, 240, 8, 240},
      {{VK_LEFT}, 9, 240, 8, 240},
      {{VK_LEFT}, 8, 240, 632, 240},
      {{VK_UP}, 320, 9, 320, 8},
      {{VK_UP}, 320, 8, 320, 472},
      {{VK_DOWN}, 320, 471, 320, 472},
      {{VK_DOWN}, 320, 472, 320, 8},
      {{VK_RIGHT, VK_LEFT}, 632, 240, 632, 240},
      {{VK_RIGHT, VK_LEFT}, 8, 240, 8, 240},
      {{VK_RIGHT, VK_LEFT}, 320, 240, 320, 240},
      {{VK_UP, VK_DOWN}, 320, 8, 320, 8},
      {{VK_UP, VK_DOWN}, 320, 472, 320, 472},
      {{VK_UP, VK_DOWN}, 320, 240, 320, 240},
      {{VK_RIGHT, VK_DOWN}, 632, 472, 8, 8},
      {{VK_LEFT, VK_UP}, 8, 8, 632, 472},
  };
  for (const auto& m : moves) {
    SCOPED_TRACE(::testing::Message()
                 << "from (" << m.column << ", " << m.row << ") with " << m.keys.size() << " keys");
    Brush = BrushState{m.column, m.row, 0};
    headless::SetKeysDown(m.keys);
    // Taken before the frame, as the random state runs on from case to case and the reference must
    // start where the frame starts.
    std::uint32_t state = RandomState;
    auto writes = ReferenceSpray(m.expectedColumn, m.expectedRow, 0, state);
    // Cleared in place: FrameBuffer points into this vector, so its storage must not move between
    // frames.
    std::fill(pixels.begin(), pixels.end(), 0);
    AppFrame();
    EXPECT_EQ(Brush.column, m.expectedColumn);
    EXPECT_EQ(Brush.row, m.expectedRow);
    // The same frame sprays around the new point.
    std::vector<BYTE> expected(kWidth * kHeight, 0);
    for (const auto& w : writes) expected[w.offset] = w.value;
    EXPECT_TRUE(pixels == expected);
  }
}

// The key stays down for five frames, and each frame steps the ramp once, wrapping from 3 to 0.
// The random state noted at each pause shows on which side of the spray the pause falls.
TEST_F(Frame, RampKeyStepsTheRampAndPausesBeforeTheSpray) {
  headless::SetKeysDown({kRampKey});
  std::vector<std::pair<DWORD, std::uint32_t>> pauses;  // length, random state at that moment
  headless::SetPauseObserver([&](DWORD ms) { pauses.push_back({ms, RandomState}); });
  const int expectedRamps[] = {1, 2, 3, 0, 1};
  for (int ramp : expectedRamps) {
    pauses.clear();
    std::uint32_t before = RandomState;
    std::fill(pixels.begin(), pixels.end(), 0);
    AppFrame();
    EXPECT_EQ(Brush.ramp, ramp);
    ASSERT_EQ(pauses.size(), 2u);
    EXPECT_EQ(pauses[0].first, 100u);
    EXPECT_EQ(pauses[0].second, before) << "no draw, so nothing sprayed, before the 100 ms";
    EXPECT_EQ(pauses[1].first, 14u);
    EXPECT_EQ(pauses[1].second, RandomState) << "the 14 ms pause comes after the spray";
    // Zero is skipped because unpainted pixels hold it. In ramp 2, for instance, the painted
    // values are 128 to 191, and each divides by 64 to 2.
    auto outsideRamp = std::count_if(pixels.begin(), pixels.end(),
                                     [ramp](BYTE v) { return v != 0 && v / 64 != ramp; });
    EXPECT_EQ(outsideRamp, 0) << "sprayed in the new ramp";
  }
  EXPECT_EQ(headless::NowMs(), 5u * 114u);
}

TEST_F(Frame, WithoutTheRampKeyOnlyThe14MsPause) {
  headless::SetKeysDown({VK_RIGHT, VK_UP, VK_ESCAPE});
  AppFrame();
  EXPECT_EQ(headless::NowMs(), 14u);
  EXPECT_EQ(Brush.ramp, 0);
}

// The requests are counted without being dispatched, so the window procedure never sees WM_CLOSE
// and the window outlives all three frames.
TEST_F(Frame, EscapePostsOneCloseRequestPerFrameAndTheFrameRunsOn) {
  headless::SetKeysDown({VK_ESCAPE, VK_RIGHT, kRampKey});
  for (int i = 0; i < 3; ++i) AppFrame();
  MSG msg;
  // Only looked at, not removed, so that the count below still finds all three.
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE));
  EXPECT_EQ(msg.hwnd, MainWindow);
  EXPECT_EQ(msg.message, WM_CLOSE);
  EXPECT_EQ(msg.wParam, 0u);
  EXPECT_EQ(msg.lParam, 0);
  EXPECT_EQ(TakeCloseRequests(), 3);
  EXPECT_EQ(Brush.column, 323) << "the other keys still act";
  EXPECT_EQ(Brush.ramp, 3);
  EXPECT_EQ(headless::NowMs(), 3u * 114u) << "both pauses in every frame";
  EXPECT_EQ(headless::OpenWindows().size(), 1u) << "the frame only asks; the window stays";
}

// Whatever keys are down: six queries in the fixed order, 96 draws, and the 32 writes of the
// reference, every value within the current ramp.
TEST_F(Frame, EveryFrameQueriesSixKeysDrawsNinetySixTimesAndWritesThirtyTwo) {
  headless::trace::Enable(true);
  std::vector<std::string> expectedQueries;
  for (int key : kPolledKeys)
    expectedQueries.push_back("GetAsyncKeyState(" + std::to_string(key) + ")");
  // Each of the 64 masks is one combination of the six keys; mask 3 holds Escape and right. Brush
  // and random state carry over from one mask to the next.
  for (unsigned mask = 0; mask < 64; ++mask) {
    SCOPED_TRACE(::testing::Message() << "keys mask " << mask);
    std::vector<int> keys;
    for (std::size_t k = 0; k < kPolledKeys.size(); ++k)
      if (mask & (1u << k)) keys.push_back(kPolledKeys[k]);
    headless::SetKeysDown(keys);
    // Leaves only this frame's calls in the log, without those of the previous mask.
    headless::trace::Clear();
    std::fill(pixels.begin(), pixels.end(), 0);
    std::uint32_t state = RandomState;
    AppFrame();

    std::vector<std::string> queries;
    for (const auto& call : headless::trace::Calls())
      if (call.rfind("GetAsyncKeyState", 0) == 0) queries.push_back(call);
    EXPECT_EQ(queries, expectedQueries);

    // The spray is made around the point as the keys left it.
    auto writes = ReferenceSpray(Brush.column, Brush.row, Brush.ramp, state);
    EXPECT_EQ(RandomState, state) << "96 draws";
    std::vector<BYTE> expected(kWidth * kHeight, 0);
    for (const auto& w : writes) expected[w.offset] = w.value;
    EXPECT_TRUE(pixels == expected);
    for (const auto& w : writes) {
      // Checks a range and not w.value, since a later write of the same frame may have replaced
      // it. Ramp 3 allows 192 to 255.
      EXPECT_GE(pixels[w.offset], 64 * Brush.ramp);
      EXPECT_LE(pixels[w.offset], 64 * Brush.ramp + 63);
    }
    // Half of the masks hold Escape; their close requests are drained here so that they don't pile
    // up in the queue.
    TakeCloseRequests();
  }
}

}  // namespace
