// The picture on an X11 window: an X image in the window's own pixel format, put on the window
// with XShmPutImage (or XPutImage).
#pragma once

#include <X11/Xlib.h>

#include <string>

#include "pixel_memory.h"

namespace desktop_device {

// The window's picture memory: an X image in the window's visual of width x height pixels, made
// again when the window or its size changes; returns what identifies it (the same while it is
// the same memory). Null with the reason in `why` when the visual is no true-colour one of 2, 3
// or 4 bytes per pixel (an 8-bit screen, say) or the image cannot be made.
const void* X11Image(Display* display, Window window, int width, int height,
                     picture::PixelMemory& memory, std::string& why);

// Sends these rectangles of the image to the window (count 0: all of it); false when there is
// no image.
bool X11Send(const picture::Rect* rects, int count);

// Frees the image (before the window is destroyed or the display closed).
void X11Release();

}  // namespace desktop_device
