// The buffer a Wayland window is drawn in, in the output's device pixels, for the output's scale.
//
// A compositor lays windows out in logical pixels and shows them on outputs scaled by a whole or
// a fractional factor. A buffer in logical pixels would be enlarged by the compositor, and at a
// fractional scale (1.5) neighbouring picture pixels would become 1 and 2 device pixels wide.
// The buffer is therefore SDL's window size in pixels, which SDL works out in device pixels: at a
// whole scale the logical size times the scale, given to the compositor as the buffer scale; at a
// fractional scale the logical size times the scale (from the output's mode and logical size),
// shown through the viewport SDL sets on its surface for it, from that size to the logical one,
// with buffer scale 1. The picture is then laid out on that buffer (picture_layout.h), so every
// picture pixel is a uniform block of device pixels. Plain arithmetic, no Wayland.
#pragma once

namespace picture {

struct DeviceBuffer {
  int width = 0, height = 0;  // in device pixels; 0 when the window has no size
  int bufferScale = 1;        // for wl_surface_set_buffer_scale
};

// The buffer for a window of logicalWidth x logicalHeight that SDL makes pixelWidth x pixelHeight
// device pixels.
DeviceBuffer DeviceBufferFor(int logicalWidth, int logicalHeight, int pixelWidth, int pixelHeight);

}  // namespace picture
