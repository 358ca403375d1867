// The compositor's outputs as the device lays the picture out for them: each one's mode, logical
// size and scale, and which of them the window is on, followed while the program runs: an
// output's scale changed (a fractional one too), the window moved to another one, outputs added
// and removed.
#pragma once

#include <wayland-client.h>

#include "device_pixels.h"
#include "window_system.h"

namespace desktop_device {

// Starts following the outputs of this display, their events on `queue`, which its owner
// dispatches.
void WatchWaylandOutputs(wl_display* display, wl_event_queue* queue);

// From now on follows which outputs `surface` (the window's) is on, as its enter and leave events
// say (WaylandSurfaceEntered); null stops following.
void FollowWaylandSurface(wl_surface* surface);
void WaylandSurfaceEntered(wl_surface* surface, wl_output* output, bool entered);

// The output the followed surface is on (the one with the most device pixels per logical pixel
// when it is on several); before it is on one, the only output, else one as large as the window;
// false when none is known.
bool WaylandSurfaceOutput(int windowWidth, int windowHeight, picture::OutputPixels& output);

// The place and size of that output in the compositor's layout, in logical pixels.
bool WaylandSurfaceOutputArea(int windowWidth, int windowHeight, Area& area);

// The place and size of the smallest output; false when none is known.
bool WaylandSmallestOutput(Area& area);

// Drops every object of this file, before the display connection closes.
void EndWaylandOutputs();

}  // namespace desktop_device
