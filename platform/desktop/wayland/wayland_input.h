// The seat's keyboard and pointer on Wayland: which keys are down in the device's window with the
// keyboard focus, the keys the device acts on, and the pointer over its windows.
#pragma once

#include <wayland-client.h>

#include <array>
#include <cstdint>
#include <functional>

#include "window_system.h"

struct xkb_context;
struct xkb_keymap;
struct xkb_state;
struct wl_cursor_theme;

namespace desktop_device {

struct WaylandGlobals;

class WaylandInput {
 public:
  // `windowOf` names the device's window of a surface (0: none of them); `pressed` takes each
  // press of a key the device acts on.
  WaylandInput(WaylandGlobals& globals, std::function<std::uintptr_t(wl_surface*)> windowOf,
               std::function<void(const SystemEvent&)> pressed);
  ~WaylandInput();
  WaylandInput(const WaylandInput&) = delete;
  WaylandInput& operator=(const WaylandInput&) = delete;

  // The seat came or went: its keyboard and pointer are taken again.
  void SeatChanged();

  bool IsKeyDown(int virtualKey) const;
  // Shows or hides the pointer over the device's windows.
  void SetPointerVisible(bool visible);
  // The surface is about to go: it no longer has the focus or the pointer.
  void Forget(wl_surface* surface);

  // Listener entry points (wayland_input.cpp).
  void Capabilities(uint32_t capabilities);
  void Keymap(uint32_t format, int fd, uint32_t size);
  void KeyboardEnter(wl_surface* surface, wl_array* keys);
  void KeyboardLeave(wl_surface* surface);
  void Key(uint32_t key, uint32_t state);
  void Modifiers(uint32_t depressed, uint32_t latched, uint32_t locked, uint32_t group);
  void PointerEnter(uint32_t serial, wl_surface* surface);
  void PointerLeave(wl_surface* surface);

 private:
  void ReadKeys();
  int PlaceOf(uint32_t key) const;
  void SetCursor();
  void DropKeyboard();
  void DropPointer();

  WaylandGlobals& globals_;
  std::function<std::uintptr_t(wl_surface*)> windowOf_;
  std::function<void(const SystemEvent&)> pressed_;
  wl_seat* listened_ = nullptr;  // the seat whose capabilities are heard
  wl_keyboard* keyboard_ = nullptr;
  wl_pointer* pointer_ = nullptr;
  xkb_context* context_ = nullptr;
  xkb_keymap* keymap_ = nullptr;
  xkb_state* state_ = nullptr;
  std::array<bool, 256> down_{};    // by place (the kernel's key code of the key's symbol)
  std::array<int, 256> placeOf_{};  // by the kernel's key code; -1: none
  wl_surface* focus_ = nullptr;     // the device's surface with the keyboard focus
  // The pointer: over which of the device's surfaces, since which serial; shown or not; the
  // cursor's picture when shown.
  wl_surface* pointerOver_ = nullptr;
  uint32_t pointerSerial_ = 0;
  bool pointerVisible_ = true;
  wl_cursor_theme* cursorTheme_ = nullptr;
  wl_surface* cursorSurface_ = nullptr;
};

}  // namespace desktop_device
