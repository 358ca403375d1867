// The visual the device's windows are made in, chosen before the first window.
#pragma once

namespace sdl_device {

// On Xwayland, asks SDL to make every window in a 32-bit TrueColor visual (the picture fills
// its alpha: opaque); elsewhere, and where Xwayland offers none, leaves SDL's choice (the
// screen's default visual). Opens a connection of its own, closed before it returns.
void X11ChooseWindowVisual();

}  // namespace sdl_device
