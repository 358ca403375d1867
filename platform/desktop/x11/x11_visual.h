// The visual the device's windows are made in.
#pragma once

#include <X11/Xlib.h>

#include "pixel_format.h"

namespace desktop_device {

struct WindowVisual {
  Visual* visual;
  int depth;
  bool isDefault;  // the screen's own, with its default colour map
};

// On Xwayland a 32-bit TrueColor visual (the picture fills its alpha: opaque); elsewhere, and
// where Xwayland offers none, the screen's default visual.
WindowVisual X11WindowVisual(Display* display);

// The pixel layout of a true-colour visual of this depth: its channels' masks, and in a 32-bit
// one (Xwayland's, above) the remaining bits as alpha, always opaque.
picture::ChannelMasks X11ChannelMasks(const Visual* visual, int depth);

}  // namespace desktop_device
