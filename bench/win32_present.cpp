// Presenting one sprayed frame on the Win32 device under Wine (bench/windows_bench.sh), at the
// screen's own size: the time from Unlock to its return, per frame, when the changed box has been
// converted into the DIB section, enlarged, and copied onto the window with BitBlt (Wine's X11
// driver then puts it to the X server without waiting for it).
//
//   win32_present.exe [FRAMES]
//
// Two runs: frames one after the other at once (the present path's own cost), and paced 14 ms
// apart as the program runs (caches go cold between frames). Google Benchmark has no Windows
// build in Debian: the frames are timed by hand, as bench/present_bench.cpp does, and each run
// prints "name median_us p99_us frames".
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "display_session.h"
#include "main_window.h"
#include "random_source.h"
#include "shell_state.h"
#include "sprayer.h"
#include "win/kernel.h"

namespace {

using Clock = std::chrono::steady_clock;

using bench::Sprayer;

void PumpMessages() {
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
}

// One frame: the messages, Lock, the spray, and the timed Unlock; its time in µs, or -1.
double Frame(Sprayer& sprayer) {
  PumpMessages();
  std::memset(&SurfaceDesc, 0, sizeof SurfaceDesc);
  SurfaceDesc.dwSize = sizeof SurfaceDesc;
  if (Display.primarySurface->Lock(nullptr, &SurfaceDesc, 0, nullptr) != DD_OK) return -1;
  sprayer.Spray(static_cast<BYTE*>(SurfaceDesc.lpSurface), SurfaceDesc.lPitch);
  const auto start = Clock::now();
  Display.primarySurface->Unlock(SurfaceDesc.lpSurface);
  return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

bool Run(const char* name, int frames, int pauseMs, Sprayer& sprayer) {
  std::vector<double> micros;
  micros.reserve(static_cast<std::size_t>(frames));
  for (int i = 0; i < frames; ++i) {
    const double us = Frame(sprayer);
    if (us < 0) return false;
    micros.push_back(us);
    if (pauseMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
  }
  std::sort(micros.begin(), micros.end());
  auto at = [&](double q) {
    return micros[static_cast<std::size_t>(q * static_cast<double>(micros.size() - 1) + 0.5)];
  };
  std::printf("%s %.1f %.1f %d\n", name, at(0.5), at(0.99), frames);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const int frames = argc > 1 ? std::max(10, std::atoi(argv[1])) : 3000;
  RegisterMainWindowClass(GetModuleHandleA(nullptr));
  MainWindow = CreateMainWindow(GetModuleHandleA(nullptr));
  if (MainWindow == nullptr || !OpenDisplay(MainWindow)) {
    std::fprintf(stderr, "win32_present: cannot open the display: %s\n", LastErrorText());
    return 1;
  }
  Sprayer sprayer;
  // The window's first exposures are answered (a whole redraw each) before timing starts.
  for (int i = 0; i < 30; ++i) {
    Frame(sprayer);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  const bool ok = Run("present", frames, 0, sprayer) &&
                  Run("present_paced", std::max(10, frames / 10), 14, sprayer);
  CloseDisplay();
  DestroyWindow(MainWindow);
  return ok ? 0 : 1;
}
