// Full screen on X11 by the desktop's own protocol, without waiting for the window manager.
#pragma once

#include <SDL.h>

#include <string>

namespace sdl_device {

// Whether the window's state (_NET_WM_STATE) holds full screen: as written before the window was
// first shown, or as the window manager keeps it since.
bool X11IsFullScreen(SDL_Window* window);

// Takes or leaves full screen: before the window is first shown, by writing its state; once it is
// shown, by asking the window manager, not waiting for the answer. False with the reason in `why`
// when the window is not on X11 or is gone.
bool X11SetFullScreen(SDL_Window* window, bool on, std::string& why);

}  // namespace sdl_device
