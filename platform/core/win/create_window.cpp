// Window creation: CreateWindowExA.
//
// The window enters the table under a new handle, a top-level window is opened on the device,
// and then the class's procedure gets WM_CREATE before the call returns, with the creation
// arguments behind lParam. A procedure that answers -1 refuses the window: it is destroyed again
// (WM_DESTROY included) and the call gives null. A visible window needs painting from the start.
#include <string>

#include "common/last_error.h"
#include "common/trace.h"
#include "device.h"
#include "win/injected.h"
#include "win/kernel.h"
#include "win/names.h"
#include "win/window_classes.h"
#include "win/window_table.h"

using namespace platform::win;

namespace {

constexpr std::size_t kMaxTitle = 4096;

platform::WindowDescription DescriptionOf(const Window& w) {
  return platform::WindowDescription{w.id, w.title, w.style, w.exStyle,
                                     w.x,  w.y,     w.width, w.height};
}

}  // namespace

HWND WINAPI CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x,
                            int y, int width, int height, HWND parent, HMENU menu,
                            HINSTANCE instance, LPVOID param) {
  using platform::Fail;
  platform::trace::Call("CreateWindowExA", exStyle, NameArg{className}, NameArg{windowName}, style,
                        x, y, width, height, parent, menu, instance, param);
  if (InjectedFailure("CreateWindowExA")) return nullptr;

  const WindowClass* windowClass = LookUpClass(className);
  if (windowClass == nullptr) {
    Fail(ERROR_CANNOT_FIND_WND_CLASS, "no window class is registered under that name");
    return nullptr;
  }
  if (parent != nullptr && LookUpWindow(parent) == nullptr) {
    Fail(ERROR_INVALID_WINDOW_HANDLE, "the parent window does not exist");
    return nullptr;
  }
  std::string title;
  if (windowName != nullptr) {
    auto text = BoundedText(windowName, kMaxTitle);
    if (!text) {
      Fail(ERROR_INVALID_PARAMETER, "the window name is not a text of at most 4096 characters");
      return nullptr;
    }
    title = *text;
  }

  Window window{};
  window.procedure = windowClass->procedure;
  window.className = windowClass->name;
  window.title = title;
  window.style = style;
  window.exStyle = exStyle;
  window.x = x;
  window.y = y;
  window.width = width < 0 ? 0 : width;
  window.height = height < 0 ? 0 : height;
  window.parent = parent == nullptr ? 0 : IdOf(parent);
  window.needsPaint = (style & WS_VISIBLE) != 0;
  HWND handle = AddWindow(window);

  if (parent == nullptr) {
    std::string why;
    if (!platform::CurrentDevice().OpenWindow(DescriptionOf(*LookUpWindow(handle)), why)) {
      RemoveWindow(IdOf(handle));
      Fail(ERROR_DEVICE_NOT_AVAILABLE, why.empty() ? "the device cannot open a window" : why);
      return nullptr;
    }
    LookUpWindow(handle)->onDevice = true;
  }

  CREATESTRUCTA create{};
  create.lpCreateParams = param;
  create.hInstance = instance;
  create.hMenu = menu;
  create.hwndParent = parent;
  create.cy = window.height;
  create.cx = window.width;
  create.y = y;
  create.x = x;
  create.style = static_cast<LONG>(style);
  create.lpszName = windowName;
  create.lpszClass = className;
  create.dwExStyle = exStyle;
  LRESULT answer = Deliver(handle, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create));
  if (LookUpWindow(handle) == nullptr) {
    // The procedure destroyed its own window during WM_CREATE.
    Fail(ERROR_INVALID_WINDOW_HANDLE, "the window was destroyed while it was being created");
    return nullptr;
  }
  if (answer == -1) {
    DestroyWindowTree(IdOf(handle));
    Fail(ERROR_INVALID_PARAMETER, "the window procedure refused WM_CREATE");
    return nullptr;
  }
  return handle;
}
