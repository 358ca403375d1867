// The memory a window's picture is drawn into, and sending it: SDL's window surface, or on
// Wayland the window's own shared-memory buffers (wayland_present.cpp), chosen by the video driver
// in use. SDL's window surface is plain memory that the X11 driver sends itself; on Wayland SDL
// would make it a GL renderer's texture, so it is never asked for there.
#include "sdl_state.h"
#include "wayland_present.h"

namespace sdl_device {

SDL_Surface* WindowSurface(SDL_Window* window) {
  return PresentsOnWayland() ? WaylandSurface(window) : SDL_GetWindowSurface(window);
}

void SendWindowSurface(SDL_Window* window, const SDL_Rect* rects, int count) {
  if (PresentsOnWayland())
    SendWaylandSurface(window, rects, count);
  else if (count > 0)
    SDL_UpdateWindowSurfaceRects(window, rects, count);
  else
    SDL_UpdateWindowSurface(window);
}

}  // namespace sdl_device
