// Following the X screen and its monitors while the toy runs full screen: a monitor of another
// size, one added or removed, the screen's new size (RandR), the window moved onto another
// monitor.
#pragma once

#include <X11/Xlib.h>

#include "window_system.h"

namespace desktop_device {

// Asks the X server for the screen's and the monitors' changes, as configure events of the root
// window.
void X11WatchScreenSize(Display* display);

// For each configure event: after a change of the monitors, or of where the full-screen `window`
// lies (0: none is followed), the window is put over the monitor it is on now, alone: by itself
// where no window manager runs, else asked of the window manager once the monitors changed. The
// program's desktop is that monitor from then on (x11_monitors.h). The window's new size then
// gives it new picture memory and the picture a new layout.
void X11FollowScreenSize(const XEvent& event, Window window);

// Whether a window manager runs on the display's screen (one that names itself on the root
// window, as EWMH asks).
bool X11WindowManagerRuns(Display* display);

// The window's place on the screen, from the server itself; false when the window is gone.
bool X11PlaceOf(Display* display, Window window, Area& place);

}  // namespace desktop_device
