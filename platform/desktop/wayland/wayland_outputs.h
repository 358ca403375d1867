// The compositor's outputs as the device lays the picture out for them: each one's mode, logical
// size and scale, and which of them the window is on, followed while the program runs.
//
// SDL 2.26 reads an output's scale once (a later change of a fractional scale reaches it as the
// whole scale the compositor rounds it up to) and tells no window which output it is on, so the
// device follows the outputs itself: an output's scale changed, the window moved to another one,
// outputs added and removed.
#pragma once

#include <wayland-client.h>

#include "device_pixels.h"

namespace desktop_device {

// Starts following the outputs of this display, their events on `queue`, which its owner
// dispatches; `shm` gives the probe below its pixel.
void WatchWaylandOutputs(wl_display* display, wl_event_queue* queue, wl_shm* shm);

// From now on follows which outputs `surface` (SDL's surface of the window) is on: through its
// own events where HearSdlSurface took its listener, else through a probe of its own, a
// transparent one-pixel sub-surface in its corner, which takes no input. Null stops following
// (before SDL destroys the surface).
void FollowWaylandSurface(wl_surface* surface);

// For the listener SDL adds to one of its surfaces (`sdlListener`, a wl_surface_listener): the
// listener to add instead, which hands every event on to SDL's and notes the outputs the surface
// enters and leaves.
const void* HearSdlSurface(wl_surface* surface, const void* sdlListener);

// The output the followed surface is on (the one with the most device pixels per logical pixel
// when it is on several); before it is on one, the only output, else one as large as the window;
// false when none is known.
bool WaylandSurfaceOutput(int windowWidth, int windowHeight, picture::OutputPixels& output);

// Drops every object of this file, before the display connection closes.
void EndWaylandOutputs();

}  // namespace desktop_device
