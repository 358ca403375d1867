// Virtual-key codes and the places of keys on the keyboard, by the kernel's (evdev) key codes,
// which X servers (plus 8) and Wayland compositors (as they are) name keys by.
#pragma once

namespace desktop_device {

// The key codes of the keys with this virtual-key code, by place; returns how many (0 when
// unmapped, 2 for a pair: left and right Alt, both Enters). A letter's place is a US keyboard's:
// where the layout has the letter elsewhere, the window system finds it by the layout first.
int KeyPlacesOf(int virtualKey, int (&codes)[2]);

// Whether the virtual-key code is a letter, found by the layout (the key that types C is 'C').
inline bool IsLetterKey(int virtualKey) {
  return virtualKey >= 'A' && virtualKey <= 'Z';
}

// The keys the device acts on, by place.
constexpr int kEnterKey = 28, kKeypadEnterKey = 96, kF12Key = 88;
constexpr int kLeftAltKey = 56, kRightAltKey = 100;

}  // namespace desktop_device
