// The device on Wayland: the picture in shared-memory buffers on the window's own surface
// (wayland_present.h), never SDL's window surface, which SDL backs with a GL renderer there. Full
// screen is SDL's own; a compositor keeps a full-screen window over its output itself.
#include "wayland_present.h"
#include "window_system.h"

namespace sdl_device {
namespace {

class WaylandWindowSystem final : public WindowSystem {
 public:
  ~WaylandWindowSystem() override { EndWaylandPresent(); }

  SDL_Surface* PictureMemory(SDL_Window* window, picture::ChannelMasks& channels,
                             std::string& why) override {
    SDL_Surface* own = WaylandSurface(window);
    if (own == nullptr) {
      why = std::string("the Wayland window has no shared-memory buffer: ") + SDL_GetError();
      return nullptr;
    }
    const SDL_PixelFormat* f = own->format;
    channels = picture::ChannelMasks{f->Rmask, f->Gmask, f->Bmask};
    return own;
  }

  void Send(SDL_Window* window, const SDL_Rect* rects, int count) override {
    SendWaylandSurface(window, rects, count);
  }

  void ForgetWindow(SDL_Window* window) override { ForgetWaylandWindow(window); }
};

}  // namespace

std::unique_ptr<WindowSystem> MakeWaylandWindowSystem() {
  return std::make_unique<WaylandWindowSystem>();
}

}  // namespace sdl_device
