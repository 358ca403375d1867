// The default handling of window messages: DefWindowProcA.
//
// A close request destroys the window (through DestroyWindow, so WM_DESTROY follows at once); a
// paint request is answered by counting the window as painted, so it does not come again. Every
// other message is accepted and answered with 0.
#include "common/call_hook.h"
#include "win/messages.h"
#include "win/window_table.h"

LRESULT WINAPI DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  platform::ReportCall("DefWindowProcA", window, message, wParam, lParam);
  platform::win::Window* w = platform::win::LookUpWindow(window);
  if (w == nullptr) return 0;
  switch (message) {
    case WM_CLOSE:
      DestroyWindow(window);
      return 0;
    case WM_PAINT:
      w->needsPaint = false;
      return 0;
    default:
      return 0;
  }
}
