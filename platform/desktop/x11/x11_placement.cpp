// The toy's first window placed by the window manager (x11_placement.h).
//
// What it is for: on a Wayland compositor's Xwayland with several monitors the device cannot
// tell which one the user is on (x11_monitors.cpp), and a window whose full-screen state is
// written before it is first shown (x11_window_state.cpp) goes full screen where it was made:
// mutter puts it on the monitor of its corner, with position hints (a new window is made with
// USPosition) or without; KWin honours the hints. So the window is shown without position
// hints and without the full-screen state, as a new ordinary window, which mutter and KWin put
// on the monitor with the pointer (as they know it, not as Xwayland does); once it is mapped
// (x11_window.h waits for that) and placed (its first configure event, a moment at most) the device
// takes the monitor it lies on most, and asks for full screen, which the window manager gives on
// that monitor. The window shows its frame for the moment between.
//
// What it deliberately does not do: wait for the window manager's answer (the window's configure
// events tell it, x11_screen_size.cpp follows), or place a window where no window manager runs.
#include "x11_placement.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>

#include <chrono>

#include <string>
#include <vector>

#include "x11_monitors.h"
#include "x11_screen_size.h"
#include "x11_window_state.h"

namespace desktop_device {
namespace {

// How long the window manager is given to say where it put a window once it is mapped.
constexpr std::chrono::milliseconds kPlacing{200};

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
  const auto deadline = std::chrono::steady_clock::now() + kPlacing;
  for (;;) {
    XEvent event;
    XCheckIfEvent(display, &event, NoteConfigure, reinterpret_cast<XPointer>(&seen));
    if (seen.configured) return true;
    const auto now = std::chrono::steady_clock::now();
    if (now >= deadline) return false;
    pollfd connection{ConnectionNumber(display), POLLIN, 0};
    poll(&connection, 1,
         static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(deadline - now).count()));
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

bool X11LeavePlacing(Display* display, Window x11) {
  if (!X11MonitorLeftToWindowManager() || !X11WindowManagerRuns(display)) return false;
  DropNormalHints(display, x11, USPosition | PPosition);
  return true;
}

void X11TakePlacedMonitor(Display* display, Window x11, bool fullScreen) {
  Area place;
  WaitUntilPlaced(display, x11);
  if (!X11PlaceOf(display, x11, place)) return;
  const std::vector<MonitorArea> monitors = X11Monitors(display);
  if (!monitors.empty())
    X11MoveDesktop(monitors[FollowedMonitor(monitors, X11DesktopName(), place, true)]);
  if (!fullScreen) return;
  // The window was made of a fixed size (the smallest monitor's), which mutter lets go full
  // screen only when it is at least as wide or as tall as the whole screen: its sizes are
  // freed first.
  DropNormalHints(display, x11, PMinSize | PMaxSize);
  std::string why;
  X11SetFullScreen(display, x11, true, why);  // the window is shown: asked of the window manager
}

}  // namespace desktop_device
