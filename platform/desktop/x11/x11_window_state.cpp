// A window's states on X11 (full screen, on top) by the desktop's own protocol, without waiting
// for the window manager.
//
// What it is for: a client that asks the window manager for full screen on a window that is on
// the screen and then polls the window's geometry for the answer waits for nothing where no
// window manager runs, or where the window covers the display already and nothing moves. Here
// the window's state (_NET_WM_STATE_FULLSCREEN) is written before the window is first shown,
// which a window manager honours when it maps the window, and later changes (Alt+Enter and back,
// giving the screen back) are one message to the window manager, sent and not waited for. Both go
// through X11SetFullScreen; whether the window is full screen is read from the window's state
// itself.
//
// What it deliberately does not do: wait for anything (one flush), or move and resize windows
// itself (without a window manager the state is only a property; the program's window covers the
// display from its creation).
#include "x11_window_state.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <vector>

namespace desktop_device {
namespace {

// The window's states (_NET_WM_STATE), as atoms.
std::vector<Atom> States(Display* display, Window window) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  std::vector<Atom> states;
  if (XGetWindowProperty(display, window, XInternAtom(display, "_NET_WM_STATE", False), 0, 64,
                         False, XA_ATOM, &type, &format, &count, &after, &data) == Success &&
      type == XA_ATOM && format == 32) {
    const auto* atoms = reinterpret_cast<const Atom*>(data);  // Xlib hands 32-bit items as longs
    states.assign(atoms, atoms + count);
  }
  if (data != nullptr) XFree(data);
  return states;
}

// A window not shown yet: its states are written whole, with or without this one beside the
// others; no window manager reads them before the window is shown.
void WriteState(Display* display, Window window, Atom atom, bool on) {
  const Atom state = XInternAtom(display, "_NET_WM_STATE", False);
  std::vector<Atom> states = States(display, window);
  std::erase(states, atom);
  if (on) states.push_back(atom);
  if (states.empty())
    XDeleteProperty(display, window, state);
  else
    XChangeProperty(display, window, state, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(states.data()),
                    static_cast<int>(states.size()));
}

}  // namespace

void X11SendToWindowManager(Display* display, Window window, const char* type, long first,
                            long second) {
  XEvent message{};
  message.xclient.type = ClientMessage;
  message.xclient.window = window;
  message.xclient.message_type = XInternAtom(display, type, False);
  message.xclient.format = 32;
  message.xclient.data.l[0] = first;
  message.xclient.data.l[1] = second;
  message.xclient.data.l[3] = 1;  // _NET_WM_STATE: from a normal application
  XSendEvent(display, DefaultRootWindow(display), False,
             SubstructureRedirectMask | SubstructureNotifyMask, &message);
}

bool X11IsFullScreen(Display* display, Window window) {
  const std::vector<Atom> states = States(display, window);
  return std::ranges::find(states, XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False)) !=
         states.end();
}

bool X11SetState(Display* display, Window window, const char* state, bool on, std::string& why) {
  XWindowAttributes attributes;
  if (XGetWindowAttributes(display, window, &attributes) == 0) {
    why = "the window is gone";
    return false;
  }
  const Atom atom = XInternAtom(display, state, False);
  if (attributes.map_state == IsUnmapped)
    WriteState(display, window, atom, on);
  else  // the message a client sends to change its state (EWMH): _NET_WM_STATE_ADD or _REMOVE
    X11SendToWindowManager(display, window, "_NET_WM_STATE", on ? 1 : 0, static_cast<long>(atom));
  XFlush(display);
  return true;
}

bool X11SetFullScreen(Display* display, Window window, bool on, std::string& why) {
  return X11SetState(display, window, "_NET_WM_STATE_FULLSCREEN", on, why);
}

}  // namespace desktop_device
