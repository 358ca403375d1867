// Which SDL needs the keyboard-map guards (wayland_keymap_guard.cpp).
#pragma once

#include <SDL_version.h>

#include <tuple>

namespace desktop_device {

// SDL 2.32 checks the arguments of its keyboard-map calls itself; an older SDL needs the guards.
inline bool KeymapGuardsNeeded(const SDL_version& running) {
  return std::tie(running.major, running.minor, running.patch) <
         std::make_tuple(Uint8{2}, Uint8{32}, Uint8{0});
}

}  // namespace desktop_device
