// The Wayland present path: the picture in wl_shm buffers on the window.
//
// What it is for: plain memory the picture is drawn into, sent as far as it changed, with no GL
// behind it. The picture has a surface of its own over the window's black backdrop
// (wayland_picture_surface.h), so its buffers are only as large as the part of the window the
// picture covers, not the window with its black bars; where the compositor has no subsurfaces or
// viewports, the buffers are the window's size, on the window's own surface. A buffer is made
// when the first frame needs it, a second one only when the compositor still holds the first:
// each frame writes a buffer the compositor has released, damages only the changed rectangle (in
// buffer pixels) and commits; a frame that finds both held is carried, as its changed box, to the
// next one (picture/presenter.h). A buffer the compositor held while the other was sent missed
// those frames: it is brought up to date from the last buffer sent, in the rectangle they
// changed, before it is written again. The buffers live on an event queue of their own, whose
// releases are read here without waiting. They are ARGB8888 with an opaque alpha: mutter 43 keeps
// a copy of every XRGB8888 buffer committed, never given back.
//
// What it deliberately does not do: the window itself (wayland_window.h), wait for the
// compositor's frame callbacks (the program's pauses pace it), or convert pixels (the presenter
// draws into the memory handed out, as it does on X11).
//
// The buffer is in device pixels, so the picture stays sharp (device_pixels.h): the window's size
// times the scale the compositor prefers for the window (wp_fractional_scale_v1, in 120ths) where
// it tells one, else the scale of the output it is on, worked out from what the compositor says
// of its outputs (wayland_outputs.h); afresh for every frame, so that a scale changed while the
// program runs, or the window moved to another output, lays the picture out again. A buffer that
// is its surface's size times a whole number goes with wl_surface_set_buffer_scale where the
// compositor has no viewports; otherwise the surface's viewport shows the buffer at its size in
// logical pixels. A full-screen window is shown no larger than its output, with a window geometry
// to match, for a compositor that keeps it at the size it had before the output's scale changed.
#include "wayland_present.h"

#include <poll.h>
#include <wayland-client.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#include "device_pixels.h"
#include "fractional-scale-v1-client-protocol.h"
#include "picture_layout.h"
#include "viewporter-client-protocol.h"
#include "wayland_outputs.h"
#include "wayland_picture_surface.h"
#include "wayland_shm.h"
#include "xdg-shell-client-protocol.h"

namespace desktop_device {
namespace {

constexpr int kMostBuffers = 2;

struct ShmBuffer {
  ShmMemory memory;
  bool busy = false;    // sent, and not released by the compositor yet
  picture::Rect stale;  // changed by frames sent in other buffers since this one was written
};

struct WaylandPresenter {
  wl_display* display = nullptr;
  wl_event_queue* queue = nullptr;
  wl_registry* registry = nullptr;
  wl_shm* shm = nullptr;
  wl_compositor* compositor = nullptr;  // for the picture's surface
  wl_subcompositor* subcompositor = nullptr;
  wp_viewporter* viewporter = nullptr;  // none: buffers are scaled by whole numbers only
  wp_fractional_scale_manager_v1* fractions = nullptr;  // none: the scale is told from outputs
  bool unusable = false;  // no shared memory from this compositor: nothing can be shown

  wl_surface* surface = nullptr;  // the window's
  xdg_surface* shell = nullptr;   // for the window geometry of a window shown smaller
  PictureSurface picture;         // the picture's own, where the compositor has what it takes
  wp_fractional_scale_v1* fraction = nullptr;  // the window's
  int preferredScale = 0;                      // in 120ths, as the compositor prefers; 0: unknown
  picture::PictureShape shape;                 // as the presenter lays the picture out

