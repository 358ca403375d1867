// The Wayland present path: the picture in wl_shm buffers on the window's wl_surface.
//
// What it is for: plain memory the picture is drawn into, sent as far as it changed, with no GL
// behind it. The window gets two shared-memory buffers (a third only when the compositor holds
// both). Each frame writes a buffer the compositor has released, damages only the changed
// rectangle (in buffer pixels) and commits. A buffer the compositor held while others were sent
// missed those frames: it is brought up to date from the last buffer sent, in the rectangle they
// changed, before it is written again. The buffers live on an event queue of their own, whose
// releases are read here without waiting. They are ARGB8888 with an opaque alpha: mutter 43 keeps
// a copy of every XRGB8888 buffer committed, never given back.
//
// What it deliberately does not do: the window itself (wayland_window.h), wait for the
// compositor's frame callbacks (the program's pauses pace it), or convert pixels (the presenter
// draws into the memory handed out, as it does on X11).
//
// The buffer is in device pixels, so the picture stays sharp (device_pixels.h): the window's size
// times the scale of the output it is on, worked out afresh for every frame from what the
// compositor says of its outputs (wayland_outputs.h), so that a scale changed while the program
// runs, or the window moved to another output, lays the picture out again. A buffer that is the
// window's size times a whole number goes with wl_surface_set_buffer_scale where the compositor
// has no viewports; otherwise the surface's viewport shows the buffer at the window's size.
// A full-screen window is shown no larger than its output, with a window geometry to match, for a
// compositor that keeps it at the size it had before the output's scale changed.
#include "wayland_present.h"

#include <poll.h>
#include <wayland-client.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <cstring>

#include "device_pixels.h"
#include "viewporter-client-protocol.h"
#include "wayland_outputs.h"
#include "wayland_shm.h"
#include "xdg-shell-client-protocol.h"

namespace desktop_device {
namespace {

constexpr int kMostBuffers = 3;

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
  wp_viewporter* viewporter = nullptr;  // none: buffers are scaled by whole numbers only
  bool unusable = false;  // no shared memory from this compositor: nothing can be shown

