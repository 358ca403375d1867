// Until the window system is part of the platform, IsWindow is this stand-in that knows one
// window.
#include "ddraw_test_window.h"

#include "win/messages.h"

HWND CreateTestWindow() {
  return reinterpret_cast<HWND>(0x1234);
}
HWND NotAWindow() {
  return reinterpret_cast<HWND>(0x5678);
}

BOOL WINAPI IsWindow(HWND window) {
  return window == CreateTestWindow() ? TRUE : FALSE;
}
