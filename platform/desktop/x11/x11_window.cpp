// The device's windows on X11 (x11_window.h).
//
// What it is for: a window a window manager treats as any application's: its title (WM_NAME and
// _NET_WM_NAME), class (the program's name), process and machine, the normal window type, the
// close button (WM_DELETE_WINDOW, answered in x11_window_system.cpp) and the ping a window
// manager sends to see that the program still answers. A pop-up has no frame (_MOTIF_WM_HINTS)
// and a fixed size (its least and largest sizes alike); a window on top says so in its state
// (_NET_WM_STATE_ABOVE: written before it is shown, asked of the window manager after). A
// compositing window manager is asked to leave a full-screen window uncomposited
// (_NET_WM_BYPASS_COMPOSITOR). Changes of a shown window's size limits are followed by the
// window's own size and place asked again: some window managers take new limits only with the
// next move or resize.
//
// What it deliberately does not do: wait for a window manager, except for the map of a window
// being shown (a moment) and a frame being added or taken away (until the window is viewable
// again, 200 ms at most).
#include "x11_window.h"

#include <X11/Xatom.h>
#include <X11/Xlib-xcb.h>
#include <X11/Xutil.h>
#include <poll.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstring>
#include <vector>

#include "x11_present.h"
#include "x11_screen_size.h"
#include "x11_visual.h"
#include "x11_window_state.h"

namespace desktop_device {
namespace {

constexpr long kEventMask = ExposureMask | StructureNotifyMask | FocusChangeMask | KeymapStateMask |
                            KeyPressMask | KeyReleaseMask | PropertyChangeMask;
constexpr std::chrono::milliseconds kMapWait{2000}, kFrameWait{200};

Atom AtomOf(Display* display, const char* name) {
  return XInternAtom(display, name, False);
}

void SetCardinals(Display* display, Window window, const char* property, const long* values,
                  int count) {
  XChangeProperty(display, window, AtomOf(display, property), XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(values), count);
}

void SetAtoms(Display* display, Window window, const char* property,
              const std::vector<Atom>& atoms) {
  XChangeProperty(display, window, AtomOf(display, property), XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(atoms.data()),
                  static_cast<int>(atoms.size()));
}

// The window's frame: decorations on or off, as Motif's hints say (flags, functions,
// decorations, input mode, status).
void WriteFrame(Display* display, Window window, bool framed) {
  const long hints[5] = {2 /* decorations */, 0, framed ? 1 : 0, 0, 0};
  const Atom motif = AtomOf(display, "_MOTIF_WM_HINTS");
  XChangeProperty(display, window, motif, motif, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(hints), 5);
}

void WriteSizeLimits(Display* display, const X11Window& w) {
  XSizeHints hints{};
  long supplied = 0;
  XGetWMNormalHints(display, w.window, &hints, &supplied);
  if (w.look.resizable) {
    hints.min_width = w.minimumWidth;
    hints.min_height = w.minimumHeight;
    hints.max_width = hints.max_height = INT_MAX;
  } else {
    hints.min_width = hints.max_width = w.width;
    hints.min_height = hints.max_height = w.height;
  }
  hints.flags |= PMinSize | PMaxSize;
  XSetWMNormalHints(display, w.window, &hints);
}

// The frame's widths left and on top (_NET_FRAME_EXTENTS), 0 without a frame.
void FrameCorner(Display* display, Window window, int& left, int& top) {
  left = top = 0;
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display, window, AtomOf(display, "_NET_FRAME_EXTENTS"), 0, 4, False,
                         XA_CARDINAL, &type, &format, &count, &after, &data) == Success &&
      type == XA_CARDINAL && format == 32 && count == 4) {
    const auto* extents = reinterpret_cast<const long*>(data);
    left = static_cast<int>(extents[0]);
    top = static_cast<int>(extents[2]);
  }
  if (data != nullptr) XFree(data);
}

