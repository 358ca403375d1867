// Guards around two keyboard-map calls that SDL 2.26's Wayland keyboard makes with arguments the
// keyboard-map library does not check, so that a virtual keyboard (an on-screen keyboard, or
// wtype) cannot crash the program.
//
// Seen with a virtual keyboard whose map is not the usual evdev one:
// - focus comes to the window with a key already down, before the compositor has said which
//   layout is in use: SDL looks the key up in layout XKB_LAYOUT_INVALID, and the lookup reads
//   past the key's layouts;
// - a keyboard that comes with no keyboard map at all (sway, once the virtual keyboard last used
//   has gone) leaves SDL without a map and a state, and the first modifier event updates the
//   missing state and walks the missing map.
// The program defines these functions itself; the dynamic linker binds SDL's calls to them, and
// they hand valid calls on to the library's own. An invalid call gets the library's answer for
// "nothing": no symbols for the key (SDL then ignores it), no state component changed, no key to
// walk.
//
// SDL fixed these calls in 2.32: with an SDL of that or a later release running (asked once, of
// SDL itself), every call is handed on as it is. The guards are built only where SDL is linked to
// the keyboard-map library directly (the build checks and says so): an SDL that loads it at run
// time looks the functions up in the library itself and never reaches them.
#include <SDL.h>
#include <dlfcn.h>
#include <xkbcommon/xkbcommon.h>

#include "keymap_guard_version.h"

namespace {

template <typename Function>
Function* Library(const char* name) {
  return reinterpret_cast<Function*>(dlsym(RTLD_NEXT, name));
}

bool Guarding() {
  static const bool needed = [] {
    SDL_version running;
    SDL_GetVersion(&running);
    return desktop_device::KeymapGuardsNeeded(running);
  }();
  return needed;
}

}  // namespace

extern "C" int xkb_keymap_key_get_syms_by_level(xkb_keymap* keymap, xkb_keycode_t key,
                                                xkb_layout_index_t layout, xkb_level_index_t level,
                                                const xkb_keysym_t** symbols) {
  static auto* next =
      Library<decltype(xkb_keymap_key_get_syms_by_level)>("xkb_keymap_key_get_syms_by_level");
  if (next != nullptr && !Guarding()) return next(keymap, key, layout, level, symbols);
  if (keymap == nullptr || next == nullptr ||
      layout >= xkb_keymap_num_layouts_for_key(keymap, key)) {
    if (symbols != nullptr) *symbols = nullptr;
    return 0;
  }
  return next(keymap, key, layout, level, symbols);
}

extern "C" xkb_state_component xkb_state_update_mask(xkb_state* state, xkb_mod_mask_t depressed,
                                                     xkb_mod_mask_t latched, xkb_mod_mask_t locked,
                                                     xkb_layout_index_t depressedLayout,
                                                     xkb_layout_index_t latchedLayout,
                                                     xkb_layout_index_t lockedLayout) {
  static auto* next = Library<decltype(xkb_state_update_mask)>("xkb_state_update_mask");
  if (next != nullptr && !Guarding())
    return next(state, depressed, latched, locked, depressedLayout, latchedLayout, lockedLayout);
  if (state == nullptr || next == nullptr) return static_cast<xkb_state_component>(0);
  return next(state, depressed, latched, locked, depressedLayout, latchedLayout, lockedLayout);
}

extern "C" void xkb_keymap_key_for_each(xkb_keymap* keymap, xkb_keymap_key_iter_t visit,
                                        void* data) {
  static auto* next = Library<decltype(xkb_keymap_key_for_each)>("xkb_keymap_key_for_each");
  if (next != nullptr && !Guarding()) return next(keymap, visit, data);
  if (keymap == nullptr || visit == nullptr || next == nullptr) return;
  next(keymap, visit, data);
}
