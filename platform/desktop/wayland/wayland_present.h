// Showing the picture on a Wayland window: shared-memory buffers attached to the window's
// wl_surface.
#pragma once

#include <wayland-client.h>

#include <string>

#include "picture_layout.h"
#include "pixel_memory.h"

struct xdg_surface;

namespace desktop_device {

// Binds the display's shared memory, subsurfaces, viewporter and fractional scales and starts
// following its outputs (wayland_outputs.h), on a queue of this file's own; false with the reason.
bool StartWaylandPresent(wl_display* display, std::string& why);

// The window whose surface the picture goes on from now on (its xdg surface for the geometry of
// a full-screen window shown smaller than its size); the buffers of another are dropped.
void PresentOnWaylandSurface(wl_surface* surface, xdg_surface* shell);

// The picture the window shows and its enlargement, as the presenter lays it out: the buffers
// hold only the part of the window it covers.
void SetWaylandPictureShape(const picture::PictureShape& shape);

// The window's surface was unmapped (hidden): its next frame gives it what it shows again.
void WaylandSurfaceUnmapped();

// Memory of a buffer the compositor does not hold, for a window of width x height logical pixels
// in device pixels, with every pixel as last sent; returns what identifies the buffers (another
// value: new buffers, all of whose pixels are unknown). Null with the reason when none can be
// had now. The memory holds the part of the window the picture covers where the picture has a
// surface of its own (PixelMemory::held), else all of it. A full-screen window is shown no larger
// than the output it is on.
const void* WaylandBuffer(int width, int height, bool fullScreen, picture::PixelMemory& memory,
                          std::string& why);

// Sends the buffer WaylandBuffer handed out, damaged in the rectangles (all of it when count is
// 0), and commits it.
void SendWaylandBuffer(const picture::Rect* rects, int count);

// Attaches the buffer last sent again, undamaged, to the surface's next commit (the picture as it
// is on the screen); nothing before the first frame.
void AttachLastWaylandBuffer();

// Drops the buffers and the viewport of the window's surface (before it is destroyed).
void ForgetWaylandSurface();

// Drops every Wayland object of this file, before the display connection closes.
void EndWaylandPresent();

}  // namespace desktop_device