// The window's size and place asked again, after its limits changed.
void AskSizeAndPlaceAgain(Display* display, const X11Window& w) {
  Area place;
  if (!X11PlaceOf(display, w.window, place)) return;
  int left = 0, top = 0;
  FrameCorner(display, w.window, left, top);
  XResizeWindow(display, w.window, static_cast<unsigned>(w.width), static_cast<unsigned>(w.height));
  XMoveWindow(display, w.window, place.x - left, place.y - top);
  XRaiseWindow(display, w.window);
}

struct Watched {
  Window window;
  int type;
  bool seen;
};

Bool NoteEvent(Display*, XEvent* event, XPointer data) {
  auto* watched = reinterpret_cast<Watched*>(data);
  if (event->type == watched->type && event->xany.window == watched->window) watched->seen = true;
  return False;
}

// Waits, `wait` at most, until an event of this type for the window has come; it stays queued.
void WaitForEvent(Display* display, Window window, int type, std::chrono::milliseconds wait) {
  Watched watched{window, type, false};
  const auto deadline = std::chrono::steady_clock::now() + wait;
  XFlush(display);
  for (;;) {
    XEvent event;
    XCheckIfEvent(display, &event, NoteEvent, reinterpret_cast<XPointer>(&watched));
    if (watched.seen) return;
    const auto now = std::chrono::steady_clock::now();
    if (now >= deadline) return;
    pollfd connection{ConnectionNumber(display), POLLIN, 0};
    poll(&connection, 1,
         static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(deadline - now).count()));
  }
}

bool Viewable(Display* display, Window window) {
  XWindowAttributes attributes;
  return XGetWindowAttributes(display, window, &attributes) != 0 &&
         attributes.map_state == IsViewable;
}

// Black in the window's visual: the screen's own black, or in a 32-bit visual of Xwayland's
// (x11_visual.h) black as the picture's pixels are, opaque.
unsigned long BlackOf(Display* display, const WindowVisual& visual) {
  if (visual.isDefault) return BlackPixel(display, DefaultScreen(display));
  return picture::PixelValue(X11ChannelMasks(visual.visual, visual.depth), 0, 0, 0);
}

std::string ProgramName() {
  char path[4096];
  const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return "spray";
  path[n] = '\0';
  const char* slash = std::strrchr(path, '/');
  return slash != nullptr ? slash + 1 : path;
}

}  // namespace

bool X11MakeWindow(Display* display, const std::string& title, const Area& place,
                   const WindowLook& look, const picture::PictureShape& shape, X11Window& made,
                   std::string& why) {
  made = X11Window{};
  const WindowVisual visual = X11WindowVisual(display);
  if (shape.width > 0 && shape.height > 0) {
    const picture::Rect held = X11HeldPart(shape, place.w, place.h);
    X11PrepareImage(display, visual.visual, visual.depth, held.w, held.h);
  }
  const Window root = DefaultRootWindow(display);
  XSetWindowAttributes attributes{};
  // The bars around the picture (x11_present.h): the server paints them at each exposure.
  attributes.background_pixel = BlackOf(display, visual);
  attributes.border_pixel = 0;
  attributes.event_mask = kEventMask;
  unsigned long mask = CWBackPixel | CWBorderPixel | CWEventMask;
  if (!visual.isDefault) {
    made.colourMap = XCreateColormap(display, root, visual.visual, AllocNone);
    attributes.colormap = made.colourMap;
    mask |= CWColormap;
  }
  made.window = XCreateWindow(display, root, place.x, place.y, static_cast<unsigned>(place.w),
                              static_cast<unsigned>(place.h), 0, visual.depth, InputOutput,
                              visual.visual, mask, &attributes);
  if (made.window == 0) {
    if (made.colourMap != 0) XFreeColormap(display, made.colourMap);
    why = "the X server made no window";
    return false;
  }
  made.look = look;
  made.width = place.w;
  made.height = place.h;

  XSizeHints size{};
  size.flags = USPosition;
  size.x = place.x;
  size.y = place.y;
  if (!look.resizable) {
    size.min_width = size.max_width = place.w;
    size.min_height = size.max_height = place.h;
    size.flags |= PMinSize | PMaxSize;
  }
  XWMHints wm{};
  wm.flags = InputHint;
  wm.input = True;
  std::string name = ProgramName();
  XClassHint classes{name.data(), name.data()};
  XTextProperty titleText{};
  char* titleChars = const_cast<char*>(title.c_str());
  if (XStringListToTextProperty(&titleChars, 1, &titleText) == 0) titleText = XTextProperty{};
  XSetWMProperties(display, made.window, titleText.value != nullptr ? &titleText : nullptr, nullptr,
                   nullptr, 0, &size, &wm, &classes);
  if (titleText.value != nullptr) XFree(titleText.value);
  XChangeProperty(display, made.window, AtomOf(display, "_NET_WM_NAME"),
                  AtomOf(display, "UTF8_STRING"), 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(title.data()),
                  static_cast<int>(title.size()));
  const long pid = getpid();
  SetCardinals(display, made.window, "_NET_WM_PID", &pid, 1);
  const long bypass = 1;
  SetCardinals(display, made.window, "_NET_WM_BYPASS_COMPOSITOR", &bypass, 1);
  SetAtoms(display, made.window, "_NET_WM_WINDOW_TYPE",
           {AtomOf(display, "_NET_WM_WINDOW_TYPE_NORMAL")});
  Atom protocols[] = {AtomOf(display, "WM_DELETE_WINDOW"), AtomOf(display, "_NET_WM_PING")};
  XSetWMProtocols(display, made.window, protocols, 2);
  if (look.onTop)
    SetAtoms(display, made.window, "_NET_WM_STATE", {AtomOf(display, "_NET_WM_STATE_ABOVE")});
  if (!look.framed) WriteFrame(display, made.window, false);
  XFlush(display);
  return true;
}

