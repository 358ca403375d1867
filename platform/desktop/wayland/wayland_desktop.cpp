// The Wayland compositor checked, asked for full screen, and watched (wayland_desktop.h).
//
// What it is for: SDL 2.26 dereferences the seat it never got on a compositor without one (a
// crash at start), asks for full screen on the output of its display 0 (so on a desktop of two
// outputs the toy opens on the first, where the user may not be, and on sway gets no keyboard
// focus there), and turns a broken connection into an ordinary quit. The check is a connection
// of its own, made and closed before SDL starts; full screen is the xdg toplevel's request with no
// output, which lets the compositor choose, made on SDL's own toplevel: SDL takes the state from
// the configure that answers it, as it does for a compositor's own full screen. At the start it is
// asked once the compositor has drawn the new window (a frame callback): each compositor puts a
// new window where the user is (the focused output, the pointer's) and keeps a full-screen window
// on its output, but mutter puts a window asked for full screen before it is drawn on its first
// monitor.
//
// What it deliberately does not do: keep a connection (the check's is closed at once), or choose
// an output itself (unless --monitor=N names one: the Nth wl_output the compositor lists).
#include "wayland_desktop.h"

#include <SDL_syswm.h>
#include <poll.h>
#include <wayland-client.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "device_settings.h"
#include "wayland_present.h"
#include "xdg-shell-client-protocol.h"

namespace desktop_device {
namespace {

struct Globals {
  bool compositor = false, shm = false, shell = false, seat = false;
};

void OnGlobal(void* data, wl_registry*, uint32_t, const char* interface, uint32_t) {
  auto* g = static_cast<Globals*>(data);
  if (std::strcmp(interface, "wl_compositor") == 0) g->compositor = true;
  if (std::strcmp(interface, "wl_shm") == 0) g->shm = true;
  if (std::strcmp(interface, "xdg_wm_base") == 0) g->shell = true;
  if (std::strcmp(interface, "wl_seat") == 0) g->seat = true;
}
void OnGlobalRemove(void*, wl_registry*, uint32_t) {}
const wl_registry_listener kListener = {OnGlobal, OnGlobalRemove};

std::string DisplayName() {
  const char* name = std::getenv("WAYLAND_DISPLAY");
  return std::string("the Wayland compositor \"") + (name != nullptr ? name : "") + "\"";
}

xdg_toplevel* ToplevelOf(SDL_Window* window, wl_display** display) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (window == nullptr || !SDL_GetWindowWMInfo(window, &info) ||
      info.subsystem != SDL_SYSWM_WAYLAND)
    return nullptr;
  if (display != nullptr) *display = info.info.wl.display;
  return info.info.wl.xdg_toplevel;
}

void OnFrameDone(void* data, wl_callback*, uint32_t) {
  *static_cast<bool*>(data) = true;
}
const wl_callback_listener kFrameListener = {OnFrameDone};

// Waits, at most `ms` milliseconds, until the compositor has drawn what the surface holds: the
// window is on an output then. On a queue of our own, so no listener of SDL's runs meanwhile.
void WaitUntilDrawn(wl_display* display, wl_surface* surface, int ms) {
  wl_event_queue* queue = wl_display_create_queue(display);
  auto* wrapper = static_cast<wl_surface*>(wl_proxy_create_wrapper(surface));
  if (queue == nullptr || wrapper == nullptr) {
    if (wrapper != nullptr) wl_proxy_wrapper_destroy(wrapper);
    if (queue != nullptr) wl_event_queue_destroy(queue);
    return;
  }
  wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(wrapper), queue);
  wl_callback* frame = wl_surface_frame(wrapper);
  wl_proxy_wrapper_destroy(wrapper);
  bool drawn = false;
  wl_callback_add_listener(frame, &kFrameListener, &drawn);
  wl_surface_commit(surface);
  const Uint64 end = SDL_GetTicks64() + static_cast<Uint64>(ms);
  while (!drawn && wl_display_get_error(display) == 0) {
    const Uint64 now = SDL_GetTicks64();
    if (now >= end) break;
    while (wl_display_prepare_read_queue(display, queue) != 0)
      wl_display_dispatch_queue_pending(display, queue);
    wl_display_flush(display);
    pollfd ready{wl_display_get_fd(display), POLLIN, 0};
    if (poll(&ready, 1, static_cast<int>(end - now)) > 0)
      wl_display_read_events(display);  // SDL's events wait in SDL's queue for its next pump
    else
      wl_display_cancel_read(display);
    wl_display_dispatch_queue_pending(display, queue);
  }
  wl_callback_destroy(frame);
  wl_event_queue_destroy(queue);
}

