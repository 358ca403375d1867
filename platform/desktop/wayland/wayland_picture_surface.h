// The picture's own surface on a Wayland window, over a black backdrop that is the window's
// surface: so that the picture's buffers are only as large as the picture, not the window.
#pragma once

#include <wayland-client.h>

#include "pixel_memory.h"
#include "wayland_shm.h"

struct wp_viewport;
struct wp_viewporter;

namespace desktop_device {

// A surface's viewport, as last set.
struct SurfaceView {
  wp_viewport* viewport = nullptr;
  int width = -1, height = -1;  // the destination last set; -1: none
};

// Shows the surface's buffer of bufferWidth x bufferHeight at logicalWidth x logicalHeight: true
// where the compositor has viewports and the sizes differ (the viewport scales it, with buffer
// scale 1); else the buffer scale does (a whole number), and false.
bool ShowAtSize(wp_viewporter* viewporter, wl_surface* surface, SurfaceView& view, int bufferWidth,
                int bufferHeight, int logicalWidth, int logicalHeight);
void DropView(SurfaceView& view);

// Damages a rectangle of the surface's buffer: in the buffer's pixels where the surface takes
// them, else in the surface's own, shown through the viewport (`viewed`) or at `scale`.
void DamageBuffer(wl_surface* surface, const picture::Rect& rect, bool viewed, int scale);

// The backdrop, the window's surface stretched to the window by its viewport, and the picture's
// wl_subsurface over it. The backdrop is a 4 x 4 buffer of opaque black whose inner 2 x 2 pixels
// the viewport shows: a compositor that filters a stretched buffer blends its edges with the
// pixels around them, black as well. The picture's surface takes no input, so the pointer is over
// the window's surface, whose cursor the device sets.
class PictureSurface {
 public:
  // Made on the window's surface; false, with nothing made, where the compositor lacks what it
  // takes (`subcompositor` or `viewporter` null, no shared memory).
  bool Make(wl_compositor* compositor, wl_subcompositor* subcompositor, wp_viewporter* viewporter,
            wl_shm* shm, wl_surface* window);
  void Drop();  // before the window's surface goes
  bool Made() const { return surface_ != nullptr; }
  wl_surface* Surface() const { return surface_; }

  // The window's surface is to show the backdrop again (it was unmapped, or is new).
  void Unshown() { shownWidth_ = shownHeight_ = -1; }
  // Places the picture's surface at x, y in the window's logical pixels and shows the backdrop
  // at the window's size, as far as they changed; both take effect with the window's next commit.
  void Place(int windowWidth, int windowHeight, int x, int y);
  // Attaches the backdrop again, undamaged, to the window's next commit.
  void AttachBackdrop();

 private:
  wl_surface* window_ = nullptr;
  wl_surface* surface_ = nullptr;
  wl_subsurface* subsurface_ = nullptr;
  wp_viewport* backdropView_ = nullptr;
  ShmMemory backdrop_;
  int x_ = 0, y_ = 0;
  int shownWidth_ = -1, shownHeight_ = -1;  // the backdrop's destination last set
};

}  // namespace desktop_device