  int width = 0, height = 0;  // the buffers' size in device pixels
  int scale = 1;
  int logicalWidth = 0,
      logicalHeight = 0;   // the window's size, as the compositor lays it out
  picture::HeldArea held;  // the part of the window the buffers hold, in device and logical pixels
  int windowWidth = 0, windowHeight = 0;  // the window's size in device pixels
  // Full screen and shown smaller than the window's size (no larger than its output); the window
  // geometry is then set, else the surface's own.
  bool shownSmaller = false, ownGeometry = false;
  SurfaceView view;  // of the surface the buffers are on
  std::array<ShmBuffer, kMostBuffers> buffers;
  int count = 0;
  int handedOut = -1;  // handed out to be drawn into, not sent yet
  int lastSent = -1;
  std::uintptr_t made = 0;  // counts the buffers' sizes made: which memory it is, for the presenter
};

WaylandPresenter& Presenter() {
  static WaylandPresenter presenter;
  return presenter;
}

picture::Rect Union(const picture::Rect& a, const picture::Rect& b) {
  if (a.w <= 0 || a.h <= 0) return b;
  if (b.w <= 0 || b.h <= 0) return a;
  const int x = std::min(a.x, b.x), y = std::min(a.y, b.y);
  return picture::Rect{x, y, std::max(a.x + a.w, b.x + b.w) - x,
                       std::max(a.y + a.h, b.y + b.h) - y};
}

template <typename T>
T* Bind(wl_registry* registry, uint32_t name, const wl_interface& interface, uint32_t version,
        uint32_t most) {
  return static_cast<T*>(wl_registry_bind(registry, name, &interface, std::min(version, most)));
}

void OnGlobal(void* data, wl_registry* registry, uint32_t name, const char* interface,
              uint32_t version) {
  auto* p = static_cast<WaylandPresenter*>(data);
  const auto is = [interface](const wl_interface& i) {
    return std::strcmp(interface, i.name) == 0;
  };
  if (is(wl_compositor_interface) && p->compositor == nullptr)
    p->compositor = Bind<wl_compositor>(registry, name, wl_compositor_interface, version, 4);
  if (is(wl_subcompositor_interface) && p->subcompositor == nullptr)
    p->subcompositor = Bind<wl_subcompositor>(registry, name, wl_subcompositor_interface, 1, 1);
  if (is(wp_fractional_scale_manager_v1_interface) && p->fractions == nullptr)
    p->fractions = Bind<wp_fractional_scale_manager_v1>(
        registry, name, wp_fractional_scale_manager_v1_interface, 1, 1);
  if (std::strcmp(interface, wl_shm_interface.name) == 0 && p->shm == nullptr)
    p->shm = static_cast<wl_shm*>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
  if (std::strcmp(interface, wp_viewporter_interface.name) == 0 && p->viewporter == nullptr)
    p->viewporter =
        static_cast<wp_viewporter*>(wl_registry_bind(registry, name, &wp_viewporter_interface, 1));
}
void OnGlobalRemove(void*, wl_registry*, uint32_t) {}
const wl_registry_listener kRegistryListener = {OnGlobal, OnGlobalRemove};

void OnPreferredScale(void* data, wp_fractional_scale_v1*, uint32_t scale) {
  static_cast<WaylandPresenter*>(data)->preferredScale = static_cast<int>(scale);
}
const wp_fractional_scale_v1_listener kFractionListener = {OnPreferredScale};

void OnRelease(void* data, wl_buffer*) {
  static_cast<ShmBuffer*>(data)->busy = false;
}
const wl_buffer_listener kBufferListener = {OnRelease};

// The display's shared-memory global, on our own queue; false when the compositor has none.
bool Connect(wl_display* display, std::string& why) {
  auto& p = Presenter();
  if (p.display == display && p.shm != nullptr) return true;
  if (p.unusable) return false;
  p.display = display;
  p.queue = wl_display_create_queue(display);
  auto* wrapper = static_cast<wl_display*>(wl_proxy_create_wrapper(display));
  if (p.queue == nullptr || wrapper == nullptr) {
    why = "no event queue";
    p.unusable = true;
    return false;
  }
  wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(wrapper), p.queue);
  p.registry = wl_display_get_registry(wrapper);
  wl_proxy_wrapper_destroy(wrapper);
  wl_registry_add_listener(p.registry, &kRegistryListener, &p);
  if (wl_display_roundtrip_queue(display, p.queue) < 0 || p.shm == nullptr) {
    why = "the Wayland compositor offers no shared memory (wl_shm)";
    p.unusable = true;
    return false;
  }
  WatchWaylandOutputs(display, p.queue);
  return true;
}

// Dispatches what the compositor sent to our queue (buffer releases), never waiting for more.
void TakeReleases() {
  auto& p = Presenter();
  // A connection that broke dispatches nothing: the events left would be waited on for ever (the
  // device's event pump tells of the error).
  while (wl_display_prepare_read_queue(p.display, p.queue) != 0)
    if (wl_display_dispatch_queue_pending(p.display, p.queue) < 0) return;
  wl_display_flush(p.display);
  pollfd ready{wl_display_get_fd(p.display), POLLIN, 0};
  if (poll(&ready, 1, 0) > 0)
    wl_display_read_events(p.display);
  else
    wl_display_cancel_read(p.display);
  wl_display_dispatch_queue_pending(p.display, p.queue);
}

bool MakeBuffer(ShmBuffer& b, int width, int height) {
  if (!MakeShmMemory(Presenter().shm, width, height, WL_SHM_FORMAT_ARGB8888, b.memory))
    return false;
  wl_buffer_add_listener(b.memory.buffer, &kBufferListener, &b);
  b.busy = false;
  b.stale = picture::Rect{0, 0, width, height};
  return true;
}

void DropBuffers() {
  auto& p = Presenter();
  for (auto& b : p.buffers) {
    DropShmMemory(b.memory);
    b = ShmBuffer{};
  }
  p.count = 0;
  p.handedOut = p.lastSent = -1;
  p.width = p.height = 0;
}

// The first buffer of a new size in device pixels; the second is made when it is needed.
bool Resize(int width, int height) {
  auto& p = Presenter();
  DropBuffers();
  if (!MakeBuffer(p.buffers[0], width, height)) return false;
  p.count = 1;
  ++p.made;
  p.width = width;
  p.height = height;
  return true;
}

// Copies the rectangle from the last buffer sent, which holds every frame so far.
void BringUpToDate(ShmBuffer& b) {
  auto& p = Presenter();
  if (b.stale.w <= 0 || b.stale.h <= 0 || p.lastSent < 0 || &b == &p.buffers[p.lastSent]) return;
  const auto* from = static_cast<const std::uint8_t*>(p.buffers[p.lastSent].memory.pixels);
  auto* to = static_cast<std::uint8_t*>(b.memory.pixels);
  const std::size_t pitch = static_cast<std::size_t>(p.width) * 4;
  for (int y = b.stale.y; y < b.stale.y + b.stale.h; ++y) {
    const std::size_t at = y * pitch + static_cast<std::size_t>(b.stale.x) * 4;
    std::memcpy(to + at, from + at, static_cast<std::size_t>(b.stale.w) * 4);
  }
  b.stale = picture::Rect{};
}

// A buffer the compositor has released; a new one while fewer than the most exist; else -1.
int FreeBuffer() {
  auto& p = Presenter();
  TakeReleases();
  for (int i = 0; i < p.count; ++i)
    if (!p.buffers[i].busy && i != p.lastSent) return i;
  if (p.lastSent >= 0 && !p.buffers[p.lastSent].busy) return p.lastSent;
  if (p.count < kMostBuffers && MakeBuffer(p.buffers[p.count], p.width, p.height)) return p.count++;
  return -1;
}

// The surface the buffers are on: the picture's own, else the window's.
wl_surface* BufferSurface() {
  auto& p = Presenter();
  return p.picture.Made() ? p.picture.Surface() : p.surface;
}

// The part of the window the buffers hold: where the picture goes, as the presenter lays it out,
// where it has a surface of its own; else all of the window.
picture::HeldArea HeldPart(const picture::DeviceBuffer& window) {
  auto& p = Presenter();
  if (!p.picture.Made())
    return picture::HeldArea{picture::Rect{0, 0, window.width, window.height},
                             picture::Rect{0, 0, p.logicalWidth, p.logicalHeight}};
  const picture::PictureLayout l = picture::FitPicture(p.shape, window.width, window.height);
  // No picture yet: the least the surface can hold.
  const picture::Rect covered =
      l.width > 0 ? picture::Rect{l.x, l.y, l.width, l.height} : picture::Rect{0, 0, 1, 1};
  return picture::AreaAround(covered, p.logicalWidth, p.logicalHeight, window);
}

}  // namespace

