// The keyboard for GetAsyncKeyState: virtual-key codes answered from SDL's keyboard state.
//
// Each query pumps SDL's events first, so the answer is the state at that moment. Keys count only
// while one of the device's own windows has the keyboard focus; SDL clears its key state when the
// focus leaves, so no key stays down after Alt+Tab, and keys typed into other programs are never
// seen. Letters follow the keyboard layout (the key that types C is VK 'C'); digits, arrows and
// the other keys are positions.
#include <SDL.h>

#include "sdl_state.h"
#include "win/input.h"

namespace sdl_device {
namespace {

constexpr int kFirstFunctionKey = VK_F12 - 11;  // VK_F1

// Keys found by place, with the second key of a pair (left and right Alt, both Enters).
struct KeyPlace {
  int virtualKey;
  SDL_Scancode first, second;
};
constexpr KeyPlace kKeys[] = {
    {'0', SDL_SCANCODE_0, SDL_SCANCODE_UNKNOWN},
    {VK_ESCAPE, SDL_SCANCODE_ESCAPE, SDL_SCANCODE_UNKNOWN},
    {VK_SPACE, SDL_SCANCODE_SPACE, SDL_SCANCODE_UNKNOWN},
    {VK_LEFT, SDL_SCANCODE_LEFT, SDL_SCANCODE_UNKNOWN},
    {VK_UP, SDL_SCANCODE_UP, SDL_SCANCODE_UNKNOWN},
    {VK_RIGHT, SDL_SCANCODE_RIGHT, SDL_SCANCODE_UNKNOWN},
    {VK_DOWN, SDL_SCANCODE_DOWN, SDL_SCANCODE_UNKNOWN},
    {VK_RETURN, SDL_SCANCODE_RETURN, SDL_SCANCODE_KP_ENTER},
    {VK_MENU, SDL_SCANCODE_LALT, SDL_SCANCODE_RALT},
};

// The scancodes of the keys with this virtual-key code; returns how many (0 when unmapped).
int ScancodesOf(int virtualKey, SDL_Scancode (&codes)[2]) {
  if (virtualKey >= 'A' && virtualKey <= 'Z') {
    const int offset = virtualKey - 'A';
    codes[0] = SDL_GetScancodeFromKey(SDLK_a + offset);
    // A layout without Latin letters: the letter's place on a US keyboard, as the platform does.
    if (codes[0] == SDL_SCANCODE_UNKNOWN)
      codes[0] = static_cast<SDL_Scancode>(SDL_SCANCODE_A + offset);
    return 1;
  }
  if (virtualKey >= '1' && virtualKey <= '9') {
    codes[0] = static_cast<SDL_Scancode>(SDL_SCANCODE_1 + (virtualKey - '1'));
    return 1;
  }
  if (virtualKey >= kFirstFunctionKey && virtualKey <= VK_F12) {
    codes[0] = static_cast<SDL_Scancode>(SDL_SCANCODE_F1 + (virtualKey - kFirstFunctionKey));
    return 1;
  }
  for (const KeyPlace& key : kKeys)
    if (key.virtualKey == virtualKey) {
      codes[0] = key.first;
      codes[1] = key.second;
      return key.second == SDL_SCANCODE_UNKNOWN ? 1 : 2;
    }
  return 0;
}

bool OwnWindowHasFocus() {
  SDL_Window* focus = SDL_GetKeyboardFocus();
  std::uintptr_t id;
  return focus != nullptr && IsOwnWindow(SDL_GetWindowID(focus), id);
}

}  // namespace

bool IsKeyDown(int virtualKey) {
  if (!State().videoUp) return false;
  SDL_PumpEvents();
  if (!OwnWindowHasFocus()) return false;
  SDL_Scancode codes[2];
  const int count = ScancodesOf(virtualKey, codes);
  const Uint8* keys = SDL_GetKeyboardState(nullptr);
  for (int i = 0; i < count; ++i)
    if (keys[codes[i]]) return true;
  return false;
}

}  // namespace sdl_device
