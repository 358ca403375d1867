// The Wayland present path: the picture in wl_shm buffers on SDL's own wl_surface.
//
// What it is for: on Wayland SDL has no plain-memory window surface; it would render the window
// surface with GL (on a software rasteriser where there is no GPU) and send the whole window every
// frame. Here the window gets two shared-memory buffers (a third only when the compositor holds
// both). Each frame writes a buffer the compositor has released, damages only the changed
// rectangle (in buffer pixels) and commits. A buffer the compositor held while others were sent
// missed those frames: it is brought up to date from the last buffer sent, in the rectangle they
// changed, before it is written again. Our objects live on an event queue of their own, so SDL's
// event pump never runs our listeners; the buffer releases are read here without waiting.
//
// What it deliberately does not do: the window itself (shell surface, full screen, keyboard and
// focus stay SDL's), wait for the compositor's frame callbacks (the program's pauses pace it), or
// convert pixels (the presenter draws into the SDL_Surface handed out, as it does on X11).
//
// The buffer is in device pixels, so the picture stays sharp (device_pixels.h): SDL's window size
// in pixels, with wl_surface_set_buffer_scale at a whole-number output scale, and through the
// viewport SDL keeps on its surface at a fractional one. SDL 2.26 owns that viewport: a surface has
// at most one, and asking for a second ends the connection, so none is made here.
#include "wayland_present.h"

#include <SDL_syswm.h>
#include <poll.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#include "device_pixels.h"

namespace sdl_device {
namespace {

constexpr int kMostBuffers = 3;

struct ShmBuffer {
  wl_buffer* buffer = nullptr;
  void* pixels = nullptr;
  std::size_t bytes = 0;
  bool busy = false;           // sent, and not released by the compositor yet
  SDL_Rect stale{0, 0, 0, 0};  // changed by frames sent in other buffers since this one was written
};

struct WaylandPresenter {
  wl_display* display = nullptr;
  wl_event_queue* queue = nullptr;
  wl_registry* registry = nullptr;
  wl_shm* shm = nullptr;
  bool unusable = false;  // no shared memory from this compositor: nothing can be shown

