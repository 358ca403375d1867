// Full screen on X11 by the desktop's own protocol, without waiting for the window manager.
//
// What it is for: SDL 2.26 asks the window manager for full screen on a window that is on the
// screen and then polls the window's geometry up to 100 ms for the answer (ten naps of 10 ms when
// there is no window manager, or when the window covers the display already and nothing moves);
// it does so when the window is first shown, and again when it is hidden or destroyed. Here the
// window's state (_NET_WM_STATE_FULLSCREEN) is written before the window is first shown, which a
// window manager honours when it maps the window, and later changes are one message to the window
// manager, sent and not waited for. SDL is not told: for SDL the window stays an ordinary one, so
// it has nothing to undo, and wait for, when the window goes.
//
// What it deliberately does not do: wait for anything (one flush), or move and resize windows
// itself (without a window manager the state is only a property; the program's window covers the
// display from its creation). With any other video driver SDL's own full screen is used.
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include "sdl_state.h"
#include "wayland_desktop.h"

namespace sdl_device {
namespace {

struct X11Window {
  ::Display* display;
  ::Window window;
};

bool X11WindowOf(SDL_Window* window, X11Window& x11) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  x11 = {info.info.x11.display, info.info.x11.window};
  return true;
}

}  // namespace

bool MarkFullScreenBeforeShown(SDL_Window* window) {
  X11Window x11;
  if (!X11WindowOf(window, x11)) return false;
  Atom fullScreen = XInternAtom(x11.display, "_NET_WM_STATE_FULLSCREEN", False);
  // Added to the states SDL wrote at creation (on top, for one).
  XChangeProperty(x11.display, x11.window, XInternAtom(x11.display, "_NET_WM_STATE", False),
                  XA_ATOM, 32, PropModeAppend, reinterpret_cast<unsigned char*>(&fullScreen), 1);
  XFlush(x11.display);
  return true;
}

bool AskFullScreen(SDL_Window* window, bool on, std::string& why) {
  X11Window x11;
  if (!X11WindowOf(window, x11)) {
    if (AskWaylandFullScreen(window, on)) return true;
    if (SDL_SetWindowFullscreen(window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) return true;
    why = SDL_GetError();
    return false;
  }
  XWindowAttributes attributes;
  if (XGetWindowAttributes(x11.display, x11.window, &attributes) == 0) {
    why = "the window is gone";
    return false;
  }
  // A window not shown keeps its state in the property; no window manager reads it before then.
  if (attributes.map_state == IsUnmapped) return !on || MarkFullScreenBeforeShown(window);
  // The message a client sends to change the state of its shown window (EWMH).
  XEvent message{};
  message.xclient.type = ClientMessage;
  message.xclient.window = x11.window;
  message.xclient.message_type = XInternAtom(x11.display, "_NET_WM_STATE", False);
  message.xclient.format = 32;
  message.xclient.data.l[0] = on ? 1 : 0;  // _NET_WM_STATE_ADD, _NET_WM_STATE_REMOVE
  message.xclient.data.l[1] =
      static_cast<long>(XInternAtom(x11.display, "_NET_WM_STATE_FULLSCREEN", False));
  message.xclient.data.l[3] = 1;  // from a normal application
  XSendEvent(x11.display, DefaultRootWindow(x11.display), False,
             SubstructureRedirectMask | SubstructureNotifyMask, &message);
  XFlush(x11.display);
  return true;
}

}  // namespace sdl_device
