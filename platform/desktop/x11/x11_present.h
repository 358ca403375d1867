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

// Makes the shared memory of the image for a window of width x height pixels in this visual and
// depth ahead of its first frame, while the window is being made and shown: its pages written
// on a thread (x11_shared_memory.h) and read once by the server, which maps them as it reads.
void X11PrepareImage(Display* display, Visual* visual, int depth, int width, int height);

// Sends these rectangles of the image to the window (count 0: all of it); false when there is
// no image.
bool X11Send(const picture::Rect* rects, int count);

// Whether all of the image was put on the window in a request the server had not yet processed
// when it sent an event of this serial: an exposure the event tells of is painted over already.
bool X11PaintedAfter(Window window, unsigned long serial);

// Frees the image (before the window is destroyed or the display closed).
void X11Release();

}  // namespace desktop_device
