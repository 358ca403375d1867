// The table of windows and the delivery of a message to a window's procedure.
#include "win/window_table.h"

#include <map>

namespace platform::win {
namespace {

// Handles are multiples of 4 from here on; the gaps keep them apart from every other kind of
// handle that the stand-in gives out.
constexpr std::uintptr_t kFirstHandle = 0x10000;
constexpr std::uintptr_t kHandleStep = 4;

struct WindowTableState {
  std::map<std::uintptr_t, Window> windows;
  std::uintptr_t lastHandle = kFirstHandle - kHandleStep;  // kept across ResetWindows
};

WindowTableState& State() {
  static WindowTableState state;
  return state;
}

}  // namespace

Window* LookUpWindow(std::uintptr_t id) {
  auto& windows = State().windows;
  auto it = windows.find(id);
  return it == windows.end() ? nullptr : &it->second;
}

Window* LookUpWindow(HWND window) {
  return LookUpWindow(IdOf(window));
}

HWND AddWindow(Window window) {
  window.id = (State().lastHandle += kHandleStep);
  State().windows.emplace(window.id, std::move(window));
  return HandleOf(State().lastHandle);
}

void RemoveWindow(std::uintptr_t id) {
  State().windows.erase(id);
}

Window* NextWindowAfter(std::uintptr_t id) {
  auto& windows = State().windows;
  auto it = windows.upper_bound(id);
  return it == windows.end() ? nullptr : &it->second;
}

void ResetWindows() {
  State().windows.clear();
}

LRESULT Deliver(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  const Window* w = LookUpWindow(window);
  if (w == nullptr) return 0;
  WNDPROC procedure = w->procedure;  // the table may change while the procedure runs
  return procedure(window, message, wParam, lParam);
}

}  // namespace platform::win
