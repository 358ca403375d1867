// The program's display as the program opens it, on the desktop device, for the end-to-end tests of
// a pause with the primary surface locked: the main window, the display session with the four
// ramps, then one frame that paints a box of picture pixels 100 to 199 in the grey ramp's
// lightest shade and pauses with the surface still locked. It prints "locked" before the pause
// and "unlocked" after the unlock, then pauses once more (unlocked) and closes everything.
//
//   locked_pause [pause-ms]    the pause inside the frame, 2000 ms unless given
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "display_session.h"
#include "main_window.h"
#include "shell_state.h"
#include "win/kernel.h"

int main(int argc, char** argv) {
  const DWORD pause = argc > 1 ? static_cast<DWORD>(std::atoi(argv[1])) : 2000;
  const HINSTANCE instance = GetModuleHandleA(nullptr);
  if (!RegisterMainWindowClass(instance)) return 1;
  MainWindow = CreateMainWindow(instance);
  if (MainWindow == nullptr || !OpenDisplay(MainWindow)) {
    std::fprintf(stderr, "locked_pause: cannot open the display\n");
    return 1;
  }
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);

  std::memset(&SurfaceDesc, 0, sizeof SurfaceDesc);
  SurfaceDesc.dwSize = sizeof SurfaceDesc;
  if (Display.primarySurface->Lock(nullptr, &SurfaceDesc, 0, nullptr) != DD_OK) return 1;
  auto* pixels = static_cast<BYTE*>(SurfaceDesc.lpSurface);
  for (int y = 100; y < 200; ++y) std::memset(pixels + y * 640 + 100, 63, 100);
  std::printf("locked\n");
  std::fflush(stdout);
  Sleep(pause);
  Display.primarySurface->Unlock(SurfaceDesc.lpSurface);
  std::printf("unlocked\n");
  std::fflush(stdout);
  Sleep(pause);
  CloseDisplay();
  DestroyWindow(MainWindow);
  return 0;
}
