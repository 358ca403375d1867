// Painting a window: BeginPaint and EndPaint.
//
// BeginPaint counts the window as painted, so PeekMessageA does not hand out the same WM_PAINT
// again, and fills the paint record with the window's whole client area. The device context it
// gives is a token: nothing in the stand-in draws through it.
#include <cstring>

#include "common/call_hook.h"
#include "common/last_error.h"
#include "win/kernel.h"
#include "win/window_table.h"

namespace {

// One above the window's handle: window handles are multiples of 4, so the two never meet.
HDC ContextOf(std::uintptr_t windowId) {
  return reinterpret_cast<HDC>(windowId + 1);
}

}  // namespace

HDC WINAPI BeginPaint(HWND window, PAINTSTRUCT* paint) {
  if (platform::ReportCall("BeginPaint", window, platform::RecordArg{paint})) return nullptr;
  platform::win::Window* w = platform::win::LookUpWindow(window);
  if (w == nullptr) {
    platform::LeaveLastError(ERROR_INVALID_WINDOW_HANDLE, "no window has this handle");
    return nullptr;
  }
  if (paint == nullptr) {
    platform::LeaveLastError(ERROR_INVALID_PARAMETER, "no paint record");
    return nullptr;
  }
  w->needsPaint = false;
  std::memset(paint, 0, sizeof *paint);
  paint->hdc = ContextOf(w->id);
  paint->rcPaint = RECT{0, 0, w->width, w->height};
  return paint->hdc;
}

BOOL WINAPI EndPaint(HWND window, const PAINTSTRUCT* paint) {
  if (platform::ReportCall("EndPaint", window, platform::RecordArg{paint})) return FALSE;
  if (platform::win::LookUpWindow(window) == nullptr) {
    platform::LeaveLastError(ERROR_INVALID_WINDOW_HANDLE, "no window has this handle");
    return FALSE;
  }
  if (paint == nullptr) {
    platform::LeaveLastError(ERROR_INVALID_PARAMETER, "no paint record");
    return FALSE;
  }
  return TRUE;
}
