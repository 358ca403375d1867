// The desktop device: the real screen and keyboard of a Linux desktop (X11 or Wayland).
//
// What it is for: the spray program a person runs. Windows are the display server's own, taking
// the screen is desktop full screen with the picture enlarged in whole-number steps (or as the
// start-up options say: core/device_settings.h), frames go to the window's memory through the
// picture module's presenter (picture/), keys come from the window system's keyboard state and
// the desktop's close requests from its events. Each service is a file of its own around the
// device's state (desktop_state.h); what differs between X11 and Wayland lives in x11/ and
// wayland/, behind the one window system chosen for the display server (window_system.h). This
// file wires the services into the core's device table (device.h).
//
// What it deliberately does not do: keep any window-system or DirectDraw rule (the core does),
// change the monitor's mode, wait for the display's refresh, or wait for a window manager.
//
// How it is tested: tests/e2e runs it in Xvfb, through a probe that drives the device directly and
// through the real program, with keys from xdotool and screenshots from xwd; and in a headless
// sway, with keys from wtype and screenshots from grim.
#include <sys/prctl.h>

#include <chrono>
#include <thread>

#include "desktop_state.h"

namespace desktop_device {

DesktopState& State() {
  static DesktopState state;
  return state;
}

namespace {

// The kernel may wake a sleeper up to its timer slack late (50 µs by default), on every frame's
// pause; the program's pace is its pauses, so it asks to be woken on time.
void Pause(DWORD milliseconds) {
  static const bool onTime = prctl(PR_SET_TIMERSLACK, 1UL) == 0;
  (void)onTime;
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

}  // namespace
}  // namespace desktop_device

platform::Device& platform::CurrentDevice() {
  namespace d = desktop_device;
  static platform::Device device{
      .DesktopSize = d::DesktopSize,
      .OpenWindow = d::OpenWindow,
      .CloseWindow = d::CloseWindow,
      .SetPointerVisible = d::SetPointerVisible,
      .IsKeyDown = d::IsKeyDown,
      .Pause = d::Pause,
      .TakeScreen = d::TakeScreen,
      .ReleaseScreen = d::ReleaseScreen,
      .Show = d::Show,
      .NextEvent = d::NextEvent,
  };
  return device;
}
