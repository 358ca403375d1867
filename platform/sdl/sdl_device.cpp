// The SDL2 device: the real screen and keyboard of a Linux desktop (X11 or Wayland).
//
// What it is for: the spray program a person runs. Windows are SDL windows, taking the screen is
// desktop full screen with the picture enlarged in whole-number steps (or as the start-up
// options say: core/device_settings.h), frames go to the window's surface, keys come from SDL's
// keyboard state and the desktop's close requests from its events. The device's services live in
// one file each (video, present with picture_layout and sharp_fit, keyboard, events, window_mode
// for Alt+Enter, window_icon, save_picture with picture_file and indexed_png for F12) around one
// private struct of SDL state (sdl_state.h).
//
// What it deliberately does not do: keep any window-system or DirectDraw rule (the core does),
// change the monitor's mode, or wait for the display's refresh.
//
// How it is tested: tests/e2e runs it in Xvfb, through a probe that drives the device directly and
// through the real program, with keys from xdotool and screenshots from xwd.
#include <sys/prctl.h>

#include <chrono>
#include <thread>

#include "sdl_state.h"

namespace sdl_device {

SdlState& State() {
  static SdlState state;
  return state;
}

namespace {

class SdlDevice final : public platform::Device {
 public:
  int DesktopWidth() override {
    int width, height;
    DesktopSize(width, height);
    return width;
  }
  int DesktopHeight() override {
    int width, height;
    DesktopSize(width, height);
    return height;
  }
  bool OpenWindow(const platform::WindowDescription& description, std::string& why) override {
    return sdl_device::OpenWindow(description, why);
  }
  void CloseWindow(std::uintptr_t id) override { sdl_device::CloseWindow(id); }
  void SetPointerVisible(bool visible) override { sdl_device::SetPointerVisible(visible); }
  bool IsKeyDown(int virtualKey) override { return sdl_device::IsKeyDown(virtualKey); }
  void Pause(DWORD milliseconds) override {
    // The kernel may wake a sleeper up to its timer slack late (50 µs by default), on every frame's
    // pause; the program's pace is its pauses, so it asks to be woken on time.
    static const bool onTime = prctl(PR_SET_TIMERSLACK, 1UL) == 0;
    (void)onTime;
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
  }
  bool TakeScreen(std::uintptr_t windowId, int width, int height, int bitsPerPixel,
                  std::string& why) override {
    return sdl_device::TakeScreen(windowId, width, height, bitsPerPixel, why);
  }
  void ReleaseScreen() override { sdl_device::ReleaseScreen(); }
  void Show(const platform::Frame& frame) override { sdl_device::Show(frame); }

 protected:
  bool NextEvent(platform::DesktopEvent& event, std::uintptr_t& windowId) override {
    return sdl_device::NextEvent(event, windowId);
  }
};

}  // namespace
}  // namespace sdl_device

platform::Device& platform::CurrentDevice() {
  static sdl_device::SdlDevice device;
  return device;
}
