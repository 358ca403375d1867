// The toy's own icon (packaging/icons/spray.png, built into the program) on a window.
#pragma once

#include <SDL.h>

namespace sdl_device {

// Sets the icon the window manager shows for the window; a picture that cannot be read leaves
// the desktop's own.
void SetToyIcon(SDL_Window* window);

}  // namespace sdl_device
