// Reading the thread's queue: PeekMessageA.
//
// Never waits, and reads the whole queue: the window filter must be null and the range 0, 0.
// Each call first takes in what the desktop told the device (a close request becomes WM_CLOSE
// posted to that window, an exposure makes the window need painting), then hands out, in this
// order: the oldest posted message; WM_QUIT, once no posted message waits; WM_PAINT for the
// oldest window that needs painting. WM_PAINT stays due until the window is painted
// (BeginPaint), whether or not it was removed.
#include "common/call_hook.h"
#include "common/last_error.h"
#include "device.h"
#include "win/kernel.h"
#include "win/message_queue.h"
#include "win/window_table.h"

namespace {

void TakeDesktopEvents() {
  namespace win = platform::win;
  platform::CurrentDevice().PollEvents([](platform::DesktopEvent event, std::uintptr_t id) {
    win::Window* window = win::LookUpWindow(id);
    if (window == nullptr) return;  // the window went before the event was read
    switch (event) {
      case platform::DesktopEvent::kCloseRequested:
        win::Enqueue(win::HandleOf(id), WM_CLOSE, 0, 0);
        break;
      case platform::DesktopEvent::kExposed:
        window->needsPaint = true;
        break;
    }
  });
}

bool TakePaint(MSG& out) {
  namespace win = platform::win;
  // Runs on every pass of an idle loop: walks the table in place rather than copying it.
  for (const win::Window* window = win::NextWindowAfter(0); window != nullptr;
       window = win::NextWindowAfter(window->id)) {
    if (!window->needsPaint) continue;
    out = MSG{win::HandleOf(window->id), WM_PAINT, 0, 0, 0, POINT{0, 0}};
    return true;
  }
  return false;
}

}  // namespace

BOOL WINAPI PeekMessageA(MSG* msg, HWND window, UINT filterMin, UINT filterMax, UINT removeMsg) {
  platform::ReportCall("PeekMessageA", platform::RecordArg{msg}, window, filterMin, filterMax,
                       removeMsg);
  if (msg == nullptr) {
    platform::LeaveLastError(ERROR_INVALID_PARAMETER, "no message record");
    return FALSE;
  }
  if (window != nullptr || filterMin != 0 || filterMax != 0) {
    platform::LeaveLastError(ERROR_INVALID_PARAMETER,
                             "only the whole queue is offered (null, 0, 0)");
    return FALSE;
  }
  TakeDesktopEvents();
  const bool remove = (removeMsg & PM_REMOVE) != 0;
  if (platform::win::TakePosted(remove, *msg)) return TRUE;
  if (platform::win::TakeQuit(remove, *msg)) return TRUE;
  if (TakePaint(*msg)) return TRUE;
  return FALSE;
}
