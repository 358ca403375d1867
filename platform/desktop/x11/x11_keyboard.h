// The keyboard on X11: which keys are down in the device's window with the keyboard focus.
#pragma once

#include <X11/Xlib.h>

#include <array>

namespace desktop_device {

class X11Keyboard {
 public:
  // Asks the server for key repeats without releases between (XKB's detectable repeat) and reads
  // the layout's letters.
  void Start(Display* display);
  // The layout changed (a mapping event): its letters are read again.
  void ReadLayout(Display* display);

  // A key pressed or released in one of the device's windows; true when a press repeats a key
  // held down.
  bool Press(unsigned keycode);
  void Release(unsigned keycode);
  // The window got the keyboard focus: the keys down come with the server's KeymapNotify, which
  // follows every FocusIn (KeysDown). Lost: no key is down for the device any more.
  void TakeFocus(Window window);
  // The keys down on the keyboard, a bit a key code (KeymapNotify's vector); of account only
  // while a window of the device has the focus.
  void KeysDown(const char (&keys)[32]);
  void LoseFocus(Window window);
  Window Focus() const { return focus_; }

  // Whether a key of this virtual-key code is down in the focused window.
  bool IsDown(int virtualKey) const;
  // Whether either Alt is down.
  bool AltDown() const;
  // The place (the kernel's key code, key_places.h) of the key with this X key code; -1 when
  // none of the places the device knows.
  int PlaceOf(unsigned keycode) const;

 private:
  std::array<bool, 256> down_{};
  std::array<int, 256> placeOf_{};      // by X key code: the kernel's code, or -1
  std::array<unsigned, 256> codeOf_{};  // by the kernel's code: the X key code, or 0
  std::array<unsigned, 26> letters_{};  // the key codes that type a to z; 0 where none
  Window focus_ = 0;
};

}  // namespace desktop_device
