// SDL's own ways for a window's picture and full screen, for any video driver without a room of
// its own, and the choice of the window system by the driver in use.
//
// SDL's window surface is plain memory that the X11, offscreen and dummy drivers send
// themselves, with no GL context (see MakeWindowSystem); only a true-colour one can show the
// picture.
#include "window_system.h"

#include <SDL_syswm.h>

#include <cstring>

namespace sdl_device {
namespace {

bool IsTrueColour(const SDL_Surface* surface) {
  return !SDL_ISPIXELFORMAT_INDEXED(surface->format->format) && surface->format->BytesPerPixel >= 2;
}

}  // namespace

SDL_Surface* WindowSystem::PictureMemory(SDL_Window* window, picture::ChannelMasks& channels,
                                         std::string& why) {
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  if (surface != nullptr && IsTrueColour(surface)) {
    const SDL_PixelFormat* f = surface->format;
    channels = picture::ChannelMasks{f->Rmask, f->Gmask, f->Bmask, f->Amask};  // alpha opaque
    return surface;
  }
  why = surface != nullptr ? "the screen's pixel format has no true colour"
                           : std::string("SDL gives the window no surface: ") + SDL_GetError();
  return nullptr;
}

void WindowSystem::Send(SDL_Window* window, const SDL_Rect* rects, int count) {
  if (count > 0)
    SDL_UpdateWindowSurfaceRects(window, rects, count);
  else
    SDL_UpdateWindowSurface(window);
}

bool WindowSystem::DesktopArea(SDL_Rect& area) {
  return SDL_GetDisplayBounds(0, &area) == 0;
}

void WindowSystem::FullScreenFromTheStart(SDL_Window* window) {
  SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
}

bool WindowSystem::IsFullScreen(SDL_Window* window) {
  return (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0;
}

bool WindowSystem::SetFullScreen(SDL_Window* window, bool on, std::string& why) {
  if (SDL_SetWindowFullscreen(window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) return true;
  why = SDL_GetError();
  return false;
}

std::unique_ptr<WindowSystem> MakeWindowSystem() {
  const char* driver = SDL_GetCurrentVideoDriver();
  const auto is = [driver](const char* name) {
    return driver != nullptr && std::strcmp(driver, name) == 0;
  };
  if (is("wayland")) return MakeWaylandWindowSystem();
  // Drivers whose window surface is plain memory sent by the driver itself (shared-memory X
  // images on X11): no GL context behind it, for an 8 x 8 box per frame many times faster and
  // much smaller. Elsewhere SDL backs the window surface with a renderer, which it may choose.
  if (is("x11") || is("offscreen") || is("dummy"))
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (is("x11")) return MakeX11WindowSystem();
  return std::make_unique<WindowSystem>();
}

}  // namespace sdl_device
