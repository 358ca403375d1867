// The device's connection to the Wayland compositor (wayland_globals.h).
//
// What it is for: one connection the device owns, with every object on it. A compositor that
// lacks what the toy needs (surfaces, shared memory, desktop windows, a seat with a keyboard) is
// named at once, in one line, before any window is made. The shell's pings are answered here.
#include "wayland_globals.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "idle-inhibit-unstable-v1-client-protocol.h"
#include "xdg-decoration-unstable-v1-client-protocol.h"
#include "xdg-shell-client-protocol.h"

namespace desktop_device {
namespace {

// Connecting fills one WaylandGlobals from the registry's announcements, and the same registry
// listener keeps its seat and output list current for as long as events are dispatched. The
// listener is handed the address of that struct, so the struct must stay where it is until the
// disconnect. Outputs are kept as bare registry names and one is bound on demand by its number.
// Disconnecting destroys what was bound and resets the struct, also when the connect fails
// partway.
template <typename T>
T* Bind(wl_registry* registry, uint32_t name, const wl_interface& interface, uint32_t offered,
        uint32_t wanted) {
  // Binding above the offered version is a protocol error that ends the connection. With 4 wanted,
  // an offer of 6 binds 4 and an offer of 3 binds 3, so later requests must check the bound
  // version.
  return static_cast<T*>(wl_registry_bind(registry, name, &interface, std::min(offered, wanted)));
}

void OnPing(void*, xdg_wm_base* shell, uint32_t serial) {
  xdg_wm_base_pong(shell, serial);
}
const xdg_wm_base_listener kShellListener = {OnPing};

void OnGlobal(void* data, wl_registry* registry, uint32_t name, const char* interface,
              uint32_t version) {
  // The first global of a kind wins: with the pointer already set, a second seat matches no branch
  // and is ignored.
  auto& g = *static_cast<WaylandGlobals*>(data);
  const auto is = [interface](const wl_interface& i) {
    return std::strcmp(interface, i.name) == 0;
  };
  if (is(wl_compositor_interface) && g.compositor == nullptr) {
    g.compositor = Bind<wl_compositor>(registry, name, wl_compositor_interface, version, 4);
  } else if (is(wl_shm_interface) && g.shm == nullptr) {
    g.shm = Bind<wl_shm>(registry, name, wl_shm_interface, version, 1);
  } else if (is(xdg_wm_base_interface) && g.shell == nullptr) {
    g.shell = Bind<xdg_wm_base>(registry, name, xdg_wm_base_interface, version, 2);
    xdg_wm_base_add_listener(g.shell, &kShellListener, nullptr);
  } else if (is(wl_seat_interface) && g.seat == nullptr) {
    g.seat = Bind<wl_seat>(registry, name, wl_seat_interface, version, 5);
    g.seatName = name;
    // Called after the seat and its name are stored, so the callback finds the new seat in place;
    // on removal it runs while the old one still exists.
    if (g.seatChanged != nullptr) g.seatChanged(g.seatData);
  } else if (is(zxdg_decoration_manager_v1_interface) && g.decorations == nullptr) {
    g.decorations = Bind<zxdg_decoration_manager_v1>(
        registry, name, zxdg_decoration_manager_v1_interface, version, 1);
  } else if (is(zwp_idle_inhibit_manager_v1_interface) && g.idleInhibit == nullptr) {
    g.idleInhibit = Bind<zwp_idle_inhibit_manager_v1>(
        registry, name, zwp_idle_inhibit_manager_v1_interface, version, 1);
  } else if (is(wl_output_interface)) {
    g.outputs.push_back(name);
  }
}

void OnGlobalRemove(void* data, wl_registry*, uint32_t name) {
  auto& g = *static_cast<WaylandGlobals*>(data);
  // Later outputs move up a number: without 7, the names 5, 7, 9 leave 9 as number 2. A name that
  // is no output's erases nothing.
  std::erase(g.outputs, name);
  if (name == g.seatName && g.seat != nullptr) {
    if (g.seatChanged != nullptr) g.seatChanged(g.seatData);  // before it goes
    // The release request exists from seat version 5; for an older seat only the client's own
    // object can be destroyed.
    if (wl_seat_get_version(g.seat) >= WL_SEAT_RELEASE_SINCE_VERSION)
      wl_seat_release(g.seat);
    else
      wl_seat_destroy(g.seat);
    // With the pointer null again, a seat announced later is bound by OnGlobal.
    g.seat = nullptr;
    g.seatName = 0;
  }
}
const wl_registry_listener kRegistryListener = {OnGlobal, OnGlobalRemove};

}  // namespace

std::string WaylandDisplayName() {
  const char* name = std::getenv("WAYLAND_DISPLAY");
  return std::string("the Wayland compositor \"") + (name != nullptr ? name : "") + "\"";
}

bool ConnectWayland(WaylandGlobals& g, std::string& why, bool& reached) {
  g.display = wl_display_connect(nullptr);
  reached = g.display != nullptr;
  if (g.display == nullptr) {
    const char* name = std::getenv("WAYLAND_DISPLAY");
    why = std::string("cannot open the display \"") + (name != nullptr ? name : "") +
          "\": no Wayland compositor answers";
    return false;
  }
  g.registry = wl_display_get_registry(g.display);
  wl_registry_add_listener(g.registry, &kRegistryListener, &g);
  // The round trip returns once the globals announced so far have gone through OnGlobal, so a
  // pointer still null here means the compositor did not offer it. The first one missing gives the
  // reason.
  if (wl_display_roundtrip(g.display) < 0)
    why = WaylandDisplayName() + " closed the connection at once";
  else if (g.compositor == nullptr)
    why = WaylandDisplayName() + " offers no surfaces (wl_compositor)";
  else if (g.shm == nullptr)
    why = WaylandDisplayName() + " offers no shared memory (wl_shm)";
  else if (g.shell == nullptr)
    why = WaylandDisplayName() + " offers no desktop windows (xdg_wm_base)";
  else if (g.seat == nullptr)
    why = WaylandDisplayName() + " offers no seat (wl_seat): there is no keyboard to play with";
  // An empty reason is the mark of success, so the caller must pass `why` in empty.
  if (why.empty()) return true;
  // This also clears seatChanged and seatData, which have to be set again before another attempt.
  DisconnectWayland(g);
  return false;
}

wl_output* NumberedWaylandOutput(WaylandGlobals& g, int number) {
  // Once an output is bound it is returned whatever number is asked for; before that, a number out
  // of range gives null. With names 12 and 15, number 2 binds 15 and number 3 gives null.
  if (g.numbered != nullptr || number < 1 || number > static_cast<int>(g.outputs.size()))
    return g.numbered;
  g.numbered = static_cast<wl_output*>(
      wl_registry_bind(g.registry, g.outputs[number - 1], &wl_output_interface, 1));
  return g.numbered;
}

void DisconnectWayland(WaylandGlobals& g) {
  if (g.display == nullptr) return;
  if (g.numbered != nullptr) wl_output_destroy(g.numbered);
  if (g.idleInhibit != nullptr) zwp_idle_inhibit_manager_v1_destroy(g.idleInhibit);
  if (g.decorations != nullptr) zxdg_decoration_manager_v1_destroy(g.decorations);
  if (g.seat != nullptr) {
    if (wl_seat_get_version(g.seat) >= WL_SEAT_RELEASE_SINCE_VERSION)
      wl_seat_release(g.seat);
    else
      wl_seat_destroy(g.seat);
  }
  // The shell may go only after the windows made from it: destroying it while its surfaces live is
  // a protocol error.
  if (g.shell != nullptr) xdg_wm_base_destroy(g.shell);
  if (g.shm != nullptr) wl_shm_destroy(g.shm);
  if (g.compositor != nullptr) wl_compositor_destroy(g.compositor);
  if (g.registry != nullptr) wl_registry_destroy(g.registry);
  wl_display_disconnect(g.display);
  // The null display makes a second call return at once, and no pointer to a destroyed object is
  // left behind.
  g = WaylandGlobals{};
}

}  // namespace desktop_device
