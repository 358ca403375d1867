// Windows for DirectDraw's cooperative level in tests.
#pragma once

#include "win/types.h"

// A new top-level window for the cooperative level; make one after each headless::Reset, before the
// trace is turned on.
HWND CreateTestWindow();
// A handle that names no window (any more).
HWND NotAWindow();
