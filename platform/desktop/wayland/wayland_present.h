// Showing the picture on a Wayland window without SDL's window surface: shared-memory buffers
// attached to the window's own wl_surface.
//
// SDL keeps the window (shell surface, keyboard, focus, full screen, decorations); this file only
// puts pixels on the wl_surface SDL made. SDL's window surface is never asked for on Wayland: SDL
// backs it with a GL renderer there, which converts and uploads the whole window every frame.
#pragma once

#include <SDL.h>

namespace desktop_device {

// A surface of the window's size in device pixels over a buffer the compositor does not hold,
// with every pixel as last sent; null when none can be had. The same SDL_Surface is handed out
// until the size changes, its pixels pointing at whichever buffer is free. A full-screen window
// is shown no larger than the output it is on.
SDL_Surface* WaylandSurface(SDL_Window* window, bool fullScreen);

// Sends the buffer WaylandSurface handed out, damaged in the rectangles (all of it when count is
// 0), and commits it.
void SendWaylandSurface(SDL_Window* window, const SDL_Rect* rects, int count);

// Attaches the buffer last sent again, undamaged, to the surface's next commit (the picture as it
// is on the screen); nothing before the first frame or for another window.
void AttachLastWaylandBuffer(SDL_Window* window);

// Drops the buffers of this window (before SDL destroys it); nothing when they are another's.
void ForgetWaylandWindow(SDL_Window* window);

// Drops every Wayland object of this file, before SDL closes the display connection.
void EndWaylandPresent();

}  // namespace desktop_device
