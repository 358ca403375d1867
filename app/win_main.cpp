// The entry function: start-up, the main loop and shut-down.
//
// Each pass of the loop handles one waiting message or, when none waits, runs one frame with the
// primary surface locked. The loop never waits; the frame's own pauses set the pace, and a frame
// that cannot lock the surface pauses as long as a frame would. A failed
// start-up step ends the program with status 1 and one line on stderr saying what failed and
// why; a normal end returns the quit message's code.
#include <cstdio>
#include <cstring>

#include "app_frame.h"
#include "app_hooks.h"
#include "display_session.h"
#include "main_window.h"
#include "shell_state.h"
#include "win/input.h"
#include "win/kernel.h"

namespace {

constexpr int kStartupFailed = 1;

// One line on stderr: the step and the reason the platform gave. WinMain clears the last error
// before each step, so the reason is that step's and not an earlier call's.
int StartupFailed(const char* what) {
  const char* why = LastErrorText();
  std::fprintf(stderr, "spray: %s: %s\n", what, why[0] != '\0' ? why : "no reason was given");
  return kStartupFailed;
}

// A skipped frame takes as long as a frame's own pause, so that a lock that keeps failing does
// not turn the loop into a busy one.
constexpr DWORD kSkippedFramePauseMs = 14;

// One frame: clear the surface description, lock the whole primary surface without waiting,
// spray into it and unlock it again. A lock that fails leaves nothing to draw into: the frame is
// skipped and a later pass tries again. A surface still locked (an unlock that failed) is
// unlocked first, so that the next pass can lock it again.
void RunFrame() {
  std::memset(&SurfaceDesc, 0, sizeof SurfaceDesc);
  SurfaceDesc.dwSize = sizeof SurfaceDesc;
  const HRESULT locked = Display.primarySurface->Lock(nullptr, &SurfaceDesc, 0, nullptr);
  if (locked != DD_OK) {
    if (locked == DDERR_SURFACEBUSY) Display.primarySurface->Unlock(nullptr);
    Sleep(kSkippedFramePauseMs);
    return;
  }
  FrameBuffer = static_cast<BYTE*>(SurfaceDesc.lpSurface);
  AppFrame();
  Display.primarySurface->Unlock(SurfaceDesc.lpSurface);
}

}  // namespace

// Only the instance is used: the program takes no arguments and the window shows by its style.
int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  SetLastError(ERROR_SUCCESS);
  if (!RegisterMainWindowClass(instance)) return StartupFailed("cannot register the window class");
  SetLastError(ERROR_SUCCESS);
  HWND window = CreateMainWindow(instance);
  if (window == nullptr) return StartupFailed("cannot create the window");
  ShowCursor(FALSE);
  MainWindow = window;
  SetLastError(ERROR_SUCCESS);
  if (!OpenDisplay(MainWindow)) {
    // The reason is read first: destroying the window may leave another last error.
    int status = StartupFailed("cannot take the display");
    DestroyWindow(MainWindow);
    return status;
  }
  AppInit();

  MSG message;
  for (;;) {
    if (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
      if (message.message == WM_QUIT) break;
      TranslateMessage(&message);
      DispatchMessageA(&message);
    } else {
      RunFrame();
    }
  }

  CloseDisplay();
  AppShutdown();
  return static_cast<int>(message.wParam);
}
