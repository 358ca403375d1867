// The main window: its class, its creation and its window procedure.
#pragma once

#include "win/messages.h"

// Registers the class "WINDOW_CLASS" with MainWindowProc; false when the class atom is 0.
bool RegisterMainWindowClass(HINSTANCE instance);

// Creates the visible, top-most pop-up window over the whole screen; null when that fails.
// MainWindowProc gets WM_CREATE before this returns.
HWND CreateMainWindow(HINSTANCE instance);

// WM_CREATE: 0. WM_DESTROY: posts the quit message with code 0. WM_PAINT: begins and ends the
// painting, drawing nothing. Everything else: the default handling.
LRESULT CALLBACK MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
