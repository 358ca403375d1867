// The Wayland compositor as the device needs it: checked before SDL uses it, full screen on the
// output the compositor chooses, and the connection watched while the program runs.
//
// SDL 2.26 crashes at start on a compositor without a seat, and ends as if asked to quit when the
// connection breaks; it asks for full screen on its first display's output, wherever the user
// is. These calls are the device's own, beside SDL's window.
#pragma once

#include <SDL.h>

#include <string>

namespace desktop_device {

// Whether the compositor named by WAYLAND_DISPLAY offers what the program needs (a compositor,
// shared memory, the xdg shell, a seat); otherwise false with one line saying what is missing.
// `reached` is false when no compositor answers at all.
bool CheckWaylandDesktop(std::string& why, bool& reached);

// Asks the compositor for full screen (on the output it chooses: the one the user is on) or to
// leave it, for a window of the Wayland video driver; false when the window has no xdg toplevel.
// With `onceShown`, for a window just shown with its first frame, full screen is asked once the
// compositor has put the window on an output (two seconds at most), with the size limits SDL
// keeps for the window's content.
bool AskWaylandFullScreen(SDL_Window* window, bool on, bool onceShown = false);

// Waits, two seconds at most, until the compositor has drawn the window just shown, so that it
// is on an output, and has SDL hear of that output.
void WaitUntilWaylandWindowPlaced(SDL_Window* window);

// Hides the window once the compositor has taken its last state (out of full screen, say): the
// window shown again is a new one to the compositor, which places it as it places new windows.
void HideWaylandWindow(SDL_Window* window);

// Whether the connection to the compositor has broken (the compositor ended or refused a
// request); `why` then says so in one line.
bool WaylandConnectionLost(SDL_Window* window, std::string& why);

}  // namespace desktop_device
