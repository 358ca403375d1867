// The device's own X11 present path, for X screens whose pixel format SDL's window surface
// refuses (30 bits per pixel, 10 per channel).
#pragma once

#include <SDL.h>

#include <string>

#include "pixel_format.h"

namespace sdl_device {

// The window's picture memory: an SDL surface over an X image in the window's own pixel format,
// of the window's size in pixels, made again when that size changes. Fills `masks` with the
// visual's channels. Null when the window is not on X11 (`why` left as it is), or with the
// reason in `why` when its visual is no true-colour one of 2, 3 or 4 bytes per pixel (an 8-bit
// screen, say) or the image cannot be made.
SDL_Surface* X11Surface(SDL_Window* window, picture::ChannelMasks& masks, std::string& why);

// Sends these rectangles of the surface to the window (count 0: all of it); false when there is
// no surface.
bool X11Send(const SDL_Rect* rects, int count);

// Frees the surface and the X image (before the window is destroyed or the display closed).
void X11Release();

}  // namespace sdl_device
