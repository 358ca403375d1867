// The windows that exist, by handle.
//
// A handle is only a number: the table is the one place that says whether it names a window, so
// a stale or made-up handle is answered with an error and never followed. Handles are never
// given out twice, not even across ResetWindowSystem, so a handle kept from an earlier window
// cannot reach a later one.
#pragma once

#include <cstdint>

#include "win/messages.h"

namespace platform::win {

// What the rules need of a window; the device keeps its description (device.h).
struct Window {
  std::uintptr_t id;
  WNDPROC procedure;
  int width, height;  // the client area that BeginPaint reports
  bool needsPaint;    // WM_PAINT is due
  bool destroying;    // WM_DESTROY has been sent, the window is on its way out
};

inline HWND HandleOf(std::uintptr_t id) {
  return reinterpret_cast<HWND>(id);
}
inline std::uintptr_t IdOf(HWND window) {
  return reinterpret_cast<std::uintptr_t>(window);
}

// The window a handle names, or null. The pointer is good only until the table changes, so it
// is never kept across a call of a window procedure.
Window* LookUpWindow(HWND window);
Window* LookUpWindow(std::uintptr_t id);

// Enters a window under a new handle and returns the handle.
HWND AddWindow(Window window);
void RemoveWindow(std::uintptr_t id);

// The oldest window with a handle after `id` (0: the oldest of all), or null. For walks that
// change nothing, without copying the table.
Window* NextWindowAfter(std::uintptr_t id);

void ResetWindows();

// Runs the window's procedure; 0 when the window no longer exists.
LRESULT Deliver(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Destroys a window: the device window closed, WM_DESTROY sent, its posted messages dropped, its
// handle invalid. Nothing happens for a window already on its way out.
void DestroyWindowById(std::uintptr_t id);

}  // namespace platform::win
