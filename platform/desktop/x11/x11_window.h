// The device's windows on X11: made, described to the window manager (ICCCM and EWMH), their
// look and place changed, shown and raised.
#pragma once

#include <X11/Xlib.h>

#include <string>

#include "window_system.h"

namespace desktop_device {

// A window as the device made it and what it asked of the window manager since.
struct X11Window {
  Window window = 0;
  Colormap colourMap = 0;  // its own, for a visual other than the screen's; else 0
  WindowLook look;
  int width = 0, height = 0;                // its size, as last configured
  int minimumWidth = 0, minimumHeight = 0;  // while resizable
  bool mapped = false;
};

// Makes a window, not mapped, at `place` with `look`, in the visual x11_visual.h chooses, its
// background black: its name, class, process, type, the protocols the device answers
// (WM_DELETE_WINDOW, _NET_WM_PING) and its size hints. The image for a picture of `shape` on it
// is prepared meanwhile (x11_present.h), where that shape has a picture. False with the reason
// in `why`.
bool X11MakeWindow(Display* display, const std::string& title, const Area& place,
                   const WindowLook& look, const picture::PictureShape& shape, X11Window& made,
                   std::string& why);
void X11DestroyWindow(Display* display, X11Window& window);

// The icon (_NET_WM_ICON: width, height, then the pixels as ARGB in longs).
void X11SetIcon(Display* display, Window window, const IconPicture& icon);

// Maps the window raised and waits until it is; without a window manager it takes the keyboard
// focus itself (nobody else gives it).
void X11Show(Display* display, X11Window& window);
// Raises the window and asks the window manager to make it the active one.
void X11Raise(Display* display, const X11Window& window);

// With `focused`, the window takes the keyboard again once the window manager has framed it.
void X11SetFramed(Display* display, X11Window& window, bool framed, bool focused);
void X11SetResizable(Display* display, X11Window& window, bool resizable);
void X11SetOnTop(Display* display, X11Window& window, bool onTop);
void X11SetMinimumSize(Display* display, X11Window& window, int width, int height);
void X11SetSize(Display* display, X11Window& window, int width, int height);
void X11SetPosition(Display* display, const X11Window& window, int x, int y);

// The pointer over the window: the desktop's own, or `blank` (X11BlankCursor's).
void X11ShowPointer(Display* display, Window window, bool visible, Cursor blank);
// A cursor with no pixels.
Cursor X11BlankCursor(Display* display);

// The area free of panels on the screen (_NET_WORKAREA); false where no window manager says.
bool X11WorkArea(Display* display, Area& area);

}  // namespace desktop_device
