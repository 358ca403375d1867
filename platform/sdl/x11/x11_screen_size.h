// Following the X screen and its monitors while the toy runs full screen: a monitor of another
// size, one added or removed, the screen's new size (RandR), the window moved onto another
// monitor.
#pragma once

#include <SDL.h>

struct _XDisplay;  // Xlib's Display

namespace sdl_device {

// Asks the X server for the screen's and the monitors' changes, as events the device reads
// (SDL's window system events). Nothing when the window is not on X11.
void X11WatchScreenSize(SDL_Window* window);

// For each window system event: after a change of the monitors, or of where the full-screen
// window lies, the window is put over the monitor it is on now, alone: by itself where no window
// manager runs, else asked of the window manager once the monitors changed. The program's desktop
// is that monitor from then on (x11_monitors.h). SDL then reports the window's new size, which
// gives it a new surface and the picture a new layout.
void X11FollowScreenSize(const SDL_SysWMmsg* message, SDL_Window* fullScreenWindow);

// Whether a window manager runs on the window's screen (one that names itself on the root
// window, as EWMH asks).
bool X11WindowManagerRuns(SDL_Window* window);

// The window's place on the screen, from the server itself (SDL's idea of it may be behind);
// false when the window is gone.
bool X11PlaceOf(_XDisplay* display, unsigned long window, SDL_Rect& place);  // an X Window

}  // namespace sdl_device
