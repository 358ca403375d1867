// Window destruction: DestroyWindow.
//
// Destroying a window closes it on the device, sends WM_DESTROY to its procedure, drops the
// messages still posted to it and takes its handle out of the table: from then on every call
// given the handle answers with an error.
#include "common/call_hook.h"
#include "common/last_error.h"
#include "device.h"
#include "win/kernel.h"
#include "win/message_queue.h"
#include "win/window_table.h"

namespace platform::win {

void DestroyWindowById(std::uintptr_t id) {
  Window* window = LookUpWindow(id);
  if (window == nullptr || window->destroying) return;
  window->destroying = true;
  window->needsPaint = false;
  // Off the screen first, as the platform hides a window before telling it.
  CurrentDevice().CloseWindow(id);
  Deliver(HandleOf(id), WM_DESTROY, 0, 0);
  DropMessagesFor(HandleOf(id));
  RemoveWindow(id);
}

}  // namespace platform::win

BOOL WINAPI DestroyWindow(HWND window) {
  if (platform::ReportCall("DestroyWindow", window)) return FALSE;
  if (platform::win::LookUpWindow(window) == nullptr) {
    platform::LeaveLastError(ERROR_INVALID_WINDOW_HANDLE, "no window has this handle");
    return FALSE;
  }
  platform::win::DestroyWindowById(platform::win::IdOf(window));
  return TRUE;
}
