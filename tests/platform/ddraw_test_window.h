// A window for DirectDraw's cooperative level in tests.
#pragma once

#include "win/types.h"

// A window that IsWindow accepts, fresh after each headless::Reset.
HWND TestWindow();
// A handle that names no window.
HWND NotAWindow();
