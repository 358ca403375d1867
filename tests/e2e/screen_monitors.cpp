// Splits the X screen into RandR monitors, as a desktop with two monitors on one wide output (or
// a tool like `xrandr --setmonitor`) does, for the end-to-end tests (Xvfb has one output only).
//
//   screen_monitors WxH+X+Y [WxH+X+Y ...]
//       defines one monitor per rectangle, named SPRAY-0, SPRAY-1, ...: the first with the
//       screen's first output, so that it replaces the server's automatic whole-screen monitor,
//       the others with none; prints "monitors N" and stays connected until a signal ends it,
//       since the server drops the monitors a client made once it disconnects.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>
#include <unistd.h>

#include <cstdio>
#include <string>

namespace {

int Fail(const char* why) {
  std::fprintf(stderr, "screen_monitors: %s\n", why);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Fail("usage: screen_monitors WxH+X+Y [WxH+X+Y ...]");
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return Fail("cannot open the display");
  const Window root = DefaultRootWindow(display);
  XRRScreenResources* resources = XRRGetScreenResources(display, root);
  if (resources == nullptr || resources->noutput < 1) return Fail("the server has no RandR output");
  const int widthMm = DisplayWidthMM(display, DefaultScreen(display));
  const int heightMm = DisplayHeightMM(display, DefaultScreen(display));
  const int screenWidth = DisplayWidth(display, DefaultScreen(display));
  for (int i = 1; i < argc; ++i) {
    unsigned width = 0, height = 0;
    int x = 0, y = 0;
    char end = 0;
    if (std::sscanf(argv[i], "%ux%u+%d+%d%c", &width, &height, &x, &y, &end) != 4 || width == 0 ||
        height == 0)
      return Fail("a monitor is WxH+X+Y, with a positive size");
    const std::string name = "SPRAY-" + std::to_string(i - 1);
    RROutput output = resources->outputs[0];
    XRRMonitorInfo monitor{};
    monitor.name = XInternAtom(display, name.c_str(), False);
    monitor.primary = i == 1;
    monitor.automatic = False;
    monitor.x = x;
    monitor.y = y;
    monitor.width = static_cast<int>(width);
    monitor.height = static_cast<int>(height);
    monitor.mwidth = static_cast<int>(widthMm * static_cast<long>(width) / screenWidth);
    monitor.mheight = heightMm;
    monitor.noutput = i == 1 ? 1 : 0;
    monitor.outputs = i == 1 ? &output : nullptr;
    XRRSetMonitor(display, root, &monitor);
  }
  XSync(display, False);
  XRRFreeScreenResources(resources);
  int count = 0;
  XRRMonitorInfo* monitors = XRRGetMonitors(display, root, True, &count);
  XRRFreeMonitors(monitors);
  if (count != argc - 1) return Fail("the server did not take the monitors");
  std::printf("monitors %d\n", count);
  std::fflush(stdout);
  for (;;) pause();
}
