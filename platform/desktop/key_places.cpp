// Virtual-key codes by the places of keys (key_places.h): the kernel's key codes
// (linux/input-event-codes.h), the keyboard's layout set aside.
#include "key_places.h"

#include "win/input.h"

namespace desktop_device {
namespace {

constexpr int kFirstFunctionKey = VK_F12 - 11;  // VK_F1

struct KeyPlace {
  int virtualKey, first, second;  // second 0: one key only
};
constexpr KeyPlace kKeys[] = {
    {'0', 11, 0},
    {VK_ESCAPE, 1, 0},
    {VK_SPACE, 57, 0},
    {VK_LEFT, 105, 0},
    {VK_UP, 103, 0},
    {VK_RIGHT, 106, 0},
    {VK_DOWN, 108, 0},
    {VK_RETURN, kEnterKey, kKeypadEnterKey},
    {VK_MENU, kLeftAltKey, kRightAltKey},
};

// The letters A to Z on a US keyboard.
constexpr int kLetters[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                              49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};
// F1 to F12.
constexpr int kFunctionKeys[12] = {59, 60, 61, 62, 63, 64, 65, 66, 67, 68, 87, 88};

}  // namespace

int KeyPlacesOf(int virtualKey, int (&codes)[2]) {
  if (IsLetterKey(virtualKey)) {
    codes[0] = kLetters[virtualKey - 'A'];
    return 1;
  }
  if (virtualKey >= '1' && virtualKey <= '9') {
    codes[0] = 2 + (virtualKey - '1');
    return 1;
  }
  if (virtualKey >= kFirstFunctionKey && virtualKey <= VK_F12) {
    codes[0] = kFunctionKeys[virtualKey - kFirstFunctionKey];
    return 1;
  }
  for (const KeyPlace& key : kKeys)
    if (key.virtualKey == virtualKey) {
      codes[0] = key.first;
      codes[1] = key.second;
      return key.second == 0 ? 1 : 2;
    }
  return 0;
}

}  // namespace desktop_device
