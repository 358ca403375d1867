// The device's connection to the Wayland compositor and the globals it uses.
#pragma once

#include <wayland-client.h>

#include <cstdint>
#include <string>
#include <vector>

struct xdg_wm_base;
struct wp_viewporter;
struct zxdg_decoration_manager_v1;
struct zwp_idle_inhibit_manager_v1;

namespace desktop_device {

struct WaylandGlobals {
  wl_display* display = nullptr;
  wl_registry* registry = nullptr;
  wl_compositor* compositor = nullptr;
  wl_shm* shm = nullptr;
  xdg_wm_base* shell = nullptr;
  wl_seat* seat = nullptr;
  std::uint32_t seatName = 0;  // the registry's, to tell when it goes
  // Optional: none where the compositor does not offer it.
  zxdg_decoration_manager_v1* decorations = nullptr;  // none: the client draws frames (libdecor)
  zwp_idle_inhibit_manager_v1* idleInhibit = nullptr;
  std::vector<std::uint32_t> outputs;  // the wl_output globals in the order they were announced
  wl_output* numbered = nullptr;       // the one --monitor=N names, bound when asked for
  // The seat came or went (wayland_keyboard.h follows it).
  void (*seatChanged)(void* data) = nullptr;
  void* seatData = nullptr;
};

// Connects to the compositor WAYLAND_DISPLAY names and binds what the device uses; false with one
// line saying what is missing (`reached` false when no compositor answered at all).
bool ConnectWayland(WaylandGlobals& globals, std::string& why, bool& reached);
void DisconnectWayland(WaylandGlobals& globals);

// Output `number` (1 the first) as the compositor lists them; null when there is no such output.
wl_output* NumberedWaylandOutput(WaylandGlobals& globals, int number);

// "the Wayland compositor "NAME"", for messages.
std::string WaylandDisplayName();

}  // namespace desktop_device
