// The windows that exist, by handle.
//
// A handle is only a number: the table is the one place that says whether it names a window, so
// a stale or made-up handle is answered with an error and never followed. Handles are never
// given out twice, not even across ResetWindowSystem, so a handle kept from an earlier window
// cannot reach a later one.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "win/messages.h"

namespace platform::win {

struct Window {
  std::uintptr_t id;
  WNDPROC procedure;
  std::string className;
  std::string title;
  DWORD style;
  DWORD exStyle;
  int x, y, width, height;
  std::uintptr_t parent;  // 0 for a top-level window
  bool onDevice;          // a top-level window that the device opened
  bool needsPaint;        // WM_PAINT is due
  bool destroying;        // WM_DESTROY has been sent, the window is on its way out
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

// The handles of all windows, oldest first: a copy, for walks during which procedures run and
// the table may change.
std::vector<std::uintptr_t> WindowIds();

// The oldest window with a handle after `id` (0: the oldest of all), or null. For walks that
// change nothing, without copying the table.
Window* NextWindowAfter(std::uintptr_t id);

void ResetWindows();

// Runs the window's procedure; 0 when the window no longer exists.
LRESULT Deliver(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Destroys a window and its children: WM_DESTROY to each, the device window closed, its posted
// messages dropped, its handle invalid. Nothing happens for a window already on its way out.
void DestroyWindowTree(std::uintptr_t id);

}  // namespace platform::win