bool StartWaylandPresent(wl_display* display, std::string& why) {
  return Connect(display, why);
}

void SetWaylandPictureShape(const picture::PictureShape& shape) {
  Presenter().shape = shape;
}

void WaylandSurfaceUnmapped() {
  Presenter().picture.Unshown();
}

void PresentOnWaylandSurface(wl_surface* surface, xdg_surface* shell) {
  auto& p = Presenter();
  if (surface == p.surface && shell == p.shell) return;
  if (surface != p.surface) {
    ForgetWaylandSurface();
    FollowWaylandSurface(surface);
    p.picture.Make(p.compositor, p.subcompositor, p.viewporter, p.shm, surface);
    if (p.fractions != nullptr && surface != nullptr) {
      p.fraction = wp_fractional_scale_manager_v1_get_fractional_scale(p.fractions, surface);
      wp_fractional_scale_v1_add_listener(p.fraction, &kFractionListener, &p);
    }
  }
  p.surface = surface;
  p.shell = shell;
}

const void* WaylandBuffer(int width, int height, bool fullScreen, picture::PixelMemory& memory,
                          std::string& why) {
  auto& p = Presenter();
  if (p.surface == nullptr || p.shm == nullptr) {
    why = "the window has no surface";
    return nullptr;
  }
  // The window's size in logical pixels, laid out in the device pixels of the output it is on now.
  // Full screen, no larger than that output, whatever size the compositor configured last.
  picture::OutputPixels output;
  const bool onOutput = WaylandSurfaceOutput(width, height, output);
  p.shownSmaller = false;
  if (onOutput && fullScreen) {
    const picture::LogicalSize shown = picture::FullScreenOnOutput(width, height, output);
    p.shownSmaller = shown.width != width || shown.height != height;
    width = shown.width;
    height = shown.height;
  }
  TakeReleases();  // and the scale the compositor prefers now
  const bool fractional = p.preferredScale > 0 && p.viewporter != nullptr;
  const picture::DeviceBuffer window =
      fractional ? picture::WindowAtScale(width, height, p.preferredScale)
      : onOutput ? picture::WindowOnOutput(width, height, output, p.viewporter != nullptr)
                 : picture::DeviceBufferFor(width, height, width, height);
  if (window.width <= 0) {
    why = "the window has no size";
    return nullptr;
  }
  p.scale = window.bufferScale;
  p.logicalWidth = width;
  p.logicalHeight = height;
  const picture::HeldArea held = HeldPart(window);
  if (held.device.w <= 0 || held.device.h <= 0) {
    why = "the window has no size";
    return nullptr;
  }
  if (window.width != p.windowWidth || window.height != p.windowHeight ||
      held.device != p.held.device || held.logical != p.held.logical || p.count == 0) {
    if (!Resize(held.device.w, held.device.h)) {
      p.windowWidth = p.windowHeight = 0;
      why = "no shared memory for the window's buffers";
      return nullptr;
    }
    p.windowWidth = window.width;
    p.windowHeight = window.height;
    p.held = held;
  }
  const int index = FreeBuffer();
  if (index < 0) {
    why = "the compositor holds every buffer";
    return nullptr;
  }
  ShmBuffer& b = p.buffers[index];
  BringUpToDate(b);
  p.handedOut = index;
  // Opaque ARGB8888: mutter 43 keeps a copy of every XRGB8888 buffer committed, never given back.
  memory = picture::PixelMemory{static_cast<std::uint8_t*>(b.memory.pixels),
                                p.width * 4,
                                p.windowWidth,
                                p.windowHeight,
                                4,
                                picture::ChannelMasks{0xFF0000, 0xFF00, 0xFF, 0xFF000000},
                                p.held.device};
  return reinterpret_cast<const void*>(p.made);  // an identity only, never read through
}

