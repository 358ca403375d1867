// The mouse pointer's visibility: ShowCursor and its display count.
//
// The count starts at 0; the pointer shows while the count is 0 or more. The device hears only
// of changes of visibility, when the count crosses from 0 to -1 or back.
#include "win/pointer.h"
#include "common/call_hook.h"
#include "device.h"
#include "win/input.h"

namespace platform::win {
namespace {

struct PointerState {
  int displayCount = 0;
};

PointerState& State() {
  static PointerState state;
  return state;
}

}  // namespace

void ResetPointer() {
  State() = PointerState{};
}

}  // namespace platform::win

int WINAPI ShowCursor(BOOL show) {
  platform::ReportCall("ShowCursor", show);
  int& count = platform::win::State().displayCount;
  const bool wasVisible = count >= 0;
  count += show ? 1 : -1;
  const bool visible = count >= 0;
  if (visible != wasVisible) platform::CurrentDevice().SetPointerVisible(visible);
  return count;
}
