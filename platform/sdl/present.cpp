// Putting the picture on the window: the presenter (picture/presenter.h) diffs each frame against
// the picture shown and converts only what changed into the memory the window's picture lives in
// (window_surface.cpp), which is then sent to the display server. The window surface is plain
// memory sent with no GL context, and nothing waits for the display's refresh.
#include <SDL.h>

#include "device_settings.h"
#include "sdl_state.h"
#include "x11_present.h"

namespace sdl_device {
namespace {

// The presented window's picture memory, for the presenter.
class WindowOutput final : public picture::Output {
 public:
  explicit WindowOutput(SDL_Window* window) : window_(window) {}

  bool Memory(picture::PixelMemory& memory, bool& fresh) override {
    auto& s = State();
    SDL_Surface* surface = window_ != nullptr ? WindowSurface(window_) : nullptr;
    if (surface == nullptr) return false;
    fresh = surface != s.surface;
    s.surface = surface;
    memory = picture::PixelMemory{static_cast<std::uint8_t*>(surface->pixels),
                                  surface->pitch,
                                  surface->w,
                                  surface->h,
                                  surface->format->BytesPerPixel,
                                  SurfaceChannels(surface)};
    return true;
  }

  void Send(const picture::Rect* rects, int count) override {
    if (count == 0) SendWindowSurface(window_, nullptr, 0);
    for (int i = 0; i < count; ++i) {
      const SDL_Rect rect{rects[i].x, rects[i].y, rects[i].w, rects[i].h};
      SendWindowSurface(window_, &rect, 1);
    }
  }

 private:
  SDL_Window* window_;
};

picture::Presenter& ScaledPresenter() {
  const platform::DeviceSettings& settings = platform::CurrentDeviceSettings();
  picture::Presenter& presenter = State().presenter;
  presenter.ScaleAs(settings.scaling, settings.factor);
  return presenter;
}

}  // namespace

void ForgetSurface() {
  auto& s = State();
  X11Release();
  s.surface = nullptr;
  s.presenter.ForgetMemory();
}

void RedrawAll() {
  SDL_Window* window = PresentedWindow();
  if (window == nullptr) return;
  WindowOutput output(window);
  ScaledPresenter().RedrawAll(output);
}

// Puts the frame on the window: what changed since the last frame, or everything when needed.
void Show(const platform::Frame& frame) {
  const picture::ShownPicture& shown = State().presenter.Shown();
  if (frame.pixels != nullptr && (frame.width != shown.Width() || frame.height != shown.Height()))
    ForgetSurface();
  WindowOutput output(PresentedWindow());
  ScaledPresenter().Show(frame, output);
}

}  // namespace sdl_device
