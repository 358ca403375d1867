// A reference Wayland client for the compositor's share of the toy's cost (scripts/bench.sh): it
// does what the toy does to the screen while it sprays, in the plainest way, so that the
// compositor's CPU with the toy can be set against its CPU with this.
//
//   wayland_reference [--seconds=S] [--box=N]
//
// A full-screen window (the output's size, as the compositor configures it) of black
// shared-memory pixels. A compositor that gives the window no size before it is shown (sway:
// it makes a window full screen only once it is mapped) gets the first output's mode, and a
// window given another size later is made anew at that size; every 14 ms (the toy's frame) N x N
// pixels around its centre change (16: the toy's 8 x 8 spray box at the factor of a 1920 x 1080
// output), only that box is damaged (in buffer pixels) and the surface committed, the whole surface
// opaque. Two buffers written in turn, a third while the compositor holds both; the box is written
// whole into each before it is sent, so every buffer shows the latest frame. Ends after S seconds
// (0: never, the default) or when the compositor goes; exit 1 with one line on stderr when it
// cannot start.
#include <fcntl.h>
#include <poll.h>
#include <sys/mman.h>
#include <time.h>
#include <unistd.h>
#include <wayland-client.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "xdg-shell-client-protocol.h"

namespace {

constexpr int kFrameMs = 14;
constexpr int kMostBuffers = 3;
constexpr std::uint32_t kOpaqueBlack = 0xff000000u;  // ARGB8888

struct Buffer {
  wl_buffer* buffer = nullptr;
  std::uint32_t* pixels = nullptr;
  std::size_t bytes = 0;
  bool busy = false;
};

struct Client {
  wl_compositor* compositor = nullptr;
  wl_shm* shm = nullptr;
  xdg_wm_base* shell = nullptr;
  wl_output* output = nullptr;                    // the first one
  int modeWidth = 0, modeHeight = 0;              // its current mode
  int configuredWidth = 0, configuredHeight = 0;  // the compositor's latest size, 0: none yet
  wl_surface* surface = nullptr;
  xdg_surface* xdgSurface = nullptr;
  xdg_toplevel* toplevel = nullptr;
  int width = 0, height = 0;  // the buffers' size
  bool configured = false, closed = false;
  Buffer buffers[kMostBuffers];
  int count = 0;
};

int Fail(const std::string& why) {
  std::fprintf(stderr, "wayland_reference: %s\n", why.c_str());
  return 1;
}

void OnPing(void*, xdg_wm_base* shell, uint32_t serial) {
  xdg_wm_base_pong(shell, serial);
}
const xdg_wm_base_listener kShellListener = {OnPing};

void OnGeometry(void*, wl_output*, int32_t, int32_t, int32_t, int32_t, int32_t, const char*,
                const char*, int32_t) {}
void OnMode(void* data, wl_output*, uint32_t flags, int32_t width, int32_t height, int32_t) {
  if ((flags & WL_OUTPUT_MODE_CURRENT) == 0) return;
  auto* c = static_cast<Client*>(data);
  c->modeWidth = width;
  c->modeHeight = height;
}
void OnOutputDone(void*, wl_output*) {}
void OnScale(void*, wl_output*, int32_t) {}
void OnOutputName(void*, wl_output*, const char*) {}
void OnOutputDescription(void*, wl_output*, const char*) {}
const wl_output_listener kOutputListener = {OnGeometry, OnMode,       OnOutputDone,
                                            OnScale,    OnOutputName, OnOutputDescription};

void OnGlobal(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t) {
  auto* c = static_cast<Client*>(data);
  if (std::strcmp(interface, "wl_compositor") == 0)
    c->compositor =
        static_cast<wl_compositor*>(wl_registry_bind(registry, name, &wl_compositor_interface, 4));
  else if (std::strcmp(interface, "wl_shm") == 0)
    c->shm = static_cast<wl_shm*>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
  else if (std::strcmp(interface, "xdg_wm_base") == 0) {
    c->shell =
        static_cast<xdg_wm_base*>(wl_registry_bind(registry, name, &xdg_wm_base_interface, 1));
    xdg_wm_base_add_listener(c->shell, &kShellListener, nullptr);
  } else if (std::strcmp(interface, "wl_output") == 0 && c->output == nullptr) {
    c->output = static_cast<wl_output*>(wl_registry_bind(registry, name, &wl_output_interface, 1));
    wl_output_add_listener(c->output, &kOutputListener, c);
  }
}
void OnGlobalRemove(void*, wl_registry*, uint32_t) {}
const wl_registry_listener kRegistryListener = {OnGlobal, OnGlobalRemove};

void OnSurfaceConfigure(void* data, xdg_surface* surface, uint32_t serial) {
  xdg_surface_ack_configure(surface, serial);
  static_cast<Client*>(data)->configured = true;
}
const xdg_surface_listener kSurfaceListener = {OnSurfaceConfigure};

void OnToplevelConfigure(void* data, xdg_toplevel*, int32_t width, int32_t height, wl_array*) {
  auto* c = static_cast<Client*>(data);
  if (width > 0 && height > 0) {
    c->configuredWidth = width;
    c->configuredHeight = height;
  }
}
void OnToplevelClose(void* data, xdg_toplevel*) {
  static_cast<Client*>(data)->closed = true;
}
void OnBounds(void*, xdg_toplevel*, int32_t, int32_t) {}
void OnCapabilities(void*, xdg_toplevel*, wl_array*) {}
const xdg_toplevel_listener kToplevelListener = {OnToplevelConfigure, OnToplevelClose, OnBounds,
                                                 OnCapabilities};

void OnRelease(void* data, wl_buffer*) {
  static_cast<Buffer*>(data)->busy = false;
}
const wl_buffer_listener kBufferListener = {OnRelease};

bool AddBuffer(Client& c) {
  const int stride = c.width * 4;
  const std::size_t bytes = static_cast<std::size_t>(stride) * c.height;
  const int fd = memfd_create("wayland-reference", MFD_CLOEXEC);
  if (fd < 0 || ftruncate(fd, static_cast<off_t>(bytes)) != 0) {
    if (fd >= 0) close(fd);
    return false;
  }
  void* memory = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  if (memory == MAP_FAILED) {
    close(fd);
    return false;
  }
  wl_shm_pool* pool = wl_shm_create_pool(c.shm, fd, static_cast<int32_t>(bytes));
  Buffer& b = c.buffers[c.count++];
  // Opaque ARGB8888, as the toy sends: mutter 43 keeps a copy of every XRGB8888 buffer.
  b.buffer = wl_shm_pool_create_buffer(pool, 0, c.width, c.height, stride, WL_SHM_FORMAT_ARGB8888);
  wl_shm_pool_destroy(pool);
  close(fd);
  b.pixels = static_cast<std::uint32_t*>(memory);
  std::fill(b.pixels, b.pixels + bytes / 4, kOpaqueBlack);
  b.bytes = bytes;
  wl_buffer_add_listener(b.buffer, &kBufferListener, &b);
  return true;
}

void DropBuffers(Client& c) {
  for (int i = 0; i < c.count; ++i) {
    wl_buffer_destroy(c.buffers[i].buffer);
    munmap(c.buffers[i].pixels, c.buffers[i].bytes);
    c.buffers[i] = Buffer{};
  }
  c.count = 0;
}

// A buffer the compositor has released (a new one while it holds every one); null when none.
Buffer* FreeBuffer(Client& c) {
  for (int i = 0; i < c.count; ++i)
    if (!c.buffers[i].busy) return &c.buffers[i];
  if (c.count < kMostBuffers && AddBuffer(c)) return &c.buffers[c.count - 1];
  return nullptr;
}

// The box's pixels at frame `frame`: a colour that changes each frame, as the spray's dots do.
void WriteBox(const Client& c, Buffer& b, int frame, int x0, int y0, int n) {
  for (int y = y0; y < y0 + n; ++y)
    for (int x = x0; x < x0 + n; ++x)
      b.pixels[static_cast<std::size_t>(y) * c.width + x] =
          kOpaqueBlack | 0x00040404u * static_cast<std::uint32_t>((frame + x * 7 + y * 13) % 64);
}

// Every object of ours destroyed, then the connection closed.
void Disconnect(wl_display* display, wl_registry* registry, Client& c) {
  DropBuffers(c);
  if (c.toplevel != nullptr) xdg_toplevel_destroy(c.toplevel);
  if (c.xdgSurface != nullptr) xdg_surface_destroy(c.xdgSurface);
  if (c.surface != nullptr) wl_surface_destroy(c.surface);
  if (c.output != nullptr) wl_output_destroy(c.output);
  if (c.shell != nullptr) xdg_wm_base_destroy(c.shell);
  if (c.shm != nullptr) wl_shm_destroy(c.shm);
  if (c.compositor != nullptr) wl_compositor_destroy(c.compositor);
  wl_registry_destroy(registry);
  wl_display_disconnect(display);
}

long long NowMs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<long long>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

// Reads and dispatches the compositor's events for at most `ms` milliseconds.
bool Pump(wl_display* display, int ms) {
  while (wl_display_prepare_read(display) != 0) wl_display_dispatch_pending(display);
  wl_display_flush(display);
  pollfd ready{wl_display_get_fd(display), POLLIN, 0};
  if (poll(&ready, 1, ms) > 0)
    wl_display_read_events(display);
  else
    wl_display_cancel_read(display);
  return wl_display_dispatch_pending(display) >= 0 && wl_display_get_error(display) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  int seconds = 0, box = 16;
  for (int i = 1; i < argc; ++i) {
    if (std::sscanf(argv[i], "--seconds=%d", &seconds) == 1 && seconds >= 0) continue;
    if (std::sscanf(argv[i], "--box=%d", &box) == 1 && box > 0) continue;
    return Fail(std::string("unknown argument ") + argv[i] +
                " (usage: wayland_reference [--seconds=S] [--box=N])");
  }
  wl_display* display = wl_display_connect(nullptr);
  if (display == nullptr) return Fail("no Wayland compositor to connect to (WAYLAND_DISPLAY)");
  Client c;
  wl_registry* registry = wl_display_get_registry(display);
  wl_registry_add_listener(registry, &kRegistryListener, &c);
  wl_display_roundtrip(display);
  wl_display_roundtrip(display);  // what the output says of itself
  if (c.compositor == nullptr || c.shm == nullptr || c.shell == nullptr)
    return Fail("the compositor lacks wl_compositor, wl_shm or xdg_wm_base");
  c.surface = wl_compositor_create_surface(c.compositor);
  c.xdgSurface = xdg_wm_base_get_xdg_surface(c.shell, c.surface);
  xdg_surface_add_listener(c.xdgSurface, &kSurfaceListener, &c);
  c.toplevel = xdg_surface_get_toplevel(c.xdgSurface);
  xdg_toplevel_add_listener(c.toplevel, &kToplevelListener, &c);
  xdg_toplevel_set_title(c.toplevel, "wayland_reference");
  xdg_toplevel_set_app_id(c.toplevel, "wayland_reference");
  xdg_toplevel_set_fullscreen(c.toplevel, nullptr);  // the output the compositor chooses
  wl_surface_commit(c.surface);
  const long long configureBy = NowMs() + 5000;
  while (!c.configured && NowMs() < configureBy)
    if (!Pump(display, 100)) return Fail("the compositor ended the connection");
  if (!c.configured) return Fail("the compositor did not configure the window within 5 s");
  if (c.configuredWidth == 0 && c.modeWidth == 0)
    return Fail("the compositor gave the full-screen window no size and has no output mode");

  const int wantedBox = box;
  int x0 = 0, y0 = 0;
  const long long end = seconds > 0 ? NowMs() + seconds * 1000LL : 0;
  long long next = NowMs();
  for (int frame = 0; !c.closed && (end == 0 || NowMs() < end); ++frame) {
    const int width = c.configuredWidth > 0 ? c.configuredWidth : c.modeWidth;
    const int height = c.configuredWidth > 0 ? c.configuredHeight : c.modeHeight;
    const bool resized = width != c.width || height != c.height;
    if (resized) {  // the first frame, or the compositor gave the window another size
      DropBuffers(c);
      c.width = width;
      c.height = height;
      box = std::min({wantedBox, width, height});
      x0 = (width - box) / 2;
      y0 = (height - box) / 2;
      wl_region* opaque = wl_compositor_create_region(c.compositor);
      wl_region_add(opaque, 0, 0, width, height);
      wl_surface_set_opaque_region(c.surface, opaque);
      wl_region_destroy(opaque);
    }
    if (Buffer* b = FreeBuffer(c)) {
      WriteBox(c, *b, frame, x0, y0, box);  // the whole box: the buffer holds this frame then
      b->busy = true;
      wl_surface_attach(c.surface, b->buffer, 0, 0);
      if (resized)
        wl_surface_damage_buffer(c.surface, 0, 0, c.width, c.height);
      else
        wl_surface_damage_buffer(c.surface, x0, y0, box, box);
      wl_surface_commit(c.surface);
    } else if (resized) {
      return Fail("no shared-memory buffer for the window");
    }
    next += kFrameMs;
    for (long long now = NowMs(); now < next; now = NowMs())
      if (!Pump(display, static_cast<int>(next - now))) {  // the compositor went
        Disconnect(display, registry, c);
        return 0;
      }
  }
  Disconnect(display, registry, c);
  return 0;
}
