/*
 * Sets up the program's window and turns its closing into the end of the main loop. The class must
 * be registered first, since creation finds it by kClassName. A close request goes to the default
 * handling, which destroys the window; WM_DESTROY then posts the quit message that ends WinMain's
 * loop.
 */
#include "main_window.h"

#include "win/resources.h"

namespace {

constexpr const char* kClassName = "WINDOW_CLASS";
constexpr const char* kWindowName = "You can't See This!";

}  // namespace

bool RegisterMainWindowClass(HINSTANCE instance) {
  // The struct starts uninitialised, so each field needs a value here, the null and 0 ones
  // included.
  WNDCLASSEXA windowClass;
  windowClass.cbSize = sizeof(WNDCLASSEXA);
  windowClass.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS | CS_OWNDC;
  windowClass.lpfnWndProc = MainWindowProc;
  windowClass.cbClsExtra = 0;
  windowClass.cbWndExtra = 0;
  windowClass.hInstance = instance;
  windowClass.hIcon = LoadIconA(nullptr, IDI_APPLICATION);
  windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  windowClass.lpszMenuName = nullptr;
  windowClass.lpszClassName = kClassName;
  windowClass.hIconSm = LoadIconA(nullptr, IDI_APPLICATION);
  return RegisterClassExA(&windowClass) != 0;
}

HWND CreateMainWindow(HINSTANCE instance) {
  const int width = GetSystemMetrics(SM_CXSCREEN);
  const int height = GetSystemMetrics(SM_CYSCREEN);
  return CreateWindowExA(WS_EX_TOPMOST, kClassName, kWindowName, WS_POPUP | WS_VISIBLE, 0, 0, width,
                         height, nullptr, nullptr, instance, nullptr);
}

LRESULT CALLBACK MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT paint;
      // This pair marks the window as painted; without it WM_PAINT would keep coming, and WinMain
      // runs a frame only when no message waits.
      BeginPaint(window, &paint);
      EndPaint(window, &paint);
      return 0;
    }
    default:
      return DefWindowProcA(window, message, wParam, lParam);
  }
}
