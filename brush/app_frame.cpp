#include "app_frame.h"

#include "brush_state.h"
#include "random_source.h"
#include "shell_state.h"
#include "win/input.h"
#include "win/kernel.h"
#include "win/messages.h"

namespace {

constexpr int kRampKey = 'C';

constexpr std::int32_t kMinColumn = 8;
constexpr std::int32_t kMaxColumn = 632;
constexpr std::int32_t kMinRow = 8;
constexpr std::int32_t kMaxRow = 472;
constexpr std::int32_t kRamps = 4;
constexpr std::int32_t kShadesPerRamp = 64;

constexpr int kPixelsPerFrame = 32;
constexpr int kBoxSize = 8;
constexpr int kBoxReach = 4;  // the box starts 4 pixels left of and above the brush point
constexpr int kRowBytes = 640;

constexpr DWORD kRampPauseMs = 100;
constexpr DWORD kFramePauseMs = 14;

bool IsDown(int virtualKey) {
  return GetAsyncKeyState(virtualKey) < 0;
}

// One pixel of the spray into the 8 x 8 box whose top left corner is `box`, drawing from `state`
// (RandomState's value, kept in a register for the frame).
void SprayPixel(BYTE* box, BYTE firstShade, std::uint32_t& state) {
  const ThreeRandoms r = NextThreeRandomsOf(state);  // dx, dy, shade: drawn in that order
  const std::int32_t dx = r.first % kBoxSize;
  const std::int32_t dy = r.second % kBoxSize;
  const std::int32_t shade = r.third % kShadesPerRamp;
  box[dy * kRowBytes + dx] = static_cast<BYTE>(firstShade + shade);
}

}  // namespace

void AppFrame() {
  if (IsDown(VK_ESCAPE)) PostMessageA(MainWindow, WM_CLOSE, 0, 0);
  if (IsDown(VK_RIGHT) && ++Brush.column > kMaxColumn) Brush.column = kMinColumn;
  if (IsDown(VK_LEFT) && --Brush.column < kMinColumn) Brush.column = kMaxColumn;
  if (IsDown(VK_UP) && --Brush.row < kMinRow) Brush.row = kMaxRow;
  if (IsDown(VK_DOWN) && ++Brush.row > kMaxRow) Brush.row = kMinRow;
  if (IsDown(kRampKey)) {
    if (++Brush.ramp >= kRamps) Brush.ramp = 0;
    Sleep(kRampPauseMs);
  }
  // Read once: a write through FrameBuffer could be to any of them, as far as the compiler knows.
  BYTE* const box = FrameBuffer + (Brush.row - kBoxReach) * kRowBytes + (Brush.column - kBoxReach);
  const auto firstShade = static_cast<BYTE>(Brush.ramp * kShadesPerRamp);
  std::uint32_t state = RandomState;
  for (int i = 0; i < kPixelsPerFrame; ++i) SprayPixel(box, firstShade, state);
  RandomState = state;
  Sleep(kFramePauseMs);
}
