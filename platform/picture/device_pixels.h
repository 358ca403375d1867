// The buffer a Wayland window is drawn in, in the output's device pixels, for the output's scale.
//
// A compositor lays windows out in logical pixels and shows them on outputs scaled by a whole or
// a fractional factor. A buffer in logical pixels would be enlarged by the compositor, and at a
// fractional scale (1.5) neighbouring picture pixels would become 1 and 2 device pixels wide.
// The buffer is therefore the window's size in device pixels: at a whole scale the logical size
// times the scale, given to the compositor as the buffer scale; at a fractional scale the logical
// size times the scale (from the output's mode and logical size), shown through the surface's
// viewport, from that size to the logical one, with buffer scale 1. The picture is then laid out on
// that buffer (picture_layout.h), so every picture pixel is a uniform block of device pixels. Plain
// arithmetic, no Wayland.
//
// An output whose scale changes later (1 to 1.5, say) must not be taken at the whole scale the
// compositor rounds it up to, or the buffer would be enlarged by it and shrunk again by the
// compositor. So the device works the size out from what the compositor says of the output the
// window is on (WindowOnOutput), every time it draws.
#pragma once

#include "pixel_memory.h"

namespace picture {

struct DeviceBuffer {
  int width = 0, height = 0;  // in device pixels; 0 when the window has no size
  int bufferScale = 1;        // for wl_surface_set_buffer_scale
  // The buffer is not the logical size times bufferScale: only a viewport, from the buffer to the
  // logical size, shows it at the window's size.
  bool needsViewport = false;
  // Device pixels per logical pixel, as the compositor draws the window: a fraction in lowest
  // terms.
  int scaleNumerator = 1, scaleDenominator = 1;
};

// An output as the compositor describes it: its current mode in device pixels (turned as the
// output is), its size in logical pixels (0 when the compositor does not say: then the mode
// divided by the whole scale), and the whole scale it gives clients (the fractional one rounded
// up).
struct OutputPixels {
  int pixelWidth = 0, pixelHeight = 0;
  int logicalWidth = 0, logicalHeight = 0;
  int scale = 1;
};

// The buffer for a window of logicalWidth x logicalHeight that is pixelWidth x pixelHeight device
// pixels.
DeviceBuffer DeviceBufferFor(int logicalWidth, int logicalHeight, int pixelWidth, int pixelHeight);

// The buffer for a window of logicalWidth x logicalHeight on that output: its size times the
// output's scale, rounded, as the compositor draws it. The scale is told from the output's mode
// and logical size (the one a compositor that rounds or cuts off the logical size can have
// been given), so that a full-screen window is exactly the device pixels the compositor shows it
// in; a logical size that is the mode at a whole scale above 1 is a layout in device pixels
// (mutter without fractional scaling), where windows have the mode over that scale. Where the
// compositor has no viewports (`viewports` false), or does not tell the logical
// size, a buffer can only be scaled by a whole number: the window's size times the output's whole
// scale.
DeviceBuffer WindowOnOutput(int logicalWidth, int logicalHeight, const OutputPixels& output,
                            bool viewports);

// The buffer for a window of logicalWidth x logicalHeight on an output whose scale the compositor
// tells in 120ths (the fractional-scale protocol's preferred scale): the size times the scale,
// rounded half away from zero, as that protocol asks.
DeviceBuffer WindowAtScale(int logicalWidth, int logicalHeight, int scale120);

// The part of a window's buffer that holds the picture where the picture has a surface of its own
// over the window's black backdrop: the smallest rectangle around `picture` (in the buffer's
// pixels) whose edges are whole logical pixels that fall on whole device pixels at the buffer's
// scale (or the window's own edges), so that the picture's surface, placed and sized in logical
// pixels, shows its buffer pixel for pixel. `device` in the buffer's pixels, `logical` in the
// window's; both empty when the window has no size.
struct HeldArea {
  Rect device, logical;
};
HeldArea AreaAround(const Rect& picture, int logicalWidth, int logicalHeight,
                    const DeviceBuffer& buffer);

// The logical size a full-screen window of logicalWidth x logicalHeight is shown at on that
// output: its own, but no larger than the output's logical size (as WindowOnOutput takes it),
// where that is known. A compositor can leave a full-screen window at the size it gave it before
// its output's scale changed: mutter 43, its monitor from scale 1 to 1.5, configures no new size,
// and a 1920 x 1080 window on the 1280 x 720 logical pixels left would be shown enlarged by 1.5
// and cut off.
struct LogicalSize {
  int width = 0, height = 0;
};
LogicalSize FullScreenOnOutput(int logicalWidth, int logicalHeight, const OutputPixels& output);

}  // namespace picture