void X11DestroyWindow(Display* display, X11Window& window) {
  if (window.window != 0) XDestroyWindow(display, window.window);
  if (window.colourMap != 0) XFreeColormap(display, window.colourMap);
  XFlush(display);
  window = X11Window{};
}

void X11SetIcon(Display* display, Window window, const IconPicture& icon) {
  if (icon.rgba == nullptr || icon.width <= 0 || icon.height <= 0) return;
  std::vector<long> values;
  values.reserve(2 + static_cast<std::size_t>(icon.width) * icon.height);
  values.push_back(icon.width);
  values.push_back(icon.height);
  for (int i = 0; i < icon.width * icon.height; ++i) {
    const unsigned char* p = icon.rgba + 4 * i;
    const unsigned long argb = (static_cast<unsigned long>(p[3]) << 24) |
                               (static_cast<unsigned long>(p[0]) << 16) |
                               (static_cast<unsigned long>(p[1]) << 8) | p[2];
    values.push_back(static_cast<long>(argb));
  }
  SetCardinals(display, window, "_NET_WM_ICON", values.data(), static_cast<int>(values.size()));
  XFlush(display);
}

void X11Show(Display* display, X11Window& window) {
  if (!window.mapped) {
    XMapRaised(display, window.window);
    WaitForEvent(display, window.window, MapNotify, kMapWait);
    window.mapped = true;
  }
  if (!X11WindowManagerRuns(display)) {
    // No window manager gives the keyboard: the window takes it.
    XSetInputFocus(display, window.window, RevertToNone, CurrentTime);
    XFlush(display);
  }
}

void X11Raise(Display* display, const X11Window& window) {
  XRaiseWindow(display, window.window);
  if (window.mapped)  // from an application, at no known time
    X11SendToWindowManager(display, window.window, "_NET_ACTIVE_WINDOW", 1, CurrentTime);
  XFlush(display);
}

void X11SetFramed(Display* display, X11Window& window, bool framed, bool focused) {
  window.look.framed = framed;
  WriteFrame(display, window.window, framed);
  XFlush(display);
  if (!window.mapped) return;
  // A window manager takes the window out of its frame, or into one: the window is back once it
  // is viewable again, with the keyboard it had.
  const auto deadline = std::chrono::steady_clock::now() + kFrameWait;
  XSync(display, False);
  while (!Viewable(display, window.window) && std::chrono::steady_clock::now() < deadline) {
    pollfd connection{ConnectionNumber(display), POLLIN, 0};
    poll(&connection, 1, 10);
    XSync(display, False);
  }
  if (focused && Viewable(display, window.window))
    XSetInputFocus(display, window.window, RevertToParent, CurrentTime);
  XFlush(display);
}

