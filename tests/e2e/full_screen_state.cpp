// Drives the desktop device's full screen on windows that are not shown, for the end-to-end test of
// the windows' state (_NET_WM_STATE) on X11.
//
// It opens two hidden pop-up windows: "state covering", on top and over the whole desktop (full
// screen from its creation), and "state small", 320 x 240 and not on top. Then it reads commands
// from stdin, one a line, and answers each with "done <command>" once it is carried out:
// "take" takes the screen for the small window, "release" gives it back, "end" closes both
// windows and ends with 0. It ends with 1 when the device refuses (the reason on stderr).
#include <cstdio>
#include <iostream>
#include <string>

#include "device.h"
#include "win/messages.h"

namespace {

constexpr std::uintptr_t kCovering = 1, kSmall = 2;

int Fail(const std::string& why) {
  std::fprintf(stderr, "full_screen_state: %s\n", why.c_str());
  return 1;
}

}  // namespace

int main() {
  platform::Device& device = platform::CurrentDevice();
  int width = 0, height = 0;
  device.DesktopSize(width, height);
  std::string why;
  if (!device.OpenWindow(
          {kCovering, "state covering", WS_POPUP, WS_EX_TOPMOST, 0, 0, width, height}, why) ||
      !device.OpenWindow({kSmall, "state small", WS_POPUP, 0, 10, 10, 320, 240}, why))
    return Fail(why);
  std::printf("opened\n");
  std::fflush(stdout);
  for (std::string command; std::getline(std::cin, command);) {
    if (command == "take" && !device.TakeScreen(kSmall, 640, 480, 8, why)) return Fail(why);
    if (command == "release") device.ReleaseScreen();
    if (command == "end") {
      device.CloseWindow(kSmall);
      device.CloseWindow(kCovering);
    }
    std::printf("done %s\n", command.c_str());
    std::fflush(stdout);
    if (command == "end") return 0;
  }
  return Fail("stdin ended before \"end\"");
}
