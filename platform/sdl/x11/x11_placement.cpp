// The toy's first window placed by the window manager (x11_placement.h).
//
// What it is for: on a Wayland compositor's Xwayland the device cannot tell which monitor the
// user is on (x11_monitors.cpp), and the window's full-screen state written before it is first
// shown (x11_full_screen.cpp) puts it where its corner is: mutter makes such a window full screen
// on the monitor of its position, whatever its position hints. SDL 2.26 always gives a new
// window one (USPosition). So the window is shown without position hints and without the
// full-screen state, as a new ordinary window, which mutter and KWin put on the monitor with the
// pointer (as they know it, not as Xwayland does); once it is mapped (SDL waits for that, and
// both place a window before they map it) the device takes the monitor it lies on most, and asks
// for full screen, which the window manager gives on that monitor. The window shows its frame for
// the moment between.
//
// What it deliberately does not do: wait for the window manager's answer (the window's configure
// events tell it, x11_screen_size.cpp follows), or place a window where no window manager runs.
#include "x11_placement.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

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

}  // namespace

bool X11LeavePlacing(SDL_Window* window) {
  Display* display = nullptr;
  Window x11 = 0;
  if (!X11MonitorLeftToWindowManager() || !X11WindowManagerRuns(window) ||
      !X11Of(window, display, x11))
    return false;
  XSizeHints hints{};
  long supplied = 0;
  if (XGetWMNormalHints(display, x11, &hints, &supplied) != 0) {
    hints.flags &= ~(USPosition | PPosition);
    XSetWMNormalHints(display, x11, &hints);
  }
  return true;
}

void X11TakePlacedMonitor(SDL_Window* window, bool fullScreen) {
  Display* display = nullptr;
  Window x11 = 0;
  SDL_Rect place;
  if (!X11Of(window, display, x11) || !X11PlaceOf(display, x11, place)) return;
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
  XSizeHints hints{};
  long supplied = 0;
  if (XGetWMNormalHints(display, x11, &hints, &supplied) != 0) {
    hints.flags &= ~(PMinSize | PMaxSize);
    XSetWMNormalHints(display, x11, &hints);
  }
  std::string why;
  X11SetFullScreen(window, true, why);  // the window is shown: asked of the window manager
}

}  // namespace sdl_device
