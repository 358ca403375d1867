// Reading the thread's queue: PeekMessageA.
//
// Never waits. Each call first takes in what the desktop told the device (a close request
// becomes WM_CLOSE posted to that window, an exposure makes the window need painting), then
// hands out, in this order: the oldest posted message that the filter asks for; WM_QUIT, once no
// such message waits; WM_PAINT for the oldest window that needs painting. WM_PAINT stays due
// until the window is painted (BeginPaint), whether or not it was removed.
#include "common/last_error.h"
#include "common/trace.h"
#include "device.h"
#include "win/kernel.h"
#include "win/message_queue.h"
#include "win/trace_args.h"
#include "win/window_table.h"

using namespace platform::win;

namespace {

void TakeDesktopEvents() {
  platform::CurrentDevice().PollEvents([](platform::DesktopEvent event, std::uintptr_t id) {
    Window* window = LookUpWindow(id);
    if (window == nullptr) return;  // the window went before the event was read
    switch (event) {
      case platform::DesktopEvent::kCloseRequested:
        Enqueue(HandleOf(id), WM_CLOSE, 0, 0);
        break;
      case platform::DesktopEvent::kExposed:
        window->needsPaint = true;
        break;
    }
  });
}

bool TakePaint(const MessageFilter& filter, MSG& out) {
  if (!filter.WantsNumber(WM_PAINT)) return false;
  // Runs on every pass of an idle loop: walks the table in place rather than copying it.
  for (const Window* window = NextWindowAfter(0); window != nullptr;
       window = NextWindowAfter(window->id)) {
    if (!window->needsPaint || !filter.WantsWindow(HandleOf(window->id))) continue;
    out = MSG{HandleOf(window->id), WM_PAINT, 0, 0, 0, POINT{0, 0}};
    return true;
  }
  return false;
}

}  // namespace

BOOL WINAPI PeekMessageA(MSG* msg, HWND window, UINT filterMin, UINT filterMax, UINT removeMsg) {
  platform::trace::Call("PeekMessageA", RecordArg{msg}, window, filterMin, filterMax, removeMsg);
  if (msg == nullptr) {
    platform::Fail(ERROR_INVALID_PARAMETER, "no message record");
    return FALSE;
  }
  const MessageFilter filter{window, filterMin, filterMax};
  if (window != nullptr && window != ThreadMessagesOnly() && LookUpWindow(window) == nullptr) {
    platform::Fail(ERROR_INVALID_WINDOW_HANDLE, "no window has this handle");
    return FALSE;
  }
  TakeDesktopEvents();
  const bool remove = (removeMsg & PM_REMOVE) != 0;
  if (TakePosted(filter, remove, *msg)) return TRUE;
  if (TakeQuit(filter, remove, *msg)) return TRUE;
  if (TakePaint(filter, *msg)) return TRUE;
  return FALSE;
}
