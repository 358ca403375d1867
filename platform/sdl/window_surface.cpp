// The memory a window's picture is drawn into, and sending it: SDL's window surface, or the
// device's own X11 image (x11_present.cpp) where SDL gives no true-colour surface (a 30-bit
// screen, for which SDL has no pixel format), or on Wayland the window's own shared-memory buffers
// (wayland_present.cpp), chosen by the video driver in use. SDL's window surface is plain memory
// that the X11 driver sends itself, with no GL context (see video.cpp); on Wayland SDL would make
// it a GL renderer's texture, so it is never asked for there.
#include "sdl_state.h"
#include "wayland_present.h"
#include "x11_present.h"

namespace sdl_device {
namespace {

bool IsTrueColour(const SDL_Surface* surface) {
  return !SDL_ISPIXELFORMAT_INDEXED(surface->format->format) && surface->format->BytesPerPixel >= 2;
}

}  // namespace

SDL_Surface* WindowSurface(SDL_Window* window) {
  auto& s = State();
  if (PresentsOnWayland()) {
    SDL_Surface* own = WaylandSurface(window);
    if (own == nullptr)
      s.noSurface =
          std::string("the Wayland window has no shared-memory buffer: ") + SDL_GetError();
    return own;
  }
  if (!s.ownX11Present) {
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (surface != nullptr && IsTrueColour(surface)) return surface;
    s.noSurface = surface != nullptr
                      ? "the screen's pixel format has no true colour"
                      : std::string("SDL gives the window no surface: ") + SDL_GetError();
  }
  std::string why;
  SDL_Surface* own = X11Surface(window, s.ownX11Channels, why);
  s.ownX11Present = own != nullptr;
  if (own == nullptr && !why.empty()) s.noSurface = why;
  return own;
}

void SendWindowSurface(SDL_Window* window, const SDL_Rect* rects, int count) {
  if (PresentsOnWayland())
    SendWaylandSurface(window, rects, count);
  else if (State().ownX11Present)
    X11Send(rects, count);
  else if (count > 0)
    SDL_UpdateWindowSurfaceRects(window, rects, count);
  else
    SDL_UpdateWindowSurface(window);
}

picture::ChannelMasks SurfaceChannels(const SDL_Surface* surface) {
  auto& s = State();
  if (s.ownX11Present) return s.ownX11Channels;
  const SDL_PixelFormat* f = surface->format;
  return picture::ChannelMasks{f->Rmask, f->Gmask, f->Bmask};
}

bool CanPresent(SDL_Window* window, std::string& why) {
  ForgetSurface();
  if (WindowSurface(window) != nullptr) return true;
  why = State().noSurface;
  return false;
}

}  // namespace sdl_device
