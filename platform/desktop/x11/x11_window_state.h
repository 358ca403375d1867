// A window's states on X11 (full screen, on top) by the desktop's own protocol, without waiting
// for the window manager.
#pragma once

#include <X11/Xlib.h>

#include <string>

namespace desktop_device {

// Whether the window's state (_NET_WM_STATE) holds full screen: as written before the window was
// first shown, or as the window manager keeps it since.
bool X11IsFullScreen(Display* display, Window window);

// Takes or leaves a state (_NET_WM_STATE_FULLSCREEN, _NET_WM_STATE_ABOVE): before the window is
// first shown, by writing its states; once it is shown, by asking the window manager, not waiting
// for the answer. False with the reason in `why` when the window is gone.
bool X11SetState(Display* display, Window window, const char* state, bool on, std::string& why);
bool X11SetFullScreen(Display* display, Window window, bool on, std::string& why);

// A client message about the window to the window manager (EWMH's requests), with its first two
// values.
void X11SendToWindowManager(Display* display, Window window, const char* type, long first,
                            long second);

}  // namespace desktop_device
