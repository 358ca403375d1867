// The SDL2 device: the real screen and keyboard of a Linux desktop (X11 or Wayland).
//
// What it is for: the spray program a person runs. Windows are SDL windows, taking the screen is
// desktop full screen with the picture enlarged in whole-number steps (or as the start-up
// options say: core/device_settings.h), frames go to the window's surface, keys come from SDL's
// keyboard state and the desktop's close requests from its events. The device's services live in
// one file each (video, present with picture_layout and sharp_fit, keyboard, events, window_mode
// for Alt+Enter, window_icon, save_picture with picture_file and png/ for F12, x11_full_screen,
// window_surface with pixel_format, x11_present and wayland_present (with device_pixels) for the
// memory frames are drawn into, x11_screen_size for a changed screen, wayland_keymap_guard for
// keyboards that arrive without a usable keymap, wayland_keymap_release for the keymaps SDL
// replaces) around one private struct of SDL state
// (sdl_state.h); this file wires them into the core's device table (device.h).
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
