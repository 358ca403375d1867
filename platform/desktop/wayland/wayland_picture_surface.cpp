// The picture's surface over the window's black backdrop (wayland_picture_surface.h).
//
// What it is for: a full-screen window of 1920 x 1080 shows the picture doubled, 1280 x 960, with
// black bars around it. Drawn in one buffer, the bars would take most of each buffer's memory;
// here they are a buffer of 16 pixels stretched by the compositor, and the picture's buffers
// (wayland_present.cpp) are the picture's size. The picture's surface is synchronized with the
// window's: its commit shows with the window's next one, so that a new size, place and picture
// appear together.
//
// The backdrop's buffer is XRGB8888, the picture's ARGB8888 (wayland_present.cpp): KWin 5.27
// blends every pixel of a surface whose buffer has an alpha channel, opaque region or not, and
// the backdrop spans the whole window, so that with an alpha channel KWin's CPU while the toy
// sprays was 1.2 to 1.4 times its cost with one full-screen surface; mutter 43's copy of each
// XRGB8888 buffer committed is of 64 bytes here, attached only when the window's size changes or
// it is shown again.
//
// What it deliberately does not do: scale the picture (its buffers are in the output's device
// pixels, shown pixel for pixel; device_pixels.h), or give the bars anything but black.
#include "wayland_picture_surface.h"

#include <climits>
#include <cstdint>
#include <cstring>

#include "viewporter-client-protocol.h"

namespace desktop_device {
namespace {

constexpr int kBackdropSide = 4;              // pixels
constexpr std::uint32_t kBlack = 0xFF000000;  // XRGB8888: the top byte is not read

}  // namespace

bool ShowAtSize(wp_viewporter* viewporter, wl_surface* surface, SurfaceView& view, int bufferWidth,
                int bufferHeight, int logicalWidth, int logicalHeight) {
  const bool viewed =
      viewporter != nullptr && (bufferWidth != logicalWidth || bufferHeight != logicalHeight);
  if (viewed && view.viewport == nullptr)
    view.viewport = wp_viewporter_get_viewport(viewporter, surface);
  if (view.viewport == nullptr) return false;
  const int width = viewed ? logicalWidth : -1, height = viewed ? logicalHeight : -1;
  if (width != view.width || height != view.height)
    wp_viewport_set_destination(view.viewport, width, height);
  view.width = width;
  view.height = height;
  return viewed;
}

void DropView(SurfaceView& view) {
  if (view.viewport != nullptr) wp_viewport_destroy(view.viewport);
  view = SurfaceView{};
}

void DamageBuffer(wl_surface* surface, const picture::Rect& r, bool viewed, int scale) {
  if (wl_proxy_get_version(reinterpret_cast<wl_proxy*>(surface)) >= 4)
    wl_surface_damage_buffer(surface, r.x, r.y, r.w, r.h);
  else if (viewed)  // an older surface takes damage in its own coordinates, scaled by a fraction
    wl_surface_damage(surface, 0, 0, INT32_MAX, INT32_MAX);
  else  // an older surface takes damage in its own coordinates: whole blocks of the scale
    wl_surface_damage(surface, r.x / scale, r.y / scale, (r.w + scale - 1) / scale + 1,
                      (r.h + scale - 1) / scale + 1);
}

bool PictureSurface::Make(wl_compositor* compositor, wl_subcompositor* subcompositor,
                          wp_viewporter* viewporter, wl_shm* shm, wl_surface* window) {
  Drop();
  if (compositor == nullptr || subcompositor == nullptr || viewporter == nullptr ||
      window == nullptr)
    return false;
  if (!MakeShmMemory(shm, kBackdropSide, kBackdropSide, WL_SHM_FORMAT_XRGB8888, backdrop_))
    return false;
  auto* pixels = static_cast<std::uint32_t*>(backdrop_.pixels);
  for (int i = 0; i < kBackdropSide * kBackdropSide; ++i) pixels[i] = kBlack;
  window_ = window;
  surface_ = wl_compositor_create_surface(compositor);
  subsurface_ = wl_subcompositor_get_subsurface(subcompositor, surface_, window);
  wl_region* none = wl_compositor_create_region(compositor);
  wl_surface_set_input_region(surface_, none);
  wl_region_destroy(none);
  backdropView_ = wp_viewporter_get_viewport(viewporter, window);
  const wl_fixed_t inner = wl_fixed_from_int(1), side = wl_fixed_from_int(kBackdropSide - 2);
  wp_viewport_set_source(backdropView_, inner, inner, side, side);
  x_ = y_ = 0;
  Unshown();
  return true;
}

void PictureSurface::Drop() {
  if (backdropView_ != nullptr) wp_viewport_destroy(backdropView_);
  if (subsurface_ != nullptr) wl_subsurface_destroy(subsurface_);
  if (surface_ != nullptr) wl_surface_destroy(surface_);
  DropShmMemory(backdrop_);
  backdropView_ = nullptr;
  subsurface_ = nullptr;
  surface_ = nullptr;
  window_ = nullptr;
}

void PictureSurface::Place(int windowWidth, int windowHeight, int x, int y) {
  if (!Made()) return;
  if (x != x_ || y != y_) wl_subsurface_set_position(subsurface_, x, y);
  x_ = x;
  y_ = y;
  if (windowWidth == shownWidth_ && windowHeight == shownHeight_) return;
  wp_viewport_set_destination(backdropView_, windowWidth, windowHeight);
  wl_surface_set_buffer_scale(window_, 1);
  wl_surface_attach(window_, backdrop_.buffer, 0, 0);
  DamageBuffer(window_, picture::Rect{0, 0, kBackdropSide, kBackdropSide}, true, 1);
  shownWidth_ = windowWidth;
  shownHeight_ = windowHeight;
}

void PictureSurface::AttachBackdrop() {
  if (Made()) wl_surface_attach(window_, backdrop_.buffer, 0, 0);
}

}  // namespace desktop_device
