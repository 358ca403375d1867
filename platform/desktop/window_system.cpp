// The choice of the window system by the display servers the environment names.
//
// With both a Wayland compositor and an X server named, native Wayland first: sharp at the
// output's scale, where X11 through Xwayland is enlarged by the compositor; X11 when the
// compositor does not answer. SDL_VIDEODRIVER=x11 (the variable people use to send programs to
// X11) keeps choosing X11; its other values are left aside.
#include "window_system.h"

#include <cstdlib>
#include <cstring>

namespace desktop_device {
namespace {

bool EnvironmentHas(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

bool Asked(const char* server) {
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  return driver != nullptr && std::strcmp(driver, server) == 0;
}

}  // namespace

std::unique_ptr<WindowSystem> MakeWindowSystem(std::string& why) {
  const bool wayland = EnvironmentHas("WAYLAND_DISPLAY"), x11 = EnvironmentHas("DISPLAY");
  if (!wayland && !x11) {
    why = "no display to open: neither DISPLAY nor WAYLAND_DISPLAY is set";
    return nullptr;
  }
  if (wayland && !Asked("x11")) {
    bool reached = true;
    std::unique_ptr<WindowSystem> system = MakeWaylandWindowSystem(why, reached);
    if (system != nullptr || reached || !x11) return system;
    why.clear();
  }
  return MakeX11WindowSystem(why);
}

}  // namespace desktop_device
