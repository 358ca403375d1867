// The visual of the device's windows on X11 (x11_visual.h).
//
// What it is for: a Wayland compositor's Xwayland hands each window to the compositor as a
// buffer of the window's depth. mutter 43 keeps a copy of each frame of a depth-24 window
// (XRGB8888 to it) and never gives it back: its memory grew by about a window a frame while the
// toy sprayed, until it was killed or too slow to answer a screenshot. A 32-bit window with
// opaque alpha (ARGB8888) keeps it flat, so on Xwayland the windows are made in such a visual;
// the picture's pixel values then carry a full alpha (x11_present.cpp).
//
// What it deliberately does not do: change the visual on any other X server, where depth-24
// windows cost nothing and a window manager without a compositor draws 32-bit ones as it does
// any other.
#include "x11_visual.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdint>

#include "x11_monitors.h"

namespace desktop_device {

WindowVisual X11WindowVisual(Display* display) {
  const int screen = DefaultScreen(display);
  XVisualInfo visual{};
  if (IsXwayland(display, X11Monitors(display)) &&
      XMatchVisualInfo(display, screen, 32, TrueColor, &visual) != 0)
    return WindowVisual{visual.visual, visual.depth, false};
  return WindowVisual{DefaultVisual(display, screen), DefaultDepth(display, screen), true};
}

picture::ChannelMasks X11ChannelMasks(const Visual* visual, int depth) {
  const auto red = static_cast<std::uint32_t>(visual->red_mask),
             green = static_cast<std::uint32_t>(visual->green_mask),
             blue = static_cast<std::uint32_t>(visual->blue_mask);
  return picture::ChannelMasks{red, green, blue, depth == 32 ? ~(red | green | blue) : 0};
}

}  // namespace desktop_device
