// The Win32 device: the real screen and keyboard of a Windows desktop.
//
// What it is for: spray.exe, the toy a person runs on Windows. Windows are windows of the
// device's own class, taking the screen is a borderless window over the whole monitor with the
// picture enlarged in whole-number steps (or as the start-up options say:
// core/device_settings.h), frames go into a DIB section through the picture module's presenter
// (picture/presenter.h), keys come from Windows' asynchronous key state and close requests from
// the window procedure. Alt+Enter shows the picture in a window with a title bar and back; F12
// saves it with its recording into the user's Pictures folder (win32_save.cpp).
//
// This half keeps the core's device table and the picture, and sees only the project's own
// platform names; everything that talks to Windows is in the win32_*.cpp files that see
// Windows' own headers, behind win32_system.h.
//
// What it deliberately does not do: keep any window-system or DirectDraw rule (the core does),
// change the display's mode, or wait for the display's refresh.
//
// How it is tested: cross-built with mingw-w64 and run under Wine in Xvfb (tests/windows), the
// picture on the screen compared with the headless device's for the same keys.
#include <cstdio>

#include "device.h"
#include "device_settings.h"
#include "presenter.h"
#include "win/messages.h"
#include "win32_save.h"
#include "win32_system.h"

namespace win32_device {
namespace {

picture::Presenter& ThePresenter() {
  static picture::Presenter presenter;
  const platform::DeviceSettings& settings = platform::CurrentDeviceSettings();
  presenter.ScaleAs(settings.scaling, settings.factor);
  return presenter;
}

// The presented window's DIB, for the presenter.
class DibOutput final : public picture::Output {
 public:
  bool Memory(picture::PixelMemory& memory, bool& fresh) override {
    DibMemory dib;
    if (!PictureMemory(dib)) return false;
    fresh = dib.fresh;
    constexpr picture::ChannelMasks kBlueLowest{0x00FF0000, 0x0000FF00, 0x000000FF};
    memory = picture::PixelMemory{dib.pixels, dib.pitch, dib.width, dib.height, 4, kBlueLowest};
    return true;
  }

  void Send(const picture::Rect* rects, int count) override {
    if (count == 0) SendToWindow(nullptr, 0);
    for (int i = 0; i < count; ++i) {
      const Area area{rects[i].x, rects[i].y, rects[i].w, rects[i].h};
      SendToWindow(&area, 1);
    }
  }
};

void RedrawAll() {
  if (!ScreenTaken()) return;
  DibOutput output;
  ThePresenter().RedrawAll(output);
}

void DesktopSize(int& width, int& height) {
  const Area desktop = DesktopArea();
  width = desktop.width;
  height = desktop.height;
}

bool OpenDeviceWindow(const platform::WindowDescription& d, std::string& why) {
  return OpenWindow(d.id, d.title, (d.style & WS_POPUP) != 0, (d.exStyle & WS_EX_TOPMOST) != 0,
                    (d.style & WS_VISIBLE) != 0, Area{d.x, d.y, d.width, d.height}, why);
}

bool TakeDeviceScreen(std::uintptr_t windowId, int width, int height, int bitsPerPixel,
                      std::string& why) {
  if (width <= 0 || height <= 0 || bitsPerPixel != 8) {
    why = "only a palette picture of 8 bits per pixel can be shown";
    return false;
  }
  if (!TakeScreen(windowId, width, height, why)) return false;
  ThePresenter().Start(width, height);
  RedrawAll();
  return true;
}

void Show(const platform::Frame& frame) {
  if (!ScreenTaken()) return;
  const picture::ShownPicture& shown = ThePresenter().Shown();
  if (frame.pixels != nullptr && (frame.width != shown.Width() || frame.height != shown.Height()))
    DropPictureMemory();
  DibOutput output;
  ThePresenter().Show(frame, output);
}

bool NextEvent(platform::DesktopEvent& event, std::uintptr_t& windowId) {
  Happening happening;
  while (NextHappening(happening, windowId)) {
    switch (happening) {
      case Happening::kCloseRequested:
        event = platform::DesktopEvent::kCloseRequested;
        return true;
      case Happening::kExposed:
        event = platform::DesktopEvent::kExposed;
        return true;
      case Happening::kSavePicture:
        SavePicture(ThePresenter().Shown());
        break;
      case Happening::kResized:
        RedrawAll();
        break;
    }
  }
  return false;
}

}  // namespace
}  // namespace win32_device

platform::Device& platform::CurrentDevice() {
  namespace win32 = win32_device;
  static platform::Device device{
      .DesktopSize = win32::DesktopSize,
      .OpenWindow = win32::OpenDeviceWindow,
      .CloseWindow = win32::CloseWindow,
      .SetPointerVisible = win32::SetPointerVisible,
      .IsKeyDown = win32::IsKeyDown,
      .Pause = [](DWORD milliseconds) { win32::Pause(milliseconds); },
      .TakeScreen = win32::TakeDeviceScreen,
      .ReleaseScreen = win32::ReleaseScreen,
      .Show = win32::Show,
      .NextEvent = win32::NextEvent,
  };
  return device;
}
