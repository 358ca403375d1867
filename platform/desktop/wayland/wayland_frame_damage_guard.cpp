// Keeps SDL 2.26 from damaging the whole window every frame on Wayland, and lets the device hear
// which outputs SDL's window surface is on.
//
// SDL keeps a frame callback on each window it makes; when the compositor calls it, SDL damages
// the whole surface and asks for the next one. The damage waits for the surface's next commit,
// which is the device's own with each frame (wayland_present.cpp), so every frame the compositor
// is told the whole window changed and repaints all of it (sway: the whole output), where the
// device damages only the rectangle that changed. The device draws every pixel of the surface
// itself and damages what it changes, so that callback has nothing to add here.
//
// The program defines wl_proxy_add_listener itself (the dynamic linker binds SDL's calls to it)
// and hands every call on to the library's own, but one: a listener of SDL's on a wl_callback,
// added by SDL, gets a listener that does nothing instead. The callback then fires once, is not
// asked again, and its object stays SDL's, which destroys it with the window as before. The other
// wl_callback SDL 2.26 listens on is an OpenGL window's swap pacing, and the device makes no
// OpenGL window on Wayland.
//
// A listener of SDL's on a wl_surface gets the device's (wayland_outputs.cpp) instead, which hands
// every event on to SDL's with SDL's data and notes the outputs the surface enters and leaves:
// those events go to the surface's one listener alone, and without them the device would need a
// sub-surface of its own to hear them, which costs the compositor more each frame.
//
// Built only where SDL is linked to libwayland-client directly (the build checks): an SDL that
// loads it at run time never reaches this, and the device makes its sub-surface then.
#include <dlfcn.h>
#include <wayland-client.h>

#include <cstring>

#include "wayland_outputs.h"

namespace {

using AddListener = int(wl_proxy*, void (**)(void), void*);

AddListener* Library() {
  static auto* const function =
      reinterpret_cast<AddListener*>(dlsym(RTLD_NEXT, "wl_proxy_add_listener"));
  return function;
}

// Whether this code address lies in SDL's own library.
bool InSdl(const void* address) {
  Dl_info info;
  if (address == nullptr || dladdr(address, &info) == 0 || info.dli_fname == nullptr) return false;
  const char* base = std::strrchr(info.dli_fname, '/');
  return std::strncmp(base != nullptr ? base + 1 : info.dli_fname, "libSDL2", 7) == 0;
}

void Ignore(void*, wl_callback*, uint32_t) {}
const wl_callback_listener kIgnored = {Ignore};

}  // namespace

extern "C" int wl_proxy_add_listener(wl_proxy* proxy, void (**implementation)(void), void* data) {
  AddListener* library = Library();
  if (library == nullptr) return -1;
  const char* type = proxy != nullptr ? wl_proxy_get_class(proxy) : "";
  const bool callback = std::strcmp(type, "wl_callback") == 0;
  const bool surface = std::strcmp(type, "wl_surface") == 0;
  if ((!callback && !surface) || implementation == nullptr ||
      !InSdl(reinterpret_cast<const void*>(implementation[0])) ||
      !InSdl(__builtin_return_address(0)))
    return library(proxy, implementation, data);
  if (callback)
    implementation =
        reinterpret_cast<void (**)(void)>(const_cast<wl_callback_listener*>(&kIgnored));
  else
    implementation = reinterpret_cast<void (**)(void)>(const_cast<void*>(
        desktop_device::HearSdlSurface(reinterpret_cast<wl_surface*>(proxy), implementation)));
  return library(proxy, implementation, data);
}
