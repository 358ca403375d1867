// The toy's first window placed by the window manager (x11_placement.h).
//
// What it is for: on a Wayland compositor's Xwayland with several monitors the device cannot
// tell which one the user is on (x11_monitors.cpp), and a window whose full-screen state is
// written before it is first shown (x11_full_screen.cpp) goes full screen where it was made:
// mutter puts it on the monitor of its corner, with position hints (SDL 2.26 always gives a new
// window USPosition) or without; KWin honours the hints. So the window is shown without position
// hints and without the full-screen state, as a new ordinary window, which mutter and KWin put
// on the monitor with the pointer (as they know it, not as Xwayland does); once it is mapped
// (SDL waits for that) and placed (its first configure event, a moment at most) the device takes
// the monitor it lies on most, and asks for full screen, which the window manager gives on that
// monitor. The window shows its frame for the moment between.
//
// What it deliberately does not do: wait for the window manager's answer (the window's configure
// events tell it, x11_screen_size.cpp follows), or place a window where no window manager runs.
#include "x11_placement.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>

#include <string>
#include <vector>

#include "x11_full_screen.h"
#include "x11_monitors.h"
#include "x11_screen_size.h"

namespace sdl_device {
namespace {

bool X11Of(SDL_Window* window, Display*& display, Window& x11) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  display = info.info.x11.display;
  x11 = info.info.x11.window;
  return true;
}

// How long the window manager is given to say where it put a window once it is mapped.
constexpr Uint64 kPlacingMs = 200;

struct Seen {
  Window window;
  bool configured;
};

// Notes a configure event of the window; takes no event from the queue (XCheckIfEvent then
// only reads what has come and looks through the queue).
Bool NoteConfigure(Display*, XEvent* event, XPointer data) {
  auto* seen = reinterpret_cast<Seen*>(data);
  if (event->type == ConfigureNotify && event->xconfigure.window == seen->window)
    seen->configured = true;
  return False;
}

// Waits, at most kPlacingMs, until the window manager has configured the window: mutter places a
// window before it maps it (its configure events are queued by now); KWin maps it in its frame at
// 0, 0 and moves the frame just after. False when none came.
bool WaitUntilPlaced(Display* display, Window window) {
  Seen seen{window, false};
  const Uint64 deadline = SDL_GetTicks64() + kPlacingMs;
  for (;;) {
    XEvent event;
    XCheckIfEvent(display, &event, NoteConfigure, reinterpret_cast<XPointer>(&seen));
    if (seen.configured) return true;
    const Uint64 now = SDL_GetTicks64();
    if (now >= deadline) return false;
    pollfd connection{ConnectionNumber(display), POLLIN, 0};
    poll(&connection, 1, static_cast<int>(deadline - now));
  }
}

// Drops the `flags` (position or size hints) from the window's WM_NORMAL_HINTS.
void DropNormalHints(Display* display, Window window, long flags) {
  XSizeHints hints{};
  long supplied = 0;
  if (XGetWMNormalHints(display, window, &hints, &supplied) == 0) return;
  hints.flags &= ~flags;
  XSetWMNormalHints(display, window, &hints);
}

}  // namespace

bool X11LeavePlacing(SDL_Window* window) {
  Display* display = nullptr;
  Window x11 = 0;
  if (!X11MonitorLeftToWindowManager() || !X11WindowManagerRuns(window) ||
      !X11Of(window, display, x11))
    return false;
  DropNormalHints(display, x11, USPosition | PPosition);
  return true;
}

void X11TakePlacedMonitor(SDL_Window* window, bool fullScreen) {
  Display* display = nullptr;
  Window x11 = 0;
  SDL_Rect place;
  if (!X11Of(window, display, x11)) return;
  WaitUntilPlaced(display, x11);
  if (!X11PlaceOf(display, x11, place)) return;
  // SDL reads the window manager's configure events now, so that its idea of the window's place
  // (which display it is on, for Alt+Enter's window) is the window manager's.
  SDL_PumpEvents();
  const std::vector<MonitorArea> monitors = X11Monitors(display);
  if (!monitors.empty())
    X11MoveDesktop(monitors[FollowedMonitor(monitors, X11DesktopName(), place, true)]);
  if (!fullScreen) return;
  // SDL made the window of a fixed size (the smallest monitor's), which mutter lets go full
  // screen only when it is at least as wide or as tall as the whole screen: its sizes are
  // freed first.
  DropNormalHints(display, x11, PMinSize | PMaxSize);
  std::string why;
  X11SetFullScreen(window, true, why);  // the window is shown: asked of the window manager
}

}  // namespace sdl_device
