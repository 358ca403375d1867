// Putting the picture on the window: the presenter (picture/presenter.h) diffs each frame against
// the picture shown and converts only what changed into the memory the window's picture lives in,
// which the window system (window_system.h) gives and sends to the display server. Nothing waits
// for the display's refresh.
#include "desktop_state.h"
#include "device_settings.h"

namespace desktop_device {
namespace {

picture::Presenter& ScaledPresenter() {
  const platform::DeviceSettings& settings = platform::CurrentDeviceSettings();
  picture::Presenter& presenter = State().presenter;
  presenter.ScaleAs(settings.scaling, settings.factor);
  return presenter;
}

// The window's picture memory, for the picture as the presenter lays it out next.
const void* PictureMemoryOf(std::uintptr_t window, picture::PixelMemory& memory, std::string& why) {
  auto& s = State();
  s.system->SetPictureShape(ScaledPresenter().Shape());
  return s.system->PictureMemory(window, memory, why);
}

// The presented window's picture memory, for the presenter.
class WindowOutput final : public picture::Output {
 public:
  explicit WindowOutput(std::uintptr_t window) : window_(window) {}

  bool Memory(picture::PixelMemory& memory, bool& fresh) override {
    auto& s = State();
    if (window_ == 0 || s.system == nullptr) return false;
    std::string why;
    const void* made = PictureMemoryOf(window_, memory, why);
    if (made == nullptr) return false;
    fresh = made != s.drawnInto;
    s.drawnInto = made;
    return true;
  }

  void Send(const picture::Rect* rects, int count) override {
    State().system->Send(window_, rects, count);
  }

 private:
  std::uintptr_t window_;
};

}  // namespace

void DropPictureMemory() {
  auto& s = State();
  if (s.system != nullptr) s.system->DropPictureMemory();
  s.drawnInto = nullptr;
  s.presenter.ForgetMemory();
}

bool MakePictureMemory(std::uintptr_t window, std::string& why) {
  DropPictureMemory();
  picture::PixelMemory memory;
  return PictureMemoryOf(window, memory, why) != nullptr;
}

void RedrawAll() {
  const std::uintptr_t window = PresentedWindow();
  if (window == 0) return;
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

}  // namespace desktop_device
