// Window destruction: DestroyWindow.
//
// Destroying a window closes it on the device, sends WM_DESTROY to its procedure, destroys its
// children the same way, drops the messages still posted to it and takes its handle out of the
// table: from then on every call given the handle answers with an error.
#include "common/last_error.h"
#include "common/trace.h"
#include "device.h"
#include "win/injected.h"
#include "win/kernel.h"
#include "win/message_queue.h"
#include "win/window_table.h"

namespace platform::win {

void DestroyWindowTree(std::uintptr_t id) {
  Window* window = LookUpWindow(id);
  if (window == nullptr || window->destroying) return;
  window->destroying = true;
  window->needsPaint = false;
  // Off the screen first, as the platform hides a window before telling it.
  if (window->onDevice) {
    window->onDevice = false;
    CurrentDevice().CloseWindow(id);
  }
  Deliver(HandleOf(id), WM_DESTROY, 0, 0);
  for (std::uintptr_t child : WindowIds()) {
    const Window* w = LookUpWindow(child);
    if (w != nullptr && w->parent == id) DestroyWindowTree(child);
  }
  DropMessagesFor(HandleOf(id));
  RemoveWindow(id);
}

}  // namespace platform::win

using namespace platform::win;

BOOL WINAPI DestroyWindow(HWND window) {
  platform::trace::Call("DestroyWindow", window);
  if (InjectedFailure("DestroyWindow")) return FALSE;
  const Window* w = LookUpWindow(window);
  if (w == nullptr) {
    platform::Fail(ERROR_INVALID_WINDOW_HANDLE, "no window has this handle");
    return FALSE;
  }
  DestroyWindowTree(IdOf(window));
  return TRUE;
}
