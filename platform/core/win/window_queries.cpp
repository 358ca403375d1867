// Questions about a window that change nothing: IsWindow and GetParent.
#include "common/last_error.h"
#include "common/trace.h"
#include "win/kernel.h"
#include "win/window_table.h"

using namespace platform::win;

// Both queries trace the call, then look the handle up in the window table; a window marked
// destroying still counts until RemoveWindow erases it.
BOOL WINAPI IsWindow(HWND window) {
  platform::trace::Call("IsWindow", window);
  return LookUpWindow(window) != nullptr ? TRUE : FALSE;
}

HWND WINAPI GetParent(HWND window) {
  platform::trace::Call("GetParent", window);
  const Window* w = LookUpWindow(window);
  // Unlike in IsWindow, an unknown handle is a failure here, reported before the null return.
  if (w == nullptr) {
    platform::Fail(ERROR_INVALID_WINDOW_HANDLE, "no window has this handle");
    return nullptr;
  }
  return HandleOf(w->parent);
}
