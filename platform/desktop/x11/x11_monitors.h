// The monitor the toy takes on X11: the RandR monitor the user is on, and the one it is on after
// the monitors or the window changed.
//
// One X screen may span several monitors (RandR's monitors: one per output, or one wide output
// split in two); the window manager puts a full-screen window
// on the monitor the window lies on. The device chooses the monitor itself before the window is
// made: the one --monitor=N names, else the one with the pointer, else the primary one; the
// program's "desktop" is that monitor, its windows placed on it. On a Wayland compositor's
// Xwayland the pointer is not known (Xwayland learns of it only while it is over one of its own
// windows): there the window manager (the compositor, which knows where the user is) places the
// toy's first window, and the desktop is the monitor it put it on (x11_placement.h); until then
// it is the smallest monitor, so that a window of its size fits on any. While the toy runs, the
// monitor it is on may get another size or go, or the window may be moved onto another one
// (x11_screen_size.h follows that); the desktop is then the monitor it is on now.
#pragma once

#include <vector>

#include "window_system.h"

struct _XDisplay;  // Xlib's Display

namespace desktop_device {

struct MonitorArea {
  int x, y, width, height;
  bool primary;
  unsigned long name = 0;  // RandR's name of the monitor, an atom; 0 when unknown
};

// Which of the monitors to take (an index into them; 0 when there are none): monitor `requested`
// when it is one of them (1 the first; 0 for none asked), else the one holding the pointer (when
// known), else the primary one, else the first.
int ChooseMonitor(const std::vector<MonitorArea>& monitors, int requested, bool pointerKnown,
                  int pointerX, int pointerY);

// Where the pointer is not known: the smallest monitor (of two alike, the primary one, else the
// first); 0 when there are none.
int SmallestMonitor(const std::vector<MonitorArea>& monitors);

// The monitor a full-screen window belongs to once the monitors or the window changed (an index
// into them; -1 when there are none). After a change of the monitors, the one named `name` (the
// toy's until then) while it is still listed. After the window moved, or when that one is gone,
// the one the window overlaps most (of two alike, the named one: a window manager may hold a
// full-screen window over all of one output's monitors), else the named one, else the primary
// one, else the first.
int FollowedMonitor(const std::vector<MonitorArea>& monitors, unsigned long name,
                    const Area& window, bool moved);

// The monitors the X server lists (RandR 1.5), those of a positive size, in its order; none
// without RandR 1.5.
std::vector<MonitorArea> X11Monitors(_XDisplay* display);
// Whether the X server is Xwayland (its extension, or the names it gives its monitors).
bool IsXwayland(_XDisplay* display, const std::vector<MonitorArea>& monitors);

// The chosen monitor of the X server, in the screen's coordinates; false when it cannot be asked
// (no RandR 1.5): the caller takes the whole screen then. Asked once per connection
// (ForgetX11Monitor ends it), so every window of a run goes to the same monitor.
bool X11DesktopArea(_XDisplay* display, Area& area);
void ForgetX11Monitor();
// Whether the monitor is for the window manager to choose (Xwayland, several monitors, no
// --monitor=N), by placing the toy's first window, until X11MoveDesktop says where it went.
bool X11MonitorLeftToWindowManager();
// The toy is on this monitor from now on; the name of the one it is on (0 when unknown).
void X11MoveDesktop(const MonitorArea& monitor);
unsigned long X11DesktopName();

}  // namespace desktop_device
