// The default handling of window messages: DefWindowProcA.
//
// A close request destroys the window (through DestroyWindow, so WM_DESTROY follows at once); a
// paint request is answered by counting the window as painted, so it does not come again. A hit
// test lands in the client area: the windows here have no caption or border of their own. Every
// other message is accepted and answered with 0.
#include "common/trace.h"
#include "win/messages.h"
#include "win/window_table.h"

using namespace platform::win;

LRESULT WINAPI DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  platform::trace::Call("DefWindowProcA", window, message, wParam, lParam);
  Window* w = LookUpWindow(window);
  if (w == nullptr) return 0;
  switch (message) {
    case WM_CLOSE:
      DestroyWindow(window);
      return 0;
    case WM_PAINT:
      w->needsPaint = false;
      return 0;
    case WM_NCHITTEST:
      return HTCLIENT;
    default:
      return 0;
  }
}
