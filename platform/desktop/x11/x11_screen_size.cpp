// Following the X screen and its monitors while the toy runs full screen (x11_screen_size.h).
//
// The monitors change while the toy runs: one gets another mode, one is plugged in or out, the
// screen gets another size; or the window manager (or a tool, with none) moves the window onto
// another monitor. The X server tells of each change of the monitors or of the screen with a
// configure event of the root window (RandR sends one after every change of the layout, and
// after a client defines or removes a monitor). The device watches those events, and the
// configure events of its own window, and finds the monitor the window belongs to now
// (FollowedMonitor): the same monitor, by its RandR name, while it is still there; else the one the
// window lies on most, else the primary one. That monitor is the program's desktop from then on:
// Alt+Enter's window is centred on it, and comes back over it.
//
// Without a window manager (a kiosk, a bare X server) nobody else keeps the window over its
// monitor: the device moves and sizes it there itself. With one, the window manager does (it
// keeps a full-screen window over its monitor); after a change of the monitors the device asks
// it to, with the window's new place as an ordinary configure request, since some window
// managers (openbox) do not fit a full-screen window again when only a monitor changed. A window
// the window manager moved or sized is left where it was put: the picture is laid out for the
// size it got. Nothing is asked after the window's own changes, so the device and a window
// manager that holds the window elsewhere never answer each other in a loop.
#include "x11_screen_size.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include <vector>

#include "x11_monitors.h"

namespace desktop_device {

bool X11WindowManagerRuns(Display* display) {
  const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
  if (check == None) return false;
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  const bool found =
      XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type,
                         &format, &count, &after, &data) == Success &&
      type == XA_WINDOW && format == 32 && count == 1;
  if (data != nullptr) XFree(data);
  return found;
}

namespace {

// A window made of a fixed size (not resizable: its least and largest sizes alike) is held
// to that size by a window manager that honours the sizes (openbox), full screen or not: they
// are made the monitor's size first. False when there was nothing to change.
bool AllowSize(Display* display, Window window, int width, int height) {
  XSizeHints hints{};
  long supplied = 0;
  if (XGetWMNormalHints(display, window, &hints, &supplied) == 0) return false;
  const long fixed = PMinSize | PMaxSize;
  if ((hints.flags & fixed) != fixed || hints.min_width != hints.max_width ||
      hints.min_height != hints.max_height ||
      (hints.min_width == width && hints.min_height == height))
    return false;
  hints.min_width = hints.max_width = width;
  hints.min_height = hints.max_height = height;
  XSetWMNormalHints(display, window, &hints);
  return true;
}

}  // namespace

bool X11PlaceOf(Display* display, Window window, Area& place) {
  XWindowAttributes attributes;
  Window child = 0;
  if (XGetWindowAttributes(display, window, &attributes) == 0 ||
      !XTranslateCoordinates(display, window, attributes.root, 0, 0, &place.x, &place.y, &child))
    return false;
  place.w = attributes.width;
  place.h = attributes.height;
  return true;
}

void X11WatchScreenSize(Display* display) {
  // RandR resizes the root window with the screen; its configure events are the core
  // protocol's word for that.
  const Window root = DefaultRootWindow(display);
  XWindowAttributes attributes;
  if (XGetWindowAttributes(display, root, &attributes) == 0) return;
  XSelectInput(display, root, attributes.your_event_mask | StructureNotifyMask);
}

void X11FollowScreenSize(const XEvent& configured, Window window) {
  if (configured.type != ConfigureNotify) return;
  XEvent event = configured;
  Display* display = event.xany.display;
  const bool screenChanged = event.xconfigure.window == DefaultRootWindow(display);
  if (screenChanged) XRRUpdateConfiguration(&event);  // Xlib's idea of the screen's size
  if (window == 0) return;
  if (!screenChanged && event.xconfigure.window != window) return;
  Area place;
  if (!X11PlaceOf(display, window, place)) return;
  std::vector<MonitorArea> monitors = X11Monitors(display);
  if (monitors.empty())  // before RandR 1.5: the whole screen
    monitors.push_back({0, 0, DisplayWidth(display, DefaultScreen(display)),
                        DisplayHeight(display, DefaultScreen(display)), true});
  const MonitorArea& m =
      monitors[FollowedMonitor(monitors, X11DesktopName(), place, !screenChanged)];
  X11MoveDesktop(m);
  if (m.x == place.x && m.y == place.y && m.width == place.w && m.height == place.h)
    return;  // over its monitor already
  const bool allowed = AllowSize(display, window, m.width, m.height);
  // A window the window manager put there stays; with its sizes allowing the monitor's, the
  // window manager fits it to that monitor again.
  if (screenChanged || !X11WindowManagerRuns(display))
    XMoveResizeWindow(display, window, m.x, m.y, static_cast<unsigned>(m.width),
                      static_cast<unsigned>(m.height));
  else if (!allowed)
    return;
  XFlush(display);
}

}  // namespace desktop_device
