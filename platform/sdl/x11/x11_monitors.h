// The monitor the toy takes on X11: the RandR monitor the user is on.
//
// One X screen may span several monitors (RandR's monitors: one per output, or one wide output
// split in two); SDL 2.26 sees its outputs only, and the window manager puts a full-screen window
// on the monitor the window lies on. The device chooses the monitor itself before the window is
// made: the one --monitor=N names, else the one with the pointer, else the primary one; the
// program's "desktop" is that monitor, its windows placed on it.
#pragma once

#include <SDL.h>

#include <vector>

namespace sdl_device {

struct MonitorArea {
  int x, y, width, height;
  bool primary;
};

// Which of the monitors to take (an index into them; 0 when there are none): monitor `requested`
// when it is one of them (1 the first; 0 for none asked), else the one holding the pointer (when
// known), else the primary one, else the first.
int ChooseMonitor(const std::vector<MonitorArea>& monitors, int requested, bool pointerKnown,
                  int pointerX, int pointerY);

// The chosen monitor of the X server named by DISPLAY, in the screen's coordinates; false when
// it cannot be asked (no X11, no RandR 1.5): the caller keeps SDL's display then. Asked once per
// start of video (ForgetX11Monitor ends it), so every window of a run goes to the same monitor.
bool X11DesktopArea(SDL_Rect& area);
void ForgetX11Monitor();

}  // namespace sdl_device
