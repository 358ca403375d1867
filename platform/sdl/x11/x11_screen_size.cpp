// Following a change of the X screen's size (RandR) when no window manager does it.
//
// A window manager keeps a full-screen window over its monitor whatever the monitor's mode. With
// none (a kiosk, a bare X server) nobody does: SDL 2.26 does not learn of the new size either
// (its display modes stay as they were at start), so the window would keep the old size, the
// picture cut off or off centre. The device watches for RandR's screen-change events itself and
// moves and sizes the window over the monitor it was on, at that monitor's new size. The sign
// watched for is the root window's new size, so a monitor's mode change that leaves the screen's
// size as it was (one of several monitors) is not followed. With a
// window manager running (one that names itself on the root window, as EWMH asks) nothing is
// done here.
#include "x11_screen_size.h"

#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

namespace sdl_device {
namespace {

// Whether the event says that the root window, the whole screen, has a new size.
bool IsScreenResize(const XEvent& event) {
  return event.type == ConfigureNotify &&
         event.xconfigure.window == DefaultRootWindow(event.xany.display);
}

bool WindowManagerRuns(Display* display) {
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

bool HasMonitorList(Display* display) {
  int eventBase = 0, errorBase = 0, major = 0, minor = 0;
  return XRRQueryExtension(display, &eventBase, &errorBase) &&
         XRRQueryVersion(display, &major, &minor) && (major > 1 || (major == 1 && minor >= 5));
}

// The monitor that holds the point, else the first one; the whole screen, at its new size from
// the root window's event, where RandR lists no monitors (before version 1.5).
SDL_Rect MonitorAt(const XConfigureEvent& screen, int x, int y) {
  SDL_Rect found{0, 0, screen.width, screen.height};
  if (!HasMonitorList(screen.display)) return found;
  int count = 0;
  XRRMonitorInfo* monitors = XRRGetMonitors(screen.display, screen.window, True, &count);
  if (monitors == nullptr) return found;
  if (count > 0)
    found = SDL_Rect{monitors[0].x, monitors[0].y, monitors[0].width, monitors[0].height};
  for (int i = 0; i < count; ++i) {
    const SDL_Rect m{monitors[i].x, monitors[i].y, monitors[i].width, monitors[i].height};
    if (x >= m.x && x < m.x + m.w && y >= m.y && y < m.y + m.h) {
      found = m;
      break;
    }
  }
  XRRFreeMonitors(monitors);
  return found;
}

}  // namespace

bool X11WindowManagerRuns(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  return SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11 &&
         WindowManagerRuns(info.info.x11.display);
}

void X11WatchScreenSize(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  // RandR resizes the root window with the screen; its configure events are the core
  // protocol's word for that (SDL's own RandR events are not all passed on to the program).
  Display* display = info.info.x11.display;
  const Window root = DefaultRootWindow(display);
  XWindowAttributes attributes;
  if (XGetWindowAttributes(display, root, &attributes) == 0) return;
  XSelectInput(display, root, attributes.your_event_mask | StructureNotifyMask);
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

void X11FollowScreenSize(const SDL_SysWMmsg* message, SDL_Window* fullScreenWindow) {
  if (message == nullptr || message->subsystem != SDL_SYSWM_X11) return;
  XEvent event = message->msg.x11.event;
  if (!IsScreenResize(event)) return;
  XRRUpdateConfiguration(&event);  // Xlib's idea of the screen's size
  Display* display = event.xany.display;
  if (fullScreenWindow == nullptr || WindowManagerRuns(display)) return;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(fullScreenWindow, &info) || info.subsystem != SDL_SYSWM_X11) return;
  int x = 0, y = 0, width = 0, height = 0;
  SDL_GetWindowPosition(fullScreenWindow, &x, &y);
  SDL_GetWindowSize(fullScreenWindow, &width, &height);
  const SDL_Rect monitor = MonitorAt(event.xconfigure, x, y);
  if (monitor.w <= 0 || monitor.h <= 0) return;
  if (monitor.x == x && monitor.y == y && monitor.w == width && monitor.h == height)
    return;  // over its monitor already
  XMoveResizeWindow(display, info.info.x11.window, monitor.x, monitor.y,
                    static_cast<unsigned>(monitor.w), static_cast<unsigned>(monitor.h));
  XFlush(display);
}

}  // namespace sdl_device
