// Window creation: CreateWindowExA.
//
// Only top-level windows are offered, as the device shows nothing else. The window enters the
// table under a new handle and is opened on the device, and then the class's procedure gets
// WM_CREATE before the call returns (lParam 0: nothing here reads the creation record). A
// procedure that answers -1 refuses the window: it is destroyed again (WM_DESTROY included) and
// the call gives null. A visible window needs painting from the start.
#include <string>

#include "common/call_hook.h"
#include "common/last_error.h"
#include "device.h"
#include "win/kernel.h"
#include "win/names.h"
#include "win/window_classes.h"
#include "win/window_table.h"

namespace {

constexpr std::size_t kMaxTitle = 4096;

HWND NoWindow(DWORD code, std::string why) {
  platform::LeaveLastError(code, std::move(why));
  return nullptr;
}

}  // namespace

HWND WINAPI CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x,
                            int y, int width, int height, HWND parent, HMENU menu,
                            HINSTANCE instance, LPVOID param) {
  namespace win = platform::win;
  if (platform::ReportCall("CreateWindowExA", exStyle, platform::NameArg{className},
                           platform::NameArg{windowName}, style, x, y, width, height, parent, menu,
                           instance, param))
    return nullptr;

  const win::WindowClass* windowClass = win::LookUpClass(className);
  if (windowClass == nullptr)
    return NoWindow(ERROR_CANNOT_FIND_WND_CLASS, "no window class is registered under that name");
  if (parent != nullptr)
    return NoWindow(ERROR_INVALID_PARAMETER, "only top-level windows are offered (parent null)");
  std::string title;
  if (windowName != nullptr) {
    auto text = win::BoundedText(windowName, kMaxTitle);
    if (!text)
      return NoWindow(ERROR_INVALID_PARAMETER,
                      "the window name is not a text of at most 4096 characters");
    title = *text;
  }

  win::Window window{};
  window.procedure = windowClass->procedure;
  window.width = width < 0 ? 0 : width;
  window.height = height < 0 ? 0 : height;
  window.needsPaint = (style & WS_VISIBLE) != 0;
  HWND handle = win::AddWindow(window);

  const platform::WindowDescription description{
      win::IdOf(handle), title, style, exStyle, x, y, window.width, window.height};
  std::string why;
  if (!platform::CurrentDevice().OpenWindow(description, why)) {
    win::RemoveWindow(win::IdOf(handle));
    return NoWindow(ERROR_DEVICE_NOT_AVAILABLE,
                    why.empty() ? "the device cannot open a window" : why);
  }

  LRESULT answer = win::Deliver(handle, WM_CREATE, 0, 0);
  if (win::LookUpWindow(handle) == nullptr)  // the procedure destroyed its own window
    return NoWindow(ERROR_INVALID_WINDOW_HANDLE,
                    "the window was destroyed while it was being created");
  if (answer == -1) {
    win::DestroyWindowById(win::IdOf(handle));
    return NoWindow(ERROR_INVALID_PARAMETER, "the window procedure refused WM_CREATE");
  }
  return handle;
}
