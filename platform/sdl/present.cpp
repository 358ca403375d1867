// Putting the picture on the window: the presenter (picture/presenter.h) diffs each frame against
// the picture shown and converts only what changed into the memory the window's picture lives in,
// which the window system (window_system.h) gives and sends to the display server. Nothing waits
// for the display's refresh.
#include <SDL.h>

#include "device_settings.h"
#include "sdl_state.h"

namespace sdl_device {
namespace {

// The presented window's picture memory, for the presenter.
class WindowOutput final : public picture::Output {
 public:
  explicit WindowOutput(SDL_Window* window) : window_(window) {}

  bool Memory(picture::PixelMemory& memory, bool& fresh) override {
    auto& s = State();
    if (window_ == nullptr || s.system == nullptr) return false;
    picture::ChannelMasks channels{0, 0, 0};
    std::string why;
    SDL_Surface* surface = s.system->PictureMemory(window_, channels, why);
    if (surface == nullptr) return false;
    fresh = surface != s.drawnInto;
    s.drawnInto = surface;
    memory = picture::PixelMemory{static_cast<std::uint8_t*>(surface->pixels),
                                  surface->pitch,
                                  surface->w,
                                  surface->h,
                                  surface->format->BytesPerPixel,
                                  channels};
    return true;
  }

  void Send(const picture::Rect* rects, int count) override {
    WindowSystem& system = *State().system;
    if (count == 0) system.Send(window_, nullptr, 0);
    for (int i = 0; i < count; ++i) {
      const SDL_Rect rect{rects[i].x, rects[i].y, rects[i].w, rects[i].h};
      system.Send(window_, &rect, 1);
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

void DropPictureMemory() {
  auto& s = State();
  if (s.system != nullptr) s.system->DropPictureMemory();
  s.drawnInto = nullptr;
  s.presenter.ForgetMemory();
}

bool MakePictureMemory(SDL_Window* window, std::string& why) {
  DropPictureMemory();
  picture::ChannelMasks channels{0, 0, 0};
  return State().system->PictureMemory(window, channels, why) != nullptr;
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
    DropPictureMemory();
  WindowOutput output(PresentedWindow());
  ScaledPresenter().Show(frame, output);
}

}  // namespace sdl_device
