// The toy's own icon (packaging/icons/spray.png, built into the program) on a window.
#pragma once

#include <cstdint>

#include "window_system.h"

namespace desktop_device {

// Starts reading the icon, on a thread of its own, if that has not started yet.
void StartReadingToyIcon();

// Sets the icon the window manager shows for the window; a picture that cannot be read leaves
// the desktop's own.
void SetToyIcon(WindowSystem& system, std::uintptr_t window);

}  // namespace desktop_device
