// Full screen on X11 by the desktop's own protocol, without waiting for the window manager.
//
// What it is for: SDL 2.26 asks the window manager for full screen on a window that is on the
// screen and then polls the window's geometry up to 100 ms for the answer (ten naps of 10 ms when
// there is no window manager, or when the window covers the display already and nothing moves);
// it does so when the window is first shown, and again when it is hidden or destroyed. Here the
// window's state (_NET_WM_STATE_FULLSCREEN) is written before the window is first shown, which a
// window manager honours when it maps the window, and later changes (Alt+Enter and back, giving
// the screen back) are one message to the window manager, sent and not waited for. Both go
// through X11SetFullScreen. SDL is not told: for SDL the window stays an ordinary one, so it has
// nothing to undo, and wait for, when the window goes; whether the window is full screen is read
// from the window's state itself.
//
// What it deliberately does not do: wait for anything (one flush), or move and resize windows
// itself (without a window manager the state is only a property; the program's window covers the
// display from its creation).
#include "x11_full_screen.h"

#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <vector>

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

// The window's states (_NET_WM_STATE), as atoms.
std::vector<Atom> States(const X11Window& x11) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  std::vector<Atom> states;
  if (XGetWindowProperty(x11.display, x11.window, XInternAtom(x11.display, "_NET_WM_STATE", False),
                         0, 64, False, XA_ATOM, &type, &format, &count, &after, &data) == Success &&
      type == XA_ATOM && format == 32) {
    const auto* atoms = reinterpret_cast<const Atom*>(data);  // Xlib hands 32-bit items as longs
    states.assign(atoms, atoms + count);
  }
  if (data != nullptr) XFree(data);
  return states;
}

// A window not shown yet: its state is written whole, with or without full screen beside the
// states SDL wrote at creation (on top, for one), as SDL writes it; no window manager reads it
// before the window is shown.
void WriteState(const X11Window& x11, bool fullScreen) {
  const Atom state = XInternAtom(x11.display, "_NET_WM_STATE", False);
  const Atom atom = XInternAtom(x11.display, "_NET_WM_STATE_FULLSCREEN", False);
  std::vector<Atom> states = States(x11);
  std::erase(states, atom);
  if (fullScreen) states.push_back(atom);
  if (states.empty())
    XDeleteProperty(x11.display, x11.window, state);
  else
    XChangeProperty(x11.display, x11.window, state, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(states.data()),
                    static_cast<int>(states.size()));
}

// A shown window: the message a client sends to change its state (EWMH).
void AskWindowManager(const X11Window& x11, bool fullScreen) {
  XEvent message{};
  message.xclient.type = ClientMessage;
  message.xclient.window = x11.window;
  message.xclient.message_type = XInternAtom(x11.display, "_NET_WM_STATE", False);
  message.xclient.format = 32;
  message.xclient.data.l[0] = fullScreen ? 1 : 0;  // _NET_WM_STATE_ADD, _NET_WM_STATE_REMOVE
  message.xclient.data.l[1] =
      static_cast<long>(XInternAtom(x11.display, "_NET_WM_STATE_FULLSCREEN", False));
  message.xclient.data.l[3] = 1;  // from a normal application
  XSendEvent(x11.display, DefaultRootWindow(x11.display), False,
             SubstructureRedirectMask | SubstructureNotifyMask, &message);
}

}  // namespace

bool X11IsFullScreen(SDL_Window* window) {
  X11Window x11;
  if (!X11WindowOf(window, x11)) return false;
  const std::vector<Atom> states = States(x11);
  return std::ranges::find(states, XInternAtom(x11.display, "_NET_WM_STATE_FULLSCREEN", False)) !=
         states.end();
}

bool X11SetFullScreen(SDL_Window* window, bool on, std::string& why) {
  X11Window x11;
  if (!X11WindowOf(window, x11)) {
    why = "the window is not on X11";
    return false;
  }
  XWindowAttributes attributes;
  if (XGetWindowAttributes(x11.display, x11.window, &attributes) == 0) {
    why = "the window is gone";
    return false;
  }
  if (attributes.map_state == IsUnmapped)
    WriteState(x11, on);
  else
    AskWindowManager(x11, on);
  XFlush(x11.display);
  return true;
}

}  // namespace sdl_device
