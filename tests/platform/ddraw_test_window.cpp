// A real top-level window of the platform's window system, for the cooperative level.
#include "ddraw_test_window.h"

#include "win/kernel.h"
#include "win/messages.h"

HWND CreateTestWindow() {
  static const char* const kClass = "DDRAW_TEST_WINDOW";
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = DefWindowProcA;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.lpszClassName = kClass;
  RegisterClassExA(&wc);  // refused when already registered since the last reset: that is fine
  return CreateWindowExA(0, kClass, "DirectDraw test", WS_POPUP | WS_VISIBLE, 0, 0, 640, 480,
                         nullptr, nullptr, wc.hInstance, nullptr);
}

// The handle of a window that has been destroyed: the kind of handle a program may still hold.
HWND NotAWindow() {
  HWND window = CreateTestWindow();
  DestroyWindow(window);
  return window;
}
