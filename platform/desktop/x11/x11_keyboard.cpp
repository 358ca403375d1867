// The keyboard on X11 (x11_keyboard.h).
//
// Keys count only while one of the device's own windows has the keyboard focus; the state is
// cleared when the focus leaves, so no key stays down after Alt+Tab, and keys typed into other
// programs are never seen. When the focus comes, keys already held (an arrow held while the
// window appears) are down from then on. Letters follow the keyboard layout's current group (the
// key that types C is VK 'C'); digits, arrows and the other keys are places (key_places.h),
// found by their XKB names, which are the same whichever key codes the server numbers keys by
// (the kernel's plus 8 on Xwayland and most servers, others on an Xorg without input devices);
// without XKB's names, the kernel's plus 8.
#include "x11_keyboard.h"

#include <X11/XKBlib.h>
#include <X11/keysym.h>

#include <cstring>

#include "key_places.h"

namespace desktop_device {
namespace {

constexpr unsigned kX11Offset = 8;

// The places the device knows, by the kernel's key code and XKB's name.
struct NamedPlace {
  int place;
  char name[5];
};
constexpr NamedPlace kNamedPlaces[] = {
    {1, "ESC"},   {2, "AE01"},   {3, "AE02"},   {4, "AE03"},   {5, "AE04"},  {6, "AE05"},
    {7, "AE06"},  {8, "AE07"},   {9, "AE08"},   {10, "AE09"},  {11, "AE10"}, {16, "AD01"},
    {17, "AD02"}, {18, "AD03"},  {19, "AD04"},  {20, "AD05"},  {21, "AD06"}, {22, "AD07"},
    {23, "AD08"}, {24, "AD09"},  {25, "AD10"},  {28, "RTRN"},  {30, "AC01"}, {31, "AC02"},
    {32, "AC03"}, {33, "AC04"},  {34, "AC05"},  {35, "AC06"},  {36, "AC07"}, {37, "AC08"},
    {38, "AC09"}, {44, "AB01"},  {45, "AB02"},  {46, "AB03"},  {47, "AB04"}, {48, "AB05"},
    {49, "AB06"}, {50, "AB07"},  {56, "LALT"},  {57, "SPCE"},  {59, "FK01"}, {60, "FK02"},
    {61, "FK03"}, {62, "FK04"},  {63, "FK05"},  {64, "FK06"},  {65, "FK07"}, {66, "FK08"},
    {67, "FK09"}, {68, "FK10"},  {87, "FK11"},  {88, "FK12"},  {96, "KPEN"}, {100, "RALT"},
    {103, "UP"},  {105, "LEFT"}, {106, "RGHT"}, {108, "DOWN"},
};

}  // namespace

void X11Keyboard::Start(Display* display) {
  Bool supported = False;
  XkbSetDetectableAutoRepeat(display, True, &supported);
  ReadLayout(display);
}

void X11Keyboard::ReadLayout(Display* display) {
  placeOf_.fill(-1);
  codeOf_.fill(0);
  XkbDescPtr keyboard = XkbGetMap(display, 0, XkbUseCoreKbd);
  if (keyboard != nullptr && XkbGetNames(display, XkbKeyNamesMask, keyboard) == Success &&
      keyboard->names != nullptr && keyboard->names->keys != nullptr) {
    for (int code = keyboard->max_key_code; code >= keyboard->min_key_code; --code) {
      if (code >= static_cast<int>(placeOf_.size())) continue;
      const char* name = keyboard->names->keys[code].name;  // 4 characters, not ended
      for (const NamedPlace& p : kNamedPlaces)
        if (std::strncmp(name, p.name, XkbKeyNameLength) == 0) {
          placeOf_[code] = p.place;
          codeOf_[p.place] = static_cast<unsigned>(code);
        }
    }
  } else {
    for (const NamedPlace& p : kNamedPlaces) {
      placeOf_[p.place + kX11Offset] = p.place;
      codeOf_[p.place] = p.place + kX11Offset;
    }
  }
  if (keyboard != nullptr) XkbFreeKeyboard(keyboard, 0, True);
  letters_.fill(0);
  int group = 0;
  if (XkbStateRec state; XkbGetState(display, XkbUseCoreKbd, &state) == Success)
    group = state.group;
  int first = 0, last = 0;
  XDisplayKeycodes(display, &first, &last);
  for (int code = last; code >= first; --code) {  // the lowest code wins
    const KeySym symbol = XkbKeycodeToKeysym(display, static_cast<KeyCode>(code), group, 0);
    if (symbol >= XK_a && symbol <= XK_z) letters_[symbol - XK_a] = static_cast<unsigned>(code);
  }
}

bool X11Keyboard::Press(unsigned keycode) {
  if (keycode >= down_.size()) return false;
  const bool repeat = down_[keycode];
  down_[keycode] = true;
  return repeat;
}

void X11Keyboard::Release(unsigned keycode) {
  if (keycode < down_.size()) down_[keycode] = false;
}

void X11Keyboard::TakeFocus(Window window) {
  focus_ = window;
}

void X11Keyboard::KeysDown(const char (&keys)[32]) {
  if (focus_ == 0) return;
  for (unsigned code = 0; code < down_.size(); ++code)
    down_[code] = (keys[code / 8] >> (code % 8)) & 1;
}

void X11Keyboard::LoseFocus(Window window) {
  if (window != focus_) return;
  focus_ = 0;
  down_.fill(false);
}

bool X11Keyboard::IsDown(int virtualKey) const {
  if (focus_ == 0) return false;
  if (IsLetterKey(virtualKey))
    if (const unsigned code = letters_[virtualKey - 'A']; code != 0) return down_[code];
  int places[2];
  const int count = KeyPlacesOf(virtualKey, places);
  for (int i = 0; i < count; ++i)
    if (const unsigned code = codeOf_[places[i]]; code != 0 && down_[code]) return true;
  return false;
}

bool X11Keyboard::AltDown() const {
  const unsigned left = codeOf_[kLeftAltKey], right = codeOf_[kRightAltKey];
  return (left != 0 && down_[left]) || (right != 0 && down_[right]);
}

int X11Keyboard::PlaceOf(unsigned keycode) const {
  return keycode < placeOf_.size() ? placeOf_[keycode] : -1;
}

}  // namespace desktop_device
