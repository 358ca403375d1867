// Keyboard and pointer: the asynchronous key state and the pointer's visibility.
#pragma once

#include "win/types.h"

// Virtual-key codes. Letters and digits are their upper-case ASCII codes ('C' is 0x43).
constexpr int VK_RETURN = 0x0D;
constexpr int VK_MENU = 0x12;  // Alt
constexpr int VK_ESCAPE = 0x1B;
constexpr int VK_SPACE = 0x20;
constexpr int VK_LEFT = 0x25;
constexpr int VK_UP = 0x26;
constexpr int VK_RIGHT = 0x27;
constexpr int VK_DOWN = 0x28;
constexpr int VK_F12 = 0x7B;

// Bit 15 of the result is set while the key is down at the moment of the call.
SHORT WINAPI GetAsyncKeyState(int virtualKey);

// Raises (TRUE) or lowers (FALSE) the pointer's display count; the pointer shows while it is >= 0.
// Returns the new count.
int WINAPI ShowCursor(BOOL show);
