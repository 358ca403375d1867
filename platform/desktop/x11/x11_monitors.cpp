// The monitor the toy takes on X11 (x11_monitors.h).
//
// What it is for: on a screen of two monitors the screen is both (a window over it would cover
// both, the picture on the seam), and its first output may not be where the user is. The RandR
// 1.5 monitors (XRRGetMonitors) are what window managers
// and desktops use; the pointer (XQueryPointer) says where the user is, as window managers that
// place new windows under the pointer do. Xwayland (its RandR outputs and monitors are named
// XWAYLAND0, XWAYLAND1, ...; from version 23.1 it also has an extension of that name) reports
// the screen's centre as the pointer until the pointer has been over one of its windows, and
// where it last saw it after: with a first monitor wider than the second, or three, the centre
// is on one the user is not on. There the window manager places the window instead.
//
// While it runs the toy follows its monitor (x11_screen_size.cpp): the monitor is found again by
// its RandR name after the monitors changed, by where the window lies after it was moved.
//
// What it deliberately does not do: ask again within a connection's life, unless the monitors
// change (one choice for every window of a run).
#include "x11_monitors.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "device_settings.h"

namespace desktop_device {
namespace {

struct Chosen {
  bool asked = false, known = false;
  bool leftToWindowManager = false;
  MonitorArea monitor{0, 0, 0, 0, false};
};

Chosen& Cached() {
  static Chosen chosen;
  return chosen;
}

// How much of the window lies on the monitor, in pixels.
long Overlap(const MonitorArea& m, const Area& window) {
  const long width = std::min(m.x + m.width, window.x + window.w) - std::max(m.x, window.x);
  const long height = std::min(m.y + m.height, window.y + window.h) - std::max(m.y, window.y);
  return width > 0 && height > 0 ? width * height : 0;
}

}  // namespace

bool IsXwayland(Display* display, const std::vector<MonitorArea>& monitors) {
  int opcode = 0, event = 0, error = 0;
  if (XQueryExtension(display, "XWAYLAND", &opcode, &event, &error)) return true;
  for (const MonitorArea& m : monitors) {
    if (m.name == 0) continue;
    char* name = XGetAtomName(display, m.name);
    const bool xwayland = name != nullptr && std::strncmp(name, "XWAYLAND", 8) == 0;
    if (name != nullptr) XFree(name);
    if (xwayland) return true;
  }
  return false;
}

int SmallestMonitor(const std::vector<MonitorArea>& monitors) {
  int smallest = 0;
  for (int i = 1; i < static_cast<int>(monitors.size()); ++i) {
    const long area = long{monitors[i].width} * monitors[i].height;
    const long least = long{monitors[smallest].width} * monitors[smallest].height;
    if (area < least || (area == least && monitors[i].primary && !monitors[smallest].primary))
      smallest = i;
  }
  return smallest;
}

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

int FollowedMonitor(const std::vector<MonitorArea>& monitors, unsigned long name,
                    const Area& window, bool moved) {
  const int count = static_cast<int>(monitors.size());
  if (count == 0) return -1;
  int named = -1;
  for (int i = 0; i < count; ++i)
    if (name != 0 && monitors[i].name == name) named = i;
  if (!moved && named >= 0) return named;
  int most = -1;
  long mostOverlap = 0;
  for (int i = 0; i < count; ++i)
    if (const long overlap = Overlap(monitors[i], window);
        overlap > mostOverlap || (overlap > 0 && overlap == mostOverlap && i == named)) {
      most = i;
      mostOverlap = overlap;
    }
  if (most >= 0) return most;
  if (named >= 0) return named;
  for (int i = 0; i < count; ++i)
    if (monitors[i].primary) return i;
  return 0;
}

std::vector<MonitorArea> X11Monitors(Display* display) {
  std::vector<MonitorArea> monitors;
  int eventBase = 0, errorBase = 0, major = 0, minor = 0;
  if (!XRRQueryExtension(display, &eventBase, &errorBase) ||
      !XRRQueryVersion(display, &major, &minor) || (major == 1 && minor < 5) || major < 1)
    return monitors;
  int count = 0;
  XRRMonitorInfo* found = XRRGetMonitors(display, DefaultRootWindow(display), True, &count);
  if (found == nullptr) return monitors;
  for (int i = 0; i < count; ++i)
    if (found[i].width > 0 && found[i].height > 0)
      monitors.push_back({found[i].x, found[i].y, found[i].width, found[i].height,
                          found[i].primary != 0, found[i].name});
  XRRFreeMonitors(found);
  return monitors;
}

bool X11DesktopArea(Display* display, Area& area) {
  Chosen& chosen = Cached();
  if (!chosen.asked) {
    chosen.asked = true;
    const std::vector<MonitorArea> monitors = X11Monitors(display);
    Window root = 0, child = 0;
    int pointerX = 0, pointerY = 0, windowX = 0, windowY = 0;
    unsigned mask = 0;
    const bool pointerKnown = XQueryPointer(display, DefaultRootWindow(display), &root, &child,
                                            &pointerX, &pointerY, &windowX, &windowY, &mask) != 0;
    const int requested = platform::CurrentDeviceSettings().monitor;
    // With one monitor there is nothing to choose: the window is full screen from the start.
    const bool leftToWindowManager = monitors.size() > 1 &&
                                     (requested < 1 || requested > int(monitors.size())) &&
                                     IsXwayland(display, monitors);
    if (monitors.empty()) return false;
    chosen.leftToWindowManager = leftToWindowManager;
    chosen.monitor = monitors[leftToWindowManager ? SmallestMonitor(monitors)
                                                  : ChooseMonitor(monitors, requested, pointerKnown,
                                                                  pointerX, pointerY)];
    chosen.known = true;
  }
  if (chosen.known) {
    const MonitorArea& m = chosen.monitor;
    area = Area{m.x, m.y, m.width, m.height};
  }
  return chosen.known;
}

void X11MoveDesktop(const MonitorArea& monitor) {
  Chosen& chosen = Cached();
  chosen.asked = chosen.known = true;
  chosen.leftToWindowManager = false;
  chosen.monitor = monitor;
}

unsigned long X11DesktopName() {
  return Cached().known ? Cached().monitor.name : 0;
}

void ForgetX11Monitor() {
  Cached() = Chosen{};
}

bool X11MonitorLeftToWindowManager() {
  return Cached().leftToWindowManager;
}

}  // namespace desktop_device
