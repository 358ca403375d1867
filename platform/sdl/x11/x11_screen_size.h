// Following a change of the X screen's size (RandR) when no window manager does it.
#pragma once

#include <SDL.h>

namespace sdl_device {

// Asks the X server for the screen's size changes, as events the device reads (SDL's window
// system events). Nothing when the window is not on X11.
void X11WatchScreenSize(SDL_Window* window);

// For each window system event: after a size change of the screen, a full-screen window that no
// window manager looks after is put over its monitor again, at the monitor's new size. SDL then
// reports the window's new size, which gives it a new surface and the picture a new layout.
void X11FollowScreenSize(const SDL_SysWMmsg* message, SDL_Window* fullScreenWindow);

// Whether a window manager runs on the window's screen (one that names itself on the root
// window, as EWMH asks).
bool X11WindowManagerRuns(SDL_Window* window);

}  // namespace sdl_device
