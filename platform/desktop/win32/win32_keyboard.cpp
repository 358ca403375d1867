// The keyboard for GetAsyncKeyState, and the pauses between frames.
//
// The program's virtual-key codes are Windows' own, so a key is asked of Windows' asynchronous
// key state as it is, after the waiting messages are read (Wine brings key presses in with
// them). Keys count only while one of the device's windows is the foreground window: no key
// stays down for the toy after Alt+Tab, and keys typed into other programs are never seen.
//
// Pauses are Sleep with the system timer at 1 ms while the program runs (by default Windows wakes
// a sleeper only every 15.6 ms, which would slow every frame).
#include "win32_state.h"  // first: <windows.h> before the header below, which needs it

#include <timeapi.h>

namespace win32_device {
namespace {

bool OwnWindowInFront() {
  std::uintptr_t id;
  return IdOf(GetForegroundWindow(), id);
}

}  // namespace

bool IsKeyDown(int virtualKey) {
  if (virtualKey <= 0 || virtualKey > 0xFE) return false;
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  if (!OwnWindowInFront()) return false;
  return (GetAsyncKeyState(virtualKey) & 0x8000) != 0;
}

void Pause(unsigned milliseconds) {
  static const bool fineTimer = timeBeginPeriod(1) == TIMERR_NOERROR;
  (void)fineTimer;
  Sleep(milliseconds);
}

}  // namespace win32_device