void SendWaylandBuffer(const picture::Rect* rects, int count) {
  auto& p = Presenter();
  if (p.surface == nullptr || p.handedOut < 0) return;
  ShmBuffer& sent = p.buffers[p.handedOut];
  wl_surface* on = BufferSurface();
  const bool viewed =
      ShowAtSize(p.viewporter, on, p.view, p.width, p.height, p.held.logical.w, p.held.logical.h);
  wl_surface_set_buffer_scale(on, viewed ? 1 : p.scale);
  wl_surface_attach(on, sent.memory.buffer, 0, 0);
  // The rectangles are the window's; the buffer holds the part at held.device.
  const picture::Rect& origin = p.held.device;
  picture::Rect changed;
  for (int i = 0; i < std::max(count, 1); ++i) {
    picture::Rect r = count > 0 ? rects[i] : origin;
    r.x -= origin.x;
    r.y -= origin.y;
    DamageBuffer(on, r, viewed, p.scale);
    changed = Union(changed, r);
  }
  for (int i = 0; i < p.count; ++i)
    if (i != p.handedOut) p.buffers[i].stale = Union(p.buffers[i].stale, changed);
  sent.busy = true;
  sent.stale = picture::Rect{};  // it holds every frame now
  p.lastSent = p.handedOut;
  p.handedOut = -1;
  if (on != p.surface) {
    wl_surface_commit(on);  // shown with the window's commit below
    p.picture.Place(p.logicalWidth, p.logicalHeight, p.held.logical.x, p.held.logical.y);
  }
  // A window shown smaller than its size has the geometry of what it shows; and the window's size
  // again once after.
  // Given a geometry larger than the surface, mutter 43 configured sizes from 512 x 288 to
  // 2944 x 1656 for a full-screen window on a 1536 x 864 monitor.
  if (p.shell != nullptr && (p.shownSmaller || p.ownGeometry))
    xdg_surface_set_window_geometry(p.shell, 0, 0, p.logicalWidth, p.logicalHeight);
  p.ownGeometry = p.shownSmaller;
  wl_surface_commit(p.surface);
  wl_display_flush(p.display);
}

