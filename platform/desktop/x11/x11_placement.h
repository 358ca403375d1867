// The toy's first window placed by the window manager, where only the window manager knows the
// monitor the user is on (a Wayland compositor's Xwayland: x11_monitors.h).
#pragma once

#include <X11/Xlib.h>

namespace desktop_device {

// A window not shown yet, over the program's desktop: when the monitor is left to the window
// manager and one runs, the window's position hints are dropped, so that the window manager
// places it as a new window (mutter and KWin: on the monitor with the pointer). False, with the
// window left as it is, otherwise.
bool X11LeavePlacing(Display* display, Window window);

// The window, placed and shown: the program's desktop is the monitor the window manager put it
// on from now on; with `fullScreen`, full screen is asked for there. Nothing when the window is
// gone.
void X11TakePlacedMonitor(Display* display, Window window, bool fullScreen);

}  // namespace desktop_device
