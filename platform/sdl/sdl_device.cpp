// The SDL2 device: the real screen and keyboard of a Linux desktop (X11 or Wayland).
//
// What it is for: the spray program a person runs. Windows are SDL windows, taking the screen is
// desktop full screen with the picture enlarged in whole-number steps (or as the start-up
// options say: core/device_settings.h), frames go to the window's memory through the picture
// module's presenter (picture/), keys come from SDL's keyboard state and the desktop's close
// requests from its events. Each service is a file of its own around the device's state
// (sdl_state.h); what differs between X11 and Wayland lives in x11/ and wayland/, behind the one
// window system chosen for SDL's driver (window_system.h). This file wires the services into the
// core's device table (device.h).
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

#include "sdl_state.h"

namespace sdl_device {

SdlState& State() {
  static SdlState state;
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
}  // namespace sdl_device

platform::Device& platform::CurrentDevice() {
  namespace sdl = sdl_device;
  static platform::Device device{
      .DesktopSize = sdl::DesktopSize,
      .OpenWindow = sdl::OpenWindow,
      .CloseWindow = sdl::CloseWindow,
      .SetPointerVisible = sdl::SetPointerVisible,
      .IsKeyDown = sdl::IsKeyDown,
      .Pause = sdl::Pause,
      .TakeScreen = sdl::TakeScreen,
      .ReleaseScreen = sdl::ReleaseScreen,
      .Show = sdl::Show,
      .NextEvent = sdl::NextEvent,
  };
  return device;
}