void AttachLastWaylandBuffer() {
  auto& p = Presenter();
  if (p.surface == nullptr || p.lastSent < 0) return;
  if (p.picture.Made()) {  // the picture's surface keeps its own
    p.picture.AttachBackdrop();
    return;
  }
  ShmBuffer& last = p.buffers[p.lastSent];
  wl_surface_attach(p.surface, last.memory.buffer, 0, 0);
  last.busy = true;  // held again until the compositor releases it
}

void ForgetWaylandSurface() {
  auto& p = Presenter();
  if (p.surface == nullptr) return;
  DropBuffers();
  DropView(p.view);
  p.picture.Drop();
  if (p.fraction != nullptr) wp_fractional_scale_v1_destroy(p.fraction);
  p.fraction = nullptr;
  p.preferredScale = 0;
  FollowWaylandSurface(nullptr);
  p.surface = nullptr;
  p.shell = nullptr;
  p.shownSmaller = p.ownGeometry = false;
  p.windowWidth = p.windowHeight = 0;
  p.held = picture::HeldArea{};
}

void EndWaylandPresent() {
  auto& p = Presenter();
  ForgetWaylandSurface();
  EndWaylandOutputs();
  if (p.fractions != nullptr) wp_fractional_scale_manager_v1_destroy(p.fractions);
  if (p.viewporter != nullptr) wp_viewporter_destroy(p.viewporter);
  if (p.subcompositor != nullptr) wl_subcompositor_destroy(p.subcompositor);
  if (p.compositor != nullptr) wl_compositor_destroy(p.compositor);
  if (p.shm != nullptr) wl_shm_destroy(p.shm);
  if (p.registry != nullptr) wl_registry_destroy(p.registry);
  if (p.queue != nullptr) wl_event_queue_destroy(p.queue);
  p = WaylandPresenter{};
}

}  // namespace desktop_device
