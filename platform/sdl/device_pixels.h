// The buffer a Wayland window is drawn in, in the output's device pixels, for the output's scale.
//
// A compositor lays windows out in logical pixels and shows them on outputs scaled by a whole or
// a fractional factor. A buffer in logical pixels would be enlarged by the compositor, and at a
// fractional scale (1.5) neighbouring picture pixels would become 1 and 2 device pixels wide.
// The buffer is therefore made in device pixels: at a whole scale it is the logical size times
// the scale, given to the compositor as the buffer scale; at a fractional scale it is the logical
// size times the scale, rounded, shown through a viewport whose destination is the logical size
// (buffer scale 1). The picture is then laid out on that buffer (picture_layout.h), so every
// picture pixel is a uniform block of device pixels. Plain arithmetic, no Wayland.
#pragma once

namespace sdl_device {

// A scale in 120ths, as the fractional-scale protocol gives it: 120 is 1, 180 is 1.5.
constexpr int kScaleUnit = 120;

struct DeviceBuffer {
  int width = 0, height = 0;  // in device pixels; 0 when the window has no size
  int bufferScale = 1;        // for wl_surface_set_buffer_scale
  bool viewport = false;      // shown through a viewport of the logical size
};

// The buffer for a window of logicalWidth x logicalHeight at the scale scale120 (in 120ths; 0 or
// less counts as 1).
DeviceBuffer DeviceBufferFor(int logicalWidth, int logicalHeight, int scale120);

}  // namespace sdl_device
