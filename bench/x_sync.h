// Waiting for the X server behind an SDL window to have done everything sent to it. Its own file:
// X11's `Display` type would clash with the program's display session of the same name.
#pragma once

#include <SDL.h>

// The window's X connection, or null when the window is not on X11.
void* XConnectionOf(SDL_Window* window);

// A round trip on the connection (XSync): every request before it has been carried out.
void SyncWithXServer(void* connection);