// Sends again the size limits SDL keeps for a borderless window's content. libdecor sends them
// with its title bar counted when it first decorates the window, before SDL hides the frame, and
// sends them again only with the next configure; mutter asked for full screen before that sizes
// the window to its monitor plus the title bar (24 pixels too tall with the cairo plugin). They
// are not dropped instead: mutter maximizes a new window of its monitor's size without limits,
// and SDL then shows Alt+Enter's window maximized, in the monitor's corner.
void SendContentSizeLimits(SDL_Window* window, xdg_toplevel* toplevel) {
  const Uint32 flags = SDL_GetWindowFlags(window);
  if ((flags & SDL_WINDOW_BORDERLESS) == 0) return;  // libdecor's count the frame it shows
  int minWidth = 0, minHeight = 0, maxWidth = 0, maxHeight = 0;
  if (flags & SDL_WINDOW_RESIZABLE) {
    SDL_GetWindowMinimumSize(window, &minWidth, &minHeight);
    SDL_GetWindowMaximumSize(window, &maxWidth, &maxHeight);
  } else {
    SDL_GetWindowSize(window, &minWidth, &minHeight);
    maxWidth = minWidth;
    maxHeight = minHeight;
  }
  xdg_toplevel_set_min_size(toplevel, minWidth, minHeight);
  xdg_toplevel_set_max_size(toplevel, maxWidth, maxHeight);
}

struct Outputs {
  wl_registry* registry = nullptr;
  std::vector<uint32_t> names;  // the wl_output globals in the order the compositor lists them
};

void OnOutputGlobal(void* data, wl_registry*, uint32_t name, const char* interface, uint32_t) {
  if (std::strcmp(interface, "wl_output") == 0) static_cast<Outputs*>(data)->names.push_back(name);
}
const wl_registry_listener kOutputListener = {OnOutputGlobal, OnGlobalRemove};

// Output `number` (1 the first) of the compositor, bound on SDL's connection for the request that
// names it; null when there is no such output. Kept for the rest of the run: a version 1 output
// cannot be released.
wl_output* NumberedOutput(wl_display* display, int number) {
  static wl_output* bound = nullptr;
  if (bound != nullptr || number < 1) return bound;
  wl_event_queue* queue = wl_display_create_queue(display);
  auto* wrapper = static_cast<wl_display*>(wl_proxy_create_wrapper(display));
  if (queue != nullptr && wrapper != nullptr) {
    wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(wrapper), queue);
    Outputs outputs;
    outputs.registry = wl_display_get_registry(wrapper);
    wl_registry_add_listener(outputs.registry, &kOutputListener, &outputs);
    if (wl_display_roundtrip_queue(display, queue) >= 0 &&
        number <= static_cast<int>(outputs.names.size())) {
      bound = static_cast<wl_output*>(
          wl_registry_bind(outputs.registry, outputs.names[number - 1], &wl_output_interface, 1));
      // Its events (it has no listener) go where they are dropped, not to a queue that goes now.
      wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(bound), nullptr);
    }
    wl_registry_destroy(outputs.registry);
  }
  if (wrapper != nullptr) wl_proxy_wrapper_destroy(wrapper);
  if (queue != nullptr) wl_event_queue_destroy(queue);
  return bound;
}

}  // namespace

