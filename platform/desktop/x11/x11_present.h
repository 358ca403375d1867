// The picture on an X11 window: an X image in the window's own pixel format, put on the window
// with XShmPutImage (or XPutImage).
#pragma once

#include <X11/Xlib.h>

#include <string>

#include "picture_layout.h"
#include "pixel_memory.h"

namespace desktop_device {

// The part of a window of width x height that its image holds: where the picture of `shape` goes
// (picture_layout.h); a single pixel at the corner while there is no picture. The rest of the
// window is its black background, which the server paints.
picture::Rect X11HeldPart(const picture::PictureShape& shape, int width, int height);

// The window's picture memory: an X image in the window's visual of the part of a window of
// width x height pixels that the picture of `shape` covers (PixelMemory::held), made again when
// the window, its size or that part changes; returns what identifies it (the same while it is
// the same memory). Null with the reason in `why` when the visual is no true-colour one of 2, 3
// or 4 bytes per pixel (an 8-bit screen, say) or the image cannot be made.
const void* X11Image(Display* display, Window window, int width, int height,
                     const picture::PictureShape& shape, picture::PixelMemory& memory,
                     std::string& why);

// Makes the shared memory of an image of width x height pixels in this visual and depth ahead of
// its first frame, while the window is being made and shown: its pages written on a thread
// (x11_shared_memory.h) and read once by the server, which maps them as it reads.
void X11PrepareImage(Display* display, Visual* visual, int depth, int width, int height);

// Sends these rectangles of the window (count 0: all the image holds) from the image to the
// window, as far as the image holds them; false when there is no image.
bool X11Send(const picture::Rect* rects, int count);

// Whether the image of this window holds any of the rectangle x, y, w, h of it (true when the
// window has no image yet): an exposure of the black background alone needs no picture.
bool X11HoldsAny(Window window, int x, int y, int w, int h);

// Whether all of the image was put on the window in a request the server had not yet processed
// when it sent an event of this serial: an exposure the event tells of is painted over already.
bool X11PaintedAfter(Window window, unsigned long serial);

// Frees the image (before the window is destroyed or the display closed).
void X11Release();

}  // namespace desktop_device