  wl_surface* surface = nullptr;
  xdg_surface* shell = nullptr;  // for the window geometry of a window shown smaller
  int width = 0, height = 0;     // buffer size in device pixels
  int scale = 1;
  int logicalWidth = 0,
      logicalHeight = 0;  // the size it is shown at, as the compositor lays it out
  // Full screen and shown smaller than the window's size (no larger than its output); the window
  // geometry is then set, else the surface's own.
  bool shownSmaller = false, ownGeometry = false;
  wp_viewport* viewport = nullptr;
  int destinationWidth = -1, destinationHeight = -1;  // as last set on the viewport; -1 unset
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

void OnGlobal(void* data, wl_registry* registry, uint32_t name, const char* interface,
              uint32_t /*version*/) {
  auto* p = static_cast<WaylandPresenter*>(data);
  if (std::strcmp(interface, wl_shm_interface.name) == 0 && p->shm == nullptr)
    p->shm = static_cast<wl_shm*>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
  if (std::strcmp(interface, wp_viewporter_interface.name) == 0 && p->viewporter == nullptr)
    p->viewporter =
        static_cast<wp_viewporter*>(wl_registry_bind(registry, name, &wp_viewporter_interface, 1));
}
void OnGlobalRemove(void*, wl_registry*, uint32_t) {}
const wl_registry_listener kRegistryListener = {OnGlobal, OnGlobalRemove};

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
  while (wl_display_prepare_read_queue(p.display, p.queue) != 0)
    wl_display_dispatch_queue_pending(p.display, p.queue);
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

// Two buffers of the window's size in device pixels, and the surface that views them.
bool Resize(int width, int height) {
  auto& p = Presenter();
  DropBuffers();
  for (int i = 0; i < 2; ++i)
    if (!MakeBuffer(p.buffers[i], width, height)) {
      DropBuffers();
      return false;
    }
  p.count = 2;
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

// Whether the buffer is shown through the viewport, its destination the window's size, and sets
// that destination where it changed; without, a buffer of the window's size or a whole multiple.
bool ShowAtWindowSize() {
  auto& p = Presenter();
  const bool viewed =
      p.viewporter != nullptr && (p.width != p.logicalWidth || p.height != p.logicalHeight);
  if (viewed && p.viewport == nullptr)
    p.viewport = wp_viewporter_get_viewport(p.viewporter, p.surface);
  if (p.viewport == nullptr) return false;
  const int width = viewed ? p.logicalWidth : -1, height = viewed ? p.logicalHeight : -1;
  if (width != p.destinationWidth || height != p.destinationHeight)
    wp_viewport_set_destination(p.viewport, width, height);
  p.destinationWidth = width;
  p.destinationHeight = height;
  return viewed;
}

}  // namespace

bool StartWaylandPresent(wl_display* display, std::string& why) {
  return Connect(display, why);
}

void PresentOnWaylandSurface(wl_surface* surface, xdg_surface* shell) {
  auto& p = Presenter();
  if (surface == p.surface && shell == p.shell) return;
  if (surface != p.surface) {
    ForgetWaylandSurface();
    FollowWaylandSurface(surface);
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
  const picture::DeviceBuffer buffer =
      onOutput ? picture::WindowOnOutput(width, height, output, p.viewporter != nullptr)
               : picture::DeviceBufferFor(width, height, width, height);
  if (buffer.width <= 0) {
    why = "the window has no size";
    return nullptr;
  }
  p.scale = buffer.bufferScale;
  p.logicalWidth = width;
  p.logicalHeight = height;
  if ((buffer.width != p.width || buffer.height != p.height) &&
      !Resize(buffer.width, buffer.height)) {
    why = "no shared memory for the window's buffers";
    return nullptr;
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
                                p.width,
                                p.height,
                                4,
                                picture::ChannelMasks{0xFF0000, 0xFF00, 0xFF, 0xFF000000}};
  return reinterpret_cast<const void*>(p.made);  // an identity only, never read through
}

void SendWaylandBuffer(const picture::Rect* rects, int count) {
  auto& p = Presenter();
  if (p.surface == nullptr || p.handedOut < 0) return;
  ShmBuffer& sent = p.buffers[p.handedOut];
  const bool viewed = ShowAtWindowSize();
  wl_surface_set_buffer_scale(p.surface, viewed ? 1 : p.scale);
  wl_surface_attach(p.surface, sent.memory.buffer, 0, 0);
  // A window shown smaller than its size has the geometry of what it shows; and the window's size
  // again once after.
  // Given a geometry larger than the surface, mutter 43 configured sizes from 512 x 288 to
  // 2944 x 1656 for a full-screen window on a 1536 x 864 monitor.
  if (p.shell != nullptr && (p.shownSmaller || p.ownGeometry))
    xdg_surface_set_window_geometry(p.shell, 0, 0, p.logicalWidth, p.logicalHeight);
  p.ownGeometry = p.shownSmaller;
  const picture::Rect whole{0, 0, p.width, p.height};
  picture::Rect changed;
  for (int i = 0; i < std::max(count, 1); ++i) {
    const picture::Rect& r = count > 0 ? rects[i] : whole;
    if (wl_proxy_get_version(reinterpret_cast<wl_proxy*>(p.surface)) >= 4)
      wl_surface_damage_buffer(p.surface, r.x, r.y, r.w, r.h);
    else if (viewed)  // an older surface takes damage in its own coordinates, scaled by a fraction
      wl_surface_damage(p.surface, 0, 0, INT32_MAX, INT32_MAX);
    else  // an older surface takes damage in its own coordinates: whole blocks of the scale
      wl_surface_damage(p.surface, r.x / p.scale, r.y / p.scale, (r.w + p.scale - 1) / p.scale + 1,
                        (r.h + p.scale - 1) / p.scale + 1);
    changed = Union(changed, r);
  }
  for (int i = 0; i < p.count; ++i)
    if (i != p.handedOut) p.buffers[i].stale = Union(p.buffers[i].stale, changed);
  sent.busy = true;
  sent.stale = picture::Rect{};  // it holds every frame now
  p.lastSent = p.handedOut;
  p.handedOut = -1;
  wl_surface_commit(p.surface);
  wl_display_flush(p.display);
}

void AttachLastWaylandBuffer() {
  auto& p = Presenter();
  if (p.surface == nullptr || p.lastSent < 0) return;
  ShmBuffer& last = p.buffers[p.lastSent];
  wl_surface_attach(p.surface, last.memory.buffer, 0, 0);
  last.busy = true;  // held again until the compositor releases it
}

void ForgetWaylandSurface() {
  auto& p = Presenter();
  if (p.surface == nullptr) return;
  DropBuffers();
  if (p.viewport != nullptr) wp_viewport_destroy(p.viewport);
  p.viewport = nullptr;
  p.destinationWidth = p.destinationHeight = -1;
  FollowWaylandSurface(nullptr);
  p.surface = nullptr;
  p.shell = nullptr;
  p.shownSmaller = p.ownGeometry = false;
}

void EndWaylandPresent() {
  auto& p = Presenter();
  ForgetWaylandSurface();
  EndWaylandOutputs();
  if (p.viewporter != nullptr) wp_viewporter_destroy(p.viewporter);
  if (p.shm != nullptr) wl_shm_destroy(p.shm);
  if (p.registry != nullptr) wl_registry_destroy(p.registry);
  if (p.queue != nullptr) wl_event_queue_destroy(p.queue);
  p = WaylandPresenter{};
}

}  // namespace desktop_device
