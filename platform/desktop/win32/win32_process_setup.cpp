// The process's own state at start on Windows (process_setup.h).
//
// spray.exe is a program of Windows' graphical subsystem, so that starting it from Explorer opens
// no console. Started from a console (cmd.exe, PowerShell), it then has no standard output of
// its own: --help, --version and the one-line messages (where F12 saved the picture, a wrong
// option) go to the console it was started from, which it attaches to. Output that was
// redirected (to a file, a pipe) stays where it was sent. POSIX's signals have no counterpart to
// set up here.
#include <cstdio>

#include "process_setup.h"
#include "win32_state.h"

namespace {

bool HasOwn(DWORD which) {
  HANDLE handle = GetStdHandle(which);
  return handle != nullptr && handle != INVALID_HANDLE_VALUE;
}

}  // namespace

void platform::SetUpProcess() {
  const bool output = HasOwn(STD_OUTPUT_HANDLE), errors = HasOwn(STD_ERROR_HANDLE);
  if ((output && errors) || !AttachConsole(ATTACH_PARENT_PROCESS)) return;
  if (!output) std::freopen("CONOUT$", "w", stdout);
  if (!errors) std::freopen("CONOUT$", "w", stderr);
}
