// The seat's keyboard and pointer on Wayland (wayland_input.h).
//
// Keys count only while one of the device's own windows has the keyboard focus: the compositor
// says which keys are down when the focus comes, and none are when it leaves, so no key stays
// down after Alt+Tab and keys typed into other programs are never seen. Letters follow the
// keyboard map's current layout (the key that types C is VK 'C'), else a US keyboard's places;
// digits, arrows and the other keys are places (key_places.h): each key counts as the place of
// the key that types its symbol (Right, Escape, F12) on a US keyboard where the map has one, else
// as its own code, which on Wayland is the kernel's (a virtual keyboard, wtype's, numbers its
// keys as it likes). Each
// keyboard map the compositor sends replaces the one before, which is released (an on-screen
// keyboard or an automation tool sends one of its own each time it comes). The pointer over the
// picture is hidden while the program hides it; shown, it is the desktop's default cursor.
#include "wayland_input.h"

#include <sys/mman.h>
#include <unistd.h>
#include <wayland-cursor.h>
#include <xkbcommon/xkbcommon.h>

#include <algorithm>
#include <cstdlib>

#include "key_places.h"
#include "wayland_globals.h"

namespace desktop_device {
namespace {

constexpr unsigned kXkbOffset = 8;  // xkbcommon's key codes are the kernel's plus 8

// The places of the keys the device knows by their symbols.
struct SymbolPlace {
  xkb_keysym_t symbol;
  int place;
};
constexpr SymbolPlace kSymbolPlaces[] = {
    {XKB_KEY_Escape, 1}, {XKB_KEY_1, 2},      {XKB_KEY_2, 3},         {XKB_KEY_3, 4},
    {XKB_KEY_4, 5},      {XKB_KEY_5, 6},      {XKB_KEY_6, 7},         {XKB_KEY_7, 8},
    {XKB_KEY_8, 9},      {XKB_KEY_9, 10},     {XKB_KEY_0, 11},        {XKB_KEY_Return, 28},
    {XKB_KEY_Alt_L, 56}, {XKB_KEY_space, 57}, {XKB_KEY_F1, 59},       {XKB_KEY_F2, 60},
    {XKB_KEY_F3, 61},    {XKB_KEY_F4, 62},    {XKB_KEY_F5, 63},       {XKB_KEY_F6, 64},
    {XKB_KEY_F7, 65},    {XKB_KEY_F8, 66},    {XKB_KEY_F9, 67},       {XKB_KEY_F10, 68},
    {XKB_KEY_F11, 87},   {XKB_KEY_F12, 88},   {XKB_KEY_KP_Enter, 96}, {XKB_KEY_Alt_R, 100},
    {XKB_KEY_Up, 103},   {XKB_KEY_Left, 105}, {XKB_KEY_Right, 106},   {XKB_KEY_Down, 108},
};

WaylandInput& Of(void* data) {
  return *static_cast<WaylandInput*>(data);
}

void OnCapabilities(void* data, wl_seat*, uint32_t capabilities) {
  Of(data).Capabilities(capabilities);
}
void OnSeatName(void*, wl_seat*, const char*) {}
const wl_seat_listener kSeatListener = {OnCapabilities, OnSeatName};

void OnKeymap(void* data, wl_keyboard*, uint32_t format, int32_t fd, uint32_t size) {
  Of(data).Keymap(format, fd, size);
}
void OnKeyboardEnter(void* data, wl_keyboard*, uint32_t, wl_surface* surface, wl_array* keys) {
  Of(data).KeyboardEnter(surface, keys);
}
void OnKeyboardLeave(void* data, wl_keyboard*, uint32_t, wl_surface* surface) {
  Of(data).KeyboardLeave(surface);
}
void OnKey(void* data, wl_keyboard*, uint32_t, uint32_t, uint32_t key, uint32_t state) {
  Of(data).Key(key, state);
}
void OnModifiers(void* data, wl_keyboard*, uint32_t, uint32_t depressed, uint32_t latched,
                 uint32_t locked, uint32_t group) {
  Of(data).Modifiers(depressed, latched, locked, group);
}
void OnRepeatInfo(void*, wl_keyboard*, int32_t, int32_t) {}  // held keys do not repeat here
const wl_keyboard_listener kKeyboardListener = {OnKeymap, OnKeyboardEnter, OnKeyboardLeave,
                                                OnKey,    OnModifiers,     OnRepeatInfo};

void OnPointerEnter(void* data, wl_pointer*, uint32_t serial, wl_surface* surface, wl_fixed_t,
                    wl_fixed_t) {
  Of(data).PointerEnter(serial, surface);
}
void OnPointerLeave(void* data, wl_pointer*, uint32_t, wl_surface* surface) {
  Of(data).PointerLeave(surface);
}
void OnMotion(void*, wl_pointer*, uint32_t, wl_fixed_t, wl_fixed_t) {}
void OnButton(void*, wl_pointer*, uint32_t, uint32_t, uint32_t, uint32_t) {}
void OnAxis(void*, wl_pointer*, uint32_t, uint32_t, wl_fixed_t) {}
void OnFrame(void*, wl_pointer*) {}
void OnAxisSource(void*, wl_pointer*, uint32_t) {}
void OnAxisStop(void*, wl_pointer*, uint32_t, uint32_t) {}
void OnAxisDiscrete(void*, wl_pointer*, uint32_t, int32_t) {}
void OnAxisValue120(void*, wl_pointer*, uint32_t, int32_t) {}
const wl_pointer_listener kPointerListener = {
    OnPointerEnter, OnPointerLeave, OnMotion,   OnButton,       OnAxis,
    OnFrame,        OnAxisSource,   OnAxisStop, OnAxisDiscrete, OnAxisValue120};

void Release(wl_keyboard* keyboard) {
  if (wl_keyboard_get_version(keyboard) >= WL_KEYBOARD_RELEASE_SINCE_VERSION)
    wl_keyboard_release(keyboard);
  else
    wl_keyboard_destroy(keyboard);
}
void Release(wl_pointer* pointer) {
  if (wl_pointer_get_version(pointer) >= WL_POINTER_RELEASE_SINCE_VERSION)
    wl_pointer_release(pointer);
  else
    wl_pointer_destroy(pointer);
}

}  // namespace

WaylandInput::WaylandInput(WaylandGlobals& globals,
                           std::function<std::uintptr_t(wl_surface*)> windowOf,
                           std::function<void(const SystemEvent&)> pressed)
    : globals_(globals), windowOf_(std::move(windowOf)), pressed_(std::move(pressed)) {
  context_ = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
  globals_.seatChanged = [](void* data) { Of(data).SeatChanged(); };
  globals_.seatData = this;
  SeatChanged();
}

WaylandInput::~WaylandInput() {
  globals_.seatChanged = nullptr;
  DropKeyboard();
  DropPointer();
  if (cursorSurface_ != nullptr) wl_surface_destroy(cursorSurface_);
  if (cursorTheme_ != nullptr) wl_cursor_theme_destroy(cursorTheme_);
  if (context_ != nullptr) xkb_context_unref(context_);
}

void WaylandInput::SeatChanged() {
  DropKeyboard();
  DropPointer();
  if (globals_.seat == listened_) {  // the seat heard so far goes
    listened_ = nullptr;
    return;
  }
  listened_ = globals_.seat;
  if (listened_ != nullptr) wl_seat_add_listener(listened_, &kSeatListener, this);
}

void WaylandInput::DropKeyboard() {
  if (keyboard_ != nullptr) Release(keyboard_);
  keyboard_ = nullptr;
  if (state_ != nullptr) xkb_state_unref(state_);
  if (keymap_ != nullptr) xkb_keymap_unref(keymap_);
  state_ = nullptr;
  keymap_ = nullptr;
  focus_ = nullptr;
  down_.fill(false);
}

void WaylandInput::DropPointer() {
  if (pointer_ != nullptr) Release(pointer_);
  pointer_ = nullptr;
  pointerOver_ = nullptr;
}

void WaylandInput::Capabilities(uint32_t capabilities) {
  const bool keyboard = (capabilities & WL_SEAT_CAPABILITY_KEYBOARD) != 0;
  const bool pointer = (capabilities & WL_SEAT_CAPABILITY_POINTER) != 0;
  if (keyboard && keyboard_ == nullptr && globals_.seat != nullptr) {
    keyboard_ = wl_seat_get_keyboard(globals_.seat);
    wl_keyboard_add_listener(keyboard_, &kKeyboardListener, this);
  } else if (!keyboard && keyboard_ != nullptr) {
    DropKeyboard();
  }
  if (pointer && pointer_ == nullptr && globals_.seat != nullptr) {
    pointer_ = wl_seat_get_pointer(globals_.seat);
    wl_pointer_add_listener(pointer_, &kPointerListener, this);
  } else if (!pointer && pointer_ != nullptr) {
    DropPointer();
  }
}

void WaylandInput::Keymap(uint32_t format, int fd, uint32_t size) {
  xkb_keymap* keymap = nullptr;
  if (format == WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1 && context_ != nullptr && size > 0) {
    void* text = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    if (text != MAP_FAILED) {
      keymap = xkb_keymap_new_from_buffer(context_, static_cast<const char*>(text), size - 1,
                                          XKB_KEYMAP_FORMAT_TEXT_V1, XKB_KEYMAP_COMPILE_NO_FLAGS);
      munmap(text, size);
    }
  }
  close(fd);
  if (keymap == nullptr) return;  // the one before stays
  xkb_state* state = xkb_state_new(keymap);
  if (state == nullptr) {
    xkb_keymap_unref(keymap);
    return;
  }
  // The map before is released with its state.
  if (state_ != nullptr) xkb_state_unref(state_);
  if (keymap_ != nullptr) xkb_keymap_unref(keymap_);
  keymap_ = keymap;
  state_ = state;
  ReadKeys();
}

int WaylandInput::PlaceOf(uint32_t key) const {
  if (key >= placeOf_.size()) return -1;
  return keymap_ != nullptr ? placeOf_[key] : static_cast<int>(key);
}

void WaylandInput::ReadKeys() {
  placeOf_.fill(-1);
  if (keymap_ == nullptr || state_ == nullptr) return;
  const xkb_keycode_t first = std::max<xkb_keycode_t>(xkb_keymap_min_keycode(keymap_), kXkbOffset);
  const xkb_keycode_t last =
      std::min<xkb_keycode_t>(xkb_keymap_max_keycode(keymap_), kXkbOffset + placeOf_.size() - 1);
  // First the keys whose symbol the device knows (a letter: its place on a US keyboard), each
  // place to the lowest key that types it; then the others at their own code, where no symbol
  // took that place.
  std::array<bool, 256> claimed{};
  for (xkb_keycode_t code = last; code >= first; --code) {
    const xkb_layout_index_t layout = xkb_state_key_get_layout(state_, code);
    const xkb_keysym_t* symbols = nullptr;
    if (layout == XKB_LAYOUT_INVALID ||
        xkb_keymap_key_get_syms_by_level(keymap_, code, layout, 0, &symbols) != 1)
      continue;
    int place = -1;
    if (symbols[0] >= XKB_KEY_a && symbols[0] <= XKB_KEY_z) {
      int places[2];
      KeyPlacesOf('A' + static_cast<int>(symbols[0] - XKB_KEY_a), places);
      place = places[0];
    }
    for (const SymbolPlace& p : kSymbolPlaces)
      if (symbols[0] == p.symbol) place = p.place;
    if (place < 0) continue;
    placeOf_[code - kXkbOffset] = place;
    claimed[static_cast<std::size_t>(place)] = true;
  }
  for (xkb_keycode_t code = first; code <= last; ++code)
    if (const std::size_t key = code - kXkbOffset; placeOf_[key] < 0 && !claimed[key])
      placeOf_[key] = static_cast<int>(key);
}

void WaylandInput::KeyboardEnter(wl_surface* surface, wl_array* keys) {
  down_.fill(false);
  focus_ = windowOf_(surface) != 0 ? surface : nullptr;
  if (focus_ == nullptr || keys == nullptr) return;
  const auto* key = static_cast<const uint32_t*>(keys->data);
  for (std::size_t i = 0; i < keys->size / sizeof(uint32_t); ++i)
    if (const int place = PlaceOf(key[i]); place >= 0) down_[place] = true;
}

void WaylandInput::KeyboardLeave(wl_surface*) {
  focus_ = nullptr;
  down_.fill(false);
}

void WaylandInput::Key(uint32_t key, uint32_t state) {
  const int place = PlaceOf(key);
  if (place < 0) return;
  const bool pressed = state == WL_KEYBOARD_KEY_STATE_PRESSED;
  down_[place] = pressed;
  if (!pressed || focus_ == nullptr) return;
  SystemEvent event;
  event.kind = SystemEvent::Kind::kKey;
  event.window = windowOf_(focus_);
  if (event.window == 0) return;
  if (place == kEnterKey || place == kKeypadEnterKey)
    event.key = DeviceKey::kEnter;
  else if (place == kF12Key)
    event.key = DeviceKey::kF12;
  else if (state_ != nullptr && xkb_state_key_get_one_sym(state_, key + kXkbOffset) == XKB_KEY_F4)
    event.key = DeviceKey::kF4;
  else
    return;
  event.alt = state_ != nullptr ? xkb_state_mod_name_is_active(state_, XKB_MOD_NAME_ALT,
                                                               XKB_STATE_MODS_EFFECTIVE) > 0
                                : (down_[kLeftAltKey] || down_[kRightAltKey]);
  pressed_(event);
}

void WaylandInput::Modifiers(uint32_t depressed, uint32_t latched, uint32_t locked,
                             uint32_t group) {
  if (state_ == nullptr) return;
  const xkb_layout_index_t before = xkb_state_serialize_layout(state_, XKB_STATE_LAYOUT_EFFECTIVE);
  xkb_state_update_mask(state_, depressed, latched, locked, 0, 0, group);
  if (xkb_state_serialize_layout(state_, XKB_STATE_LAYOUT_EFFECTIVE) != before) ReadKeys();
}

bool WaylandInput::IsKeyDown(int virtualKey) const {
  if (focus_ == nullptr) return false;
  int places[2];
  const int count = KeyPlacesOf(virtualKey, places);
  for (int i = 0; i < count; ++i)
    if (down_[places[i]]) return true;
  return false;
}

void WaylandInput::PointerEnter(uint32_t serial, wl_surface* surface) {
  pointerOver_ = windowOf_(surface) != 0 ? surface : nullptr;
  pointerSerial_ = serial;
  if (pointerOver_ != nullptr) SetCursor();
}

void WaylandInput::PointerLeave(wl_surface* surface) {
  if (surface == pointerOver_) pointerOver_ = nullptr;
}

void WaylandInput::SetPointerVisible(bool visible) {
  if (visible == pointerVisible_) return;
  pointerVisible_ = visible;
  if (pointerOver_ != nullptr) SetCursor();
}

void WaylandInput::Forget(wl_surface* surface) {
  if (surface == nullptr) return;
  if (surface == focus_) KeyboardLeave(surface);
  if (surface == pointerOver_) pointerOver_ = nullptr;
}

// The pointer's picture over the surface: none, or the desktop's default arrow.
void WaylandInput::SetCursor() {
  if (pointer_ == nullptr) return;
  if (!pointerVisible_) {
    wl_pointer_set_cursor(pointer_, pointerSerial_, nullptr, 0, 0);
    return;
  }
  if (cursorTheme_ == nullptr) {
    const char* size = std::getenv("XCURSOR_SIZE");
    const int pixels = size != nullptr && std::atoi(size) > 0 ? std::atoi(size) : 24;
    cursorTheme_ = wl_cursor_theme_load(std::getenv("XCURSOR_THEME"), pixels, globals_.shm);
  }
  wl_cursor* arrow =
      cursorTheme_ != nullptr ? wl_cursor_theme_get_cursor(cursorTheme_, "left_ptr") : nullptr;
  if (arrow == nullptr || arrow->image_count == 0) return;  // the compositor's own, as it was
  wl_cursor_image* image = arrow->images[0];
  wl_buffer* buffer = wl_cursor_image_get_buffer(image);
  if (buffer == nullptr) return;
  if (cursorSurface_ == nullptr) cursorSurface_ = wl_compositor_create_surface(globals_.compositor);
  wl_surface_attach(cursorSurface_, buffer, 0, 0);
  wl_surface_damage(cursorSurface_, 0, 0, static_cast<int32_t>(image->width),
                    static_cast<int32_t>(image->height));
  wl_surface_commit(cursorSurface_);
  wl_pointer_set_cursor(pointer_, pointerSerial_, cursorSurface_,
                        static_cast<int32_t>(image->hotspot_x),
                        static_cast<int32_t>(image->hotspot_y));
}

}  // namespace desktop_device
