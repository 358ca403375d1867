// Painting a window: BeginPaint and EndPaint.
//
// BeginPaint counts the window as painted, so PeekMessageA does not hand out the same WM_PAINT
// again, and fills the paint record with the window's whole client area. The device context it
// gives is a token: nothing in the stand-in draws through it.
#include <cstring>

#include "common/last_error.h"
#include "common/trace.h"
#include "win/injected.h"
#include "win/kernel.h"
#include "win/trace_args.h"
#include "win/window_table.h"

using namespace platform::win;

namespace {

// One above the window's handle: window handles are multiples of 4, so the two never meet.
HDC ContextOf(std::uintptr_t windowId) {
  return reinterpret_cast<HDC>(windowId + 1);
}

}  // namespace

HDC WINAPI BeginPaint(HWND window, PAINTSTRUCT* paint) {
  platform::trace::Call("BeginPaint", window, RecordArg{paint});
  if (InjectedFailure("BeginPaint")) return nullptr;
  Window* w = LookUpWindow(window);
  if (w == nullptr) {
    platform::Fail(ERROR_INVALID_WINDOW_HANDLE, "no window has this handle");
    return nullptr;
  }
  if (paint == nullptr) {
    platform::Fail(ERROR_INVALID_PARAMETER, "no paint record");
    return nullptr;
  }
  w->needsPaint = false;
  std::memset(paint, 0, sizeof *paint);
  paint->hdc = ContextOf(w->id);
  paint->rcPaint = RECT{0, 0, w->width, w->height};
  return paint->hdc;
}

BOOL WINAPI EndPaint(HWND window, const PAINTSTRUCT* paint) {
  platform::trace::Call("EndPaint", window, RecordArg{paint});
  if (InjectedFailure("EndPaint")) return FALSE;
  if (LookUpWindow(window) == nullptr) {
    platform::Fail(ERROR_INVALID_WINDOW_HANDLE, "no window has this handle");
    return FALSE;
  }
  if (paint == nullptr) {
    platform::Fail(ERROR_INVALID_PARAMETER, "no paint record");
    return FALSE;
  }
  return TRUE;
}