void X11SetResizable(Display* display, X11Window& window, bool resizable) {
  window.look.resizable = resizable;
  WriteSizeLimits(display, window);
  AskSizeAndPlaceAgain(display, window);
  XFlush(display);
}

void X11SetOnTop(Display* display, X11Window& window, bool onTop) {
  window.look.onTop = onTop;
  std::string why;
  X11SetState(display, window.window, "_NET_WM_STATE_ABOVE", onTop, why);
}

void X11SetMinimumSize(Display* display, X11Window& window, int width, int height) {
  window.minimumWidth = width;
  window.minimumHeight = height;
  if (!window.look.resizable) return;
  WriteSizeLimits(display, window);
  AskSizeAndPlaceAgain(display, window);
  XFlush(display);
}

void X11SetSize(Display* display, X11Window& window, int width, int height) {
  window.width = width;
  window.height = height;
  if (!window.look.resizable) {
    // A window of a fixed size is resized by its limits.
    WriteSizeLimits(display, window);
    AskSizeAndPlaceAgain(display, window);
  } else {
    XResizeWindow(display, window.window, static_cast<unsigned>(width),
                  static_cast<unsigned>(height));
  }
  XFlush(display);
}

void X11SetPosition(Display* display, const X11Window& window, int x, int y) {
  int left = 0, top = 0;
  FrameCorner(display, window.window, left, top);
  XMoveWindow(display, window.window, x - left, y - top);
  XFlush(display);
}

void X11ShowPointer(Display* display, Window window, bool visible, Cursor blank) {
  if (visible)
    XUndefineCursor(display, window);
  else
    XDefineCursor(display, window, blank);
  XFlush(display);
}

// Made with the core requests on Xlib's own connection (XCB's side of it), not with
// XCreateBitmapFromData and XCreatePixmapCursor: Xlib hands those to libXcursor, loaded for them,
// which reads the bitmap back and looks for a themed cursor of its shape in the icon folders, a
// few milliseconds of the start for a pointer that shows nothing. Nothing here waits for a reply.
Cursor X11BlankCursor(Display* display) {
  xcb_connection_t* connection = XGetXCBConnection(display);
  const xcb_pixmap_t empty = xcb_generate_id(connection);
  xcb_create_pixmap(connection, 1, empty, static_cast<xcb_drawable_t>(DefaultRootWindow(display)),
                    1, 1);
  // A new pixmap's pixels are undefined: cleared, the mask shows nothing.
  const xcb_gcontext_t clear = xcb_generate_id(connection);
  const std::uint32_t nothing = 0;
  xcb_create_gc(connection, clear, empty, XCB_GC_FOREGROUND, &nothing);
  const xcb_rectangle_t whole{0, 0, 1, 1};
  xcb_poly_fill_rectangle(connection, empty, clear, 1, &whole);
  xcb_free_gc(connection, clear);
  const xcb_cursor_t blank = xcb_generate_id(connection);
  xcb_create_cursor(connection, blank, empty, empty, 0, 0, 0, 0, 0, 0, 0, 0);
  xcb_free_pixmap(connection, empty);
  return blank;
}

bool X11WorkArea(Display* display, Area& area) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  bool found = false;
  if (XGetWindowProperty(display, DefaultRootWindow(display), AtomOf(display, "_NET_WORKAREA"), 0,
                         4, False, XA_CARDINAL, &type, &format, &count, &after, &data) == Success &&
      type == XA_CARDINAL && format == 32 && count == 4) {
    const auto* values = reinterpret_cast<const long*>(data);
    area = Area{static_cast<int>(values[0]), static_cast<int>(values[1]),
                static_cast<int>(values[2]), static_cast<int>(values[3])};
    found = area.w > 0 && area.h > 0;
  }
  if (data != nullptr) XFree(data);
  return found;
}

}  // namespace desktop_device