  SDL_Window* window = nullptr;
  wl_surface* surface = nullptr;
  int width = 0, height = 0;  // buffer size in device pixels
  int scale = 1, sentScale = 0;
  std::array<ShmBuffer, kMostBuffers> buffers;
  int count = 0;
  int handedOut = -1;  // handed out to be drawn into, not sent yet
  int lastSent = -1;
  SDL_Surface* view = nullptr;
};

WaylandPresenter& Presenter() {
  static WaylandPresenter presenter;
  return presenter;
}

SDL_Rect Union(const SDL_Rect& a, const SDL_Rect& b) {
  if (a.w <= 0 || a.h <= 0) return b;
  if (b.w <= 0 || b.h <= 0) return a;
  SDL_Rect both;
  SDL_UnionRect(&a, &b, &both);
  return both;
}

void OnGlobal(void* data, wl_registry* registry, uint32_t name, const char* interface,
              uint32_t /*version*/) {
  auto* p = static_cast<WaylandPresenter*>(data);
  if (std::strcmp(interface, wl_shm_interface.name) == 0 && p->shm == nullptr)
    p->shm = static_cast<wl_shm*>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
}
void OnGlobalRemove(void*, wl_registry*, uint32_t) {}
const wl_registry_listener kRegistryListener = {OnGlobal, OnGlobalRemove};

void OnRelease(void* data, wl_buffer*) {
  static_cast<ShmBuffer*>(data)->busy = false;
}
const wl_buffer_listener kBufferListener = {OnRelease};

// The display's shared-memory global, on our own queue; false when the compositor has none.
bool Connect(wl_display* display) {
  auto& p = Presenter();
  if (p.display == display && p.shm != nullptr) return true;
  if (p.unusable) return false;
  p.display = display;
  p.queue = wl_display_create_queue(display);
  auto* wrapper = static_cast<wl_display*>(wl_proxy_create_wrapper(display));
  if (p.queue == nullptr || wrapper == nullptr) {
    p.unusable = true;
    return false;
  }
  wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(wrapper), p.queue);
  p.registry = wl_display_get_registry(wrapper);
  wl_proxy_wrapper_destroy(wrapper);
  wl_registry_add_listener(p.registry, &kRegistryListener, &p);
  if (wl_display_roundtrip_queue(display, p.queue) < 0 || p.shm == nullptr) {
    SDL_SetError("the Wayland compositor offers no shared memory (wl_shm)");
    p.unusable = true;
    return false;
  }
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
  auto& p = Presenter();
  const int stride = width * 4;
  b.bytes = static_cast<std::size_t>(stride) * height;
  const int fd = memfd_create("spray-picture", MFD_CLOEXEC);
  if (fd < 0) return false;
  if (ftruncate(fd, static_cast<off_t>(b.bytes)) != 0) {
    close(fd);
    return false;
  }
  b.pixels = mmap(nullptr, b.bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  if (b.pixels == MAP_FAILED) {
    b.pixels = nullptr;
    close(fd);
    return false;
  }
  wl_shm_pool* pool = wl_shm_create_pool(p.shm, fd, static_cast<int32_t>(b.bytes));
  b.buffer = wl_shm_pool_create_buffer(pool, 0, width, height, stride, WL_SHM_FORMAT_XRGB8888);
  wl_shm_pool_destroy(pool);
  close(fd);  // the pool holds the memory now
  wl_buffer_add_listener(b.buffer, &kBufferListener, &b);
  b.busy = false;
  b.stale = SDL_Rect{0, 0, width, height};
  return true;
}

void DropBuffers() {
  auto& p = Presenter();
  for (auto& b : p.buffers) {
    if (b.buffer != nullptr) wl_buffer_destroy(b.buffer);
    if (b.pixels != nullptr) munmap(b.pixels, b.bytes);
    b = ShmBuffer{};
  }
  p.count = 0;
  p.handedOut = p.lastSent = -1;
  if (p.view != nullptr) SDL_FreeSurface(p.view);
  p.view = nullptr;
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
  p.view = SDL_CreateRGBSurfaceWithFormatFrom(p.buffers[0].pixels, width, height, 32, width * 4,
                                              SDL_PIXELFORMAT_RGB888);
  if (p.view == nullptr) {
    DropBuffers();
    return false;
  }
  p.width = width;
  p.height = height;
  return true;
}

// Copies the rectangle from the last buffer sent, which holds every frame so far.
void BringUpToDate(ShmBuffer& b) {
  auto& p = Presenter();
  if (b.stale.w <= 0 || b.stale.h <= 0 || p.lastSent < 0 || &b == &p.buffers[p.lastSent]) return;
  const auto* from = static_cast<const Uint8*>(p.buffers[p.lastSent].pixels);
  auto* to = static_cast<Uint8*>(b.pixels);
  const std::size_t pitch = static_cast<std::size_t>(p.width) * 4;
  for (int y = b.stale.y; y < b.stale.y + b.stale.h; ++y) {
    const std::size_t at = y * pitch + static_cast<std::size_t>(b.stale.x) * 4;
    std::memcpy(to + at, from + at, static_cast<std::size_t>(b.stale.w) * 4);
  }
  b.stale = SDL_Rect{0, 0, 0, 0};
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

}  // namespace

SDL_Surface* WaylandSurface(SDL_Window* window) {
  auto& p = Presenter();
  if (window != p.window) {
    ForgetWaylandWindow(p.window);
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_WAYLAND ||
        !Connect(info.info.wl.display))
      return nullptr;
    p.window = window;
    p.surface = info.info.wl.surface;
    p.sentScale = 0;
  }
  int pixels = 0, pixelsHigh = 0, points = 0, pointsHigh = 0;
  SDL_GetWindowSizeInPixels(window, &pixels, &pixelsHigh);
  SDL_GetWindowSize(window, &points, &pointsHigh);
  const picture::DeviceBuffer buffer =
      picture::DeviceBufferFor(points, pointsHigh, pixels, pixelsHigh);
  if (buffer.width <= 0) return nullptr;
  p.scale = buffer.bufferScale;
  if ((buffer.width != p.width || buffer.height != p.height) &&
      !Resize(buffer.width, buffer.height))
    return nullptr;
  const int index = FreeBuffer();
  if (index < 0) return nullptr;
  ShmBuffer& b = p.buffers[index];
  BringUpToDate(b);
  p.view->pixels = b.pixels;
  p.handedOut = index;
  return p.view;
}

void SendWaylandSurface(SDL_Window* window, const SDL_Rect* rects, int count) {
  auto& p = Presenter();
  if (window != p.window || p.handedOut < 0) return;
  ShmBuffer& sent = p.buffers[p.handedOut];
  if (p.scale != p.sentScale) {
    wl_surface_set_buffer_scale(p.surface, p.scale);
    p.sentScale = p.scale;
  }
  wl_surface_attach(p.surface, sent.buffer, 0, 0);
  const SDL_Rect whole{0, 0, p.width, p.height};
  SDL_Rect changed{0, 0, 0, 0};
  for (int i = 0; i < std::max(count, 1); ++i) {
    const SDL_Rect& r = count > 0 ? rects[i] : whole;
    if (wl_proxy_get_version(reinterpret_cast<wl_proxy*>(p.surface)) >= 4)
      wl_surface_damage_buffer(p.surface, r.x, r.y, r.w, r.h);
    else  // an older surface takes damage in its own coordinates: whole blocks of the scale
      wl_surface_damage(p.surface, r.x / p.scale, r.y / p.scale, (r.w + p.scale - 1) / p.scale + 1,
                        (r.h + p.scale - 1) / p.scale + 1);
    changed = Union(changed, r);
  }
  for (int i = 0; i < p.count; ++i)
    if (i != p.handedOut) p.buffers[i].stale = Union(p.buffers[i].stale, changed);
  sent.busy = true;
  sent.stale = SDL_Rect{0, 0, 0, 0};  // it holds every frame now
  p.lastSent = p.handedOut;
  p.handedOut = -1;
  wl_surface_commit(p.surface);
  wl_display_flush(p.display);
}

void ForgetWaylandWindow(SDL_Window* window) {
  auto& p = Presenter();
  if (window == nullptr || window != p.window) return;
  DropBuffers();
  p.window = nullptr;
  p.surface = nullptr;
}

void EndWaylandPresent() {
  auto& p = Presenter();
  ForgetWaylandWindow(p.window);
  if (p.shm != nullptr) wl_shm_destroy(p.shm);
  if (p.registry != nullptr) wl_registry_destroy(p.registry);
  if (p.queue != nullptr) wl_event_queue_destroy(p.queue);
  p = WaylandPresenter{};
}

}  // namespace sdl_device
