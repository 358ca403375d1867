// The monitor the toy takes on X11 (x11_monitors.h).
//
// What it is for: on a screen of two monitors SDL's display 0 is the whole screen when the two
// share one output (the window then covers both, the picture on the seam) and otherwise the first
// output, wherever the user is. The RandR 1.5 monitors (XRRGetMonitors) are what window managers
// and desktops use; the pointer (XQueryPointer) says where the user is, as window managers that
// place new windows under the pointer do.
//
// What it deliberately does not do: follow a monitor that changes or goes while the toy runs, or
// keep a connection (one of its own, opened and closed for the question).
#include "x11_monitors.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include <cstdlib>

#include "device_settings.h"

namespace sdl_device {
namespace {

struct Chosen {
  bool asked = false, known = false;
  SDL_Rect area{0, 0, 0, 0};
};

Chosen& Cached() {
  static Chosen chosen;
  return chosen;
}

bool IsX11() {
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver != nullptr && SDL_strcmp(driver, "x11") == 0;
}

}  // namespace

int ChooseMonitor(const std::vector<MonitorArea>& monitors, int requested, bool pointerKnown,
                  int pointerX, int pointerY) {
  const int count = static_cast<int>(monitors.size());
  if (requested >= 1 && requested <= count) return requested - 1;
  if (pointerKnown)
    for (int i = 0; i < count; ++i) {
      const MonitorArea& m = monitors[i];
      if (pointerX >= m.x && pointerX < m.x + m.width && pointerY >= m.y &&
          pointerY < m.y + m.height)
        return i;
    }
  for (int i = 0; i < count; ++i)
    if (monitors[i].primary) return i;
  return 0;
}

bool X11DesktopArea(SDL_Rect& area) {
  Chosen& chosen = Cached();
  if (!chosen.asked) {
    chosen.asked = true;
    Display* display = IsX11() ? XOpenDisplay(nullptr) : nullptr;
    if (display == nullptr) return false;
    const Window root = DefaultRootWindow(display);
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    std::vector<MonitorArea> monitors;
    if (XRRQueryExtension(display, &eventBase, &errorBase) &&
        XRRQueryVersion(display, &major, &minor) && (major > 1 || (major == 1 && minor >= 5))) {
      int count = 0;
      if (XRRMonitorInfo* found = XRRGetMonitors(display, root, True, &count)) {
        for (int i = 0; i < count; ++i)
          if (found[i].width > 0 && found[i].height > 0)
            monitors.push_back(
                {found[i].x, found[i].y, found[i].width, found[i].height, found[i].primary != 0});
        XRRFreeMonitors(found);
      }
    }
    Window rootReturn = 0, child = 0;
    int pointerX = 0, pointerY = 0, windowX = 0, windowY = 0;
    unsigned mask = 0;
    const bool pointerKnown = XQueryPointer(display, root, &rootReturn, &child, &pointerX,
                                            &pointerY, &windowX, &windowY, &mask) != 0;
    XCloseDisplay(display);
    if (monitors.empty()) return false;
    const MonitorArea& m = monitors[ChooseMonitor(
        monitors, platform::CurrentDeviceSettings().monitor, pointerKnown, pointerX, pointerY)];
    chosen.area = SDL_Rect{m.x, m.y, m.width, m.height};
    chosen.known = true;
  }
  if (chosen.known) area = chosen.area;
  return chosen.known;
}

void ForgetX11Monitor() {
  Cached() = Chosen{};
}

}  // namespace sdl_device