bool CheckWaylandDesktop(std::string& why, bool& reached) {
  wl_display* display = wl_display_connect(nullptr);
  reached = display != nullptr;
  if (display == nullptr) {
    const char* name = std::getenv("WAYLAND_DISPLAY");
    why = std::string("cannot open the display \"") + (name != nullptr ? name : "") +
          "\": no Wayland compositor answers";
    return false;
  }
  Globals globals;
  wl_registry* registry = wl_display_get_registry(display);
  wl_registry_add_listener(registry, &kListener, &globals);
  const bool answered = wl_display_roundtrip(display) >= 0;
  wl_registry_destroy(registry);
  wl_display_disconnect(display);
  if (!answered)
    why = DisplayName() + " closed the connection at once";
  else if (!globals.compositor)
    why = DisplayName() + " offers no surfaces (wl_compositor)";
  else if (!globals.shm)
    why = DisplayName() + " offers no shared memory (wl_shm)";
  else if (!globals.shell)
    why = DisplayName() + " offers no desktop windows (xdg_wm_base)";
  else if (!globals.seat)
    why = DisplayName() + " offers no seat (wl_seat): there is no keyboard to play with";
  return why.empty();
}

bool AskWaylandFullScreen(SDL_Window* window, bool on, bool onceShown) {
  wl_display* display = nullptr;
  xdg_toplevel* toplevel = ToplevelOf(window, &display);
  if (toplevel == nullptr) return false;
  if (on && onceShown) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    SendContentSizeLimits(window, toplevel);  // committed with the wait's commit
    // Drawn within milliseconds as a rule; a loaded machine's compositor took over a quarter
    // second, and mutter then put the window on its first monitor.
    if (SDL_GetWindowWMInfo(window, &info)) WaitUntilDrawn(display, info.info.wl.surface, 2000);
    // Once placed, the window takes the size of the monitor the compositor chooses: mutter keeps
    // a full-screen window within the size limits SDL sends with every configure, a fixed size
    // the window was made with. A window back from Alt+Enter's is resizable as well.
    SDL_SetWindowResizable(window, SDL_TRUE);
    // mutter takes a window's size limits from its last commit, and keeps a full-screen window
    // whose largest size is smaller than the monitor at that size: the fixed size committed so
    // far made it 1920 x 1080 on a 2560 x 1440 monitor. The limits SDL sent just now are
    // committed before full screen is asked.
    if (SDL_GetWindowWMInfo(window, &info)) wl_surface_commit(info.info.wl.surface);
  }
  if (on)  // on the output --monitor=N names, else the compositor's choice
    xdg_toplevel_set_fullscreen(toplevel,
                                NumberedOutput(display, platform::CurrentDeviceSettings().monitor));
  else
    xdg_toplevel_unset_fullscreen(toplevel);
  // The configure that answers comes to SDL's listeners before the next frame is drawn, so that
  // frame has the new size already.
  wl_display_roundtrip(display);
  return true;
}

void WaitUntilWaylandWindowPlaced(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_WAYLAND) return;
  WaitUntilDrawn(info.info.wl.display, info.info.wl.surface, 2000);
  SDL_PumpEvents();
}

void HideWaylandWindow(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_WAYLAND) {
    // The state SDL acknowledged is committed first, with the picture's buffer: weston 10's shell
    // hears of a commit only while weston holds a buffer of the surface, and weston lets go of a
    // shared-memory buffer once it has copied it. A window hidden while weston's shell still has
    // it full screen leaves the shell's black backdrop over the whole output, with nothing drawn
    // over it (not even the window shown again).
    AttachLastWaylandBuffer(window);
    wl_surface_commit(info.info.wl.surface);
    wl_display_roundtrip(info.info.wl.display);
  }
  SDL_HideWindow(window);
}

bool WaylandConnectionLost(SDL_Window* window, std::string& why) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (window == nullptr || !SDL_GetWindowWMInfo(window, &info) ||
      info.subsystem != SDL_SYSWM_WAYLAND)
    return false;
  const int error = wl_display_get_error(info.info.wl.display);
  if (error == 0) return false;
  why = "the connection to " + DisplayName() + " was lost (" +
        (error == EPROTO ? std::string("a protocol error") : std::string(std::strerror(error))) +
        ")";
  return true;
}

}  // namespace desktop_device
