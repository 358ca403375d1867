// The device on X11: its own connection to the X server (Xlib), its windows (x11_window.h), the
// keyboard (x11_keyboard.h) and the server's events, the picture in an X image in the window's
// visual (x11_present.h), full screen without waiting for a window manager (x11_window_state.h).
// The program's desktop is the RandR monitor the user is on (x11_monitors.h), or where the
// window manager put the first window when only it knows (x11_placement.h), followed while it
// runs when the monitors or the screen change or the window is moved (x11_screen_size.h).
//
// The server's events are read whenever the device is asked about keys or events, into a queue of
// the device's own events: key states are up to date at each question, and nothing else is lost.
// A broken connection ends the program with one line and 1. The screen saver is held off while
// the connection is open (reset every 30 seconds, as a screen saver's own clients do).
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <map>

#include "close_signals.h"
#include "event_queue.h"
#include "key_places.h"
#include "window_system.h"
#include "x11_keyboard.h"
#include "x11_monitors.h"
#include "x11_placement.h"
#include "x11_present.h"
#include "x11_screen_size.h"
#include "x11_window.h"
#include "x11_window_state.h"

namespace desktop_device {
namespace {

constexpr std::chrono::seconds kScreenSaverReset{30};

// Every atom the device names, asked for in one round trip when the connection opens: Xlib keeps
// them, and each later XInternAtom of one of them is answered without asking the server.
constexpr const char* kAtomNames[] = {"WM_DELETE_WINDOW",
                                      "WM_PROTOCOLS",
                                      "WM_LOCALE_NAME",
                                      "UTF8_STRING",
                                      "_MOTIF_WM_HINTS",
                                      "_NET_ACTIVE_WINDOW",
                                      "_NET_FRAME_EXTENTS",
                                      "_NET_SUPPORTING_WM_CHECK",
                                      "_NET_WM_BYPASS_COMPOSITOR",
                                      "_NET_WM_ICON",
                                      "_NET_WM_NAME",
                                      "_NET_WM_PID",
                                      "_NET_WM_PING",
                                      "_NET_WM_STATE",
                                      "_NET_WM_STATE_ABOVE",
                                      "_NET_WM_STATE_FULLSCREEN",
                                      "_NET_WM_WINDOW_TYPE",
                                      "_NET_WM_WINDOW_TYPE_NORMAL",
                                      "_NET_WORKAREA"};

void InternAtoms(Display* display) {
  constexpr int kCount = static_cast<int>(std::size(kAtomNames));
  Atom atoms[kCount];
  XInternAtoms(display, const_cast<char**>(kAtomNames), kCount, False, atoms);
}

int OnConnectionLost(Display* display) {
  std::fprintf(stderr, "spray: the connection to the X server \"%s\" was lost\n",
               DisplayString(display));
  std::exit(1);
}

// Requests on a window that went meanwhile (a window manager's frame, say) are of no account.
int OnError(Display*, XErrorEvent*) {
  return 0;
}

class X11WindowSystem final : public WindowSystem {
 public:
  explicit X11WindowSystem(Display* display) : display_(display) {
    XSetIOErrorHandler(OnConnectionLost);
    XSetErrorHandler(OnError);
    InternAtoms(display_);
    deleteWindow_ = XInternAtom(display_, "WM_DELETE_WINDOW", False);
    ping_ = XInternAtom(display_, "_NET_WM_PING", False);
    protocols_ = XInternAtom(display_, "WM_PROTOCOLS", False);
    keyboard_.Start(display_);
    XResetScreenSaver(display_);
    screenSaverReset_ = std::chrono::steady_clock::now();
    CatchCloseSignals();
  }

  ~X11WindowSystem() override {
    X11Release();
    for (auto& [id, window] : windows_) X11DestroyWindow(display_, window);
    if (blank_ != 0) XFreeCursor(display_, blank_);
    ForgetX11Monitor();
    XCloseDisplay(display_);
    EndCloseSignals();
  }

  bool CreateWindow(std::uintptr_t id, const std::string& title, const Area& place,
                    const WindowLook& look, std::string& why) override {
    X11Window made;
    if (!X11MakeWindow(display_, title, place, look, shape_, made, why)) return false;
    if (!pointerVisible_) X11ShowPointer(display_, made.window, false, Blank());
    windows_[id] = made;
    return true;
  }

  void DestroyWindow(std::uintptr_t id) override {
    X11Window* w = Find(id);
    if (w == nullptr) return;
    if (id == placing_) placing_ = 0;
    if (id == askedFullScreen_) askedFullScreen_ = 0;
    if (id == followed_) followed_ = 0;
    keyboard_.LoseFocus(w->window);
    X11Release();
    X11DestroyWindow(display_, *w);
    windows_.erase(id);
  }

  void SetIcon(std::uintptr_t id, const IconPicture& icon) override {
    if (X11Window* w = Find(id)) X11SetIcon(display_, w->window, icon);
  }
  void ShowWindow(std::uintptr_t id) override {
    if (X11Window* w = Find(id)) X11Show(display_, *w);
  }
  void RaiseWindow(std::uintptr_t id) override {
    if (X11Window* w = Find(id)) X11Raise(display_, *w);
  }
  WindowLook Look(std::uintptr_t id) override {
    X11Window* w = Find(id);
    return w != nullptr ? w->look : WindowLook{};
  }
  void SetFramed(std::uintptr_t id, bool framed) override {
    if (X11Window* w = Find(id)) X11SetFramed(display_, *w, framed, keyboard_.Focus() == w->window);
  }
  void SetResizable(std::uintptr_t id, bool resizable) override {
    if (X11Window* w = Find(id)) X11SetResizable(display_, *w, resizable);
  }
  void SetOnTop(std::uintptr_t id, bool onTop) override {
    if (X11Window* w = Find(id)) X11SetOnTop(display_, *w, onTop);
  }
  void SetMinimumSize(std::uintptr_t id, int width, int height) override {
    if (X11Window* w = Find(id)) X11SetMinimumSize(display_, *w, width, height);
  }
  Area Place(std::uintptr_t id) override {
    Area place;
    if (X11Window* w = Find(id); w != nullptr && !X11PlaceOf(display_, w->window, place))
      place = Area{0, 0, w->width, w->height};
    return place;
  }
  void SetSize(std::uintptr_t id, int width, int height) override {
    if (X11Window* w = Find(id)) X11SetSize(display_, *w, width, height);
  }
  void SetPosition(std::uintptr_t id, int x, int y) override {
    if (X11Window* w = Find(id)) X11SetPosition(display_, *w, x, y);
  }

  bool UsableArea(std::uintptr_t id, Area& area) override {
    if (Find(id) == nullptr) return false;
    if (!X11WorkArea(display_, area)) area = Screen();
    return true;
  }

  bool DesktopArea(Area& area) override {
    if (!X11DesktopArea(display_, area)) area = Screen();
    return true;
  }

  bool WindowsManaged(std::uintptr_t) override { return X11WindowManagerRuns(display_); }

  // A window manager draws no frame on a full-screen window, and none runs without one. mutter's
  // compositor keeps drawing a window that got its frame while shown (Alt+Enter's) at the size it
  // had in that window, and no longer takes its updates, once it is full screen again.
  bool FramesPopUps() override { return true; }

  void LeavePlacing(std::uintptr_t id) override {
    if (X11Window* w = Find(id); w != nullptr && X11LeavePlacing(display_, w->window)) {
      placing_ = id;
      fullScreenOncePlaced_ = false;
    }
  }

  void FullScreenFromTheStart(std::uintptr_t id) override {
    if (id == placing_) {  // asked once the window manager has placed it
      fullScreenOncePlaced_ = true;
      return;
    }
    std::string why;
    if (X11Window* w = Find(id)) X11SetFullScreen(display_, w->window, true, why);
  }

  void Shown(std::uintptr_t id) override {
    X11Window* w = Find(id);
    if (w == nullptr || id != placing_) return;
    placing_ = 0;
    X11TakePlacedMonitor(display_, w->window, fullScreenOncePlaced_);
    if (fullScreenOncePlaced_) askedFullScreen_ = id;
  }

  // Asked for at the start and not answered yet, the window is full screen all the same: the
  // window manager gives it.
  bool IsFullScreen(std::uintptr_t id) override {
    X11Window* w = Find(id);
    return w != nullptr && (id == askedFullScreen_ || X11IsFullScreen(display_, w->window));
  }

  bool SetFullScreen(std::uintptr_t id, bool on, std::string& why) override {
    if (id == askedFullScreen_) askedFullScreen_ = 0;
    X11Window* w = Find(id);
    if (w == nullptr) {
      why = "the window is not open";
      return false;
    }
    return X11SetFullScreen(display_, w->window, on, why);
  }

  void FollowScreen(std::uintptr_t) override { X11WatchScreenSize(display_); }
  void SetFollowedWindow(std::uintptr_t id) override { followed_ = id; }

  void SetPointerVisible(bool visible) override {
    pointerVisible_ = visible;
    for (auto& [id, window] : windows_) X11ShowPointer(display_, window.window, visible, Blank());
  }

  bool IsKeyDown(int virtualKey) override {
    Pump();
    return OwnWindow(keyboard_.Focus()) != 0 && keyboard_.IsDown(virtualKey);
  }

  bool NextEvent(SystemEvent& event) override {
    Pump();
    return queue_.Take(event);
  }

  const void* PictureMemory(std::uintptr_t id, picture::PixelMemory& memory,
                            std::string& why) override {
    X11Window* w = Find(id);
    if (w == nullptr) {
      why = "the window is not open";
      return nullptr;
    }
    return X11Image(display_, w->window, w->width, w->height, shape_, memory, why);
  }

  void SetPictureShape(const picture::PictureShape& shape) override { shape_ = shape; }

  void Send(std::uintptr_t, const picture::Rect* rects, int count) override {
    X11Send(rects, count);
  }

  // The image stays for the next frame, which draws all of it (made anew only for another window
  // or size): a new shared-memory image of a 1920 x 1080 window costs its 8 MB and a round trip.
  void DropPictureMemory() override {}

 private:
  X11Window* Find(std::uintptr_t id) {
    const auto it = windows_.find(id);
    return it != windows_.end() ? &it->second : nullptr;
  }

  // The core's id of the device's window with this X window; 0 when it is none of them.
  std::uintptr_t OwnWindow(Window window) {
    if (window == 0) return 0;
    for (auto& [id, w] : windows_)
      if (w.window == window) return id;
    return 0;
  }

  // The pointer's picture where the program hides it: none, made once.
  Cursor Blank() {
    if (blank_ == 0) blank_ = X11BlankCursor(display_);
    return blank_;
  }

  Area Screen() {
    const int screen = DefaultScreen(display_);
    return Area{0, 0, DisplayWidth(display_, screen), DisplayHeight(display_, screen)};
  }

  // Reads every event the server has sent.
  void Pump() {
    if (CloseSignalCame()) queue_.Push(SystemEvent::Kind::kQuit, 0);
    if (const auto now = std::chrono::steady_clock::now();
        now - screenSaverReset_ >= kScreenSaverReset) {
      XResetScreenSaver(display_);
      screenSaverReset_ = now;
    }
    while (XPending(display_) > 0) {
      XEvent event;
      XNextEvent(display_, &event);
      Take(event);
    }
  }

  void Take(XEvent& event) {
    const std::uintptr_t id = OwnWindow(event.xany.window);
    switch (event.type) {
      case KeyPress:
        if (id != 0) TakeKey(event.xkey, id);
        break;
      case KeyRelease:
        keyboard_.Release(event.xkey.keycode);
        break;
      case FocusIn:
      case FocusOut:
        // A grab's focus (a window manager's shortcut) and the pointer's are not the window's.
        if (id == 0 || event.xfocus.mode == NotifyGrab || event.xfocus.mode == NotifyUngrab ||
            event.xfocus.detail == NotifyInferior || event.xfocus.detail == NotifyPointer)
          break;
        if (event.type == FocusIn)
          keyboard_.TakeFocus(event.xfocus.window);
        else
          keyboard_.LoseFocus(event.xfocus.window);
        break;
      // Sent right after each FocusIn (and EnterNotify): the keys held as the focus came, without
      // a round trip that would wait for the server's work queued before it (the first picture).
      case KeymapNotify:
        keyboard_.KeysDown(event.xkeymap.key_vector);
        break;
      // The server paints the window's black background over what it exposes: the picture is
      // put again only where a rectangle of the series falls on it, unless the picture put after
      // the server sent the event covers it (the first picture, put once the window is mapped,
      // and its own Expose).
      case Expose: {
        const XExposeEvent& e = event.xexpose;
        if (id == 0) break;
        exposedPicture_ = exposedPicture_ || X11HoldsAny(e.window, e.x, e.y, e.width, e.height);
        if (e.count != 0) break;
        if (exposedPicture_ && !X11PaintedAfter(e.window, e.serial))
          queue_.Push(SystemEvent::Kind::kRepaint, id);
        exposedPicture_ = false;
        break;
      }
      case MapNotify:
        if (X11Window* w = Find(id)) {
          w->mapped = true;
          if (!X11PaintedAfter(w->window, event.xmap.serial))
            queue_.Push(SystemEvent::Kind::kRepaint, id);
        }
        break;
      case UnmapNotify:
        if (X11Window* w = Find(id)) w->mapped = false;
        break;
      case ConfigureNotify:
        if (X11Window* w = Find(id); w != nullptr && (event.xconfigure.width != w->width ||
                                                      event.xconfigure.height != w->height)) {
          w->width = event.xconfigure.width;
          w->height = event.xconfigure.height;
          queue_.Push(SystemEvent::Kind::kRepaint, id);
        }
        if (X11Window* followed = Find(followed_))
          X11FollowScreenSize(event, followed->window);
        else
          X11FollowScreenSize(event, 0);
        break;
      case ClientMessage:
        if (id != 0 && event.xclient.message_type == protocols_ && event.xclient.format == 32)
          TakeProtocol(event);
        break;
      case MappingNotify:
        XRefreshKeyboardMapping(&event.xmapping);
        keyboard_.ReadLayout(display_);
        break;
      default:
        break;
    }
  }

  void TakeKey(const XKeyEvent& key, std::uintptr_t id) {
    SystemEvent event;
    event.kind = SystemEvent::Kind::kKey;
    event.window = id;
    event.repeat = keyboard_.Press(key.keycode);
    event.alt = keyboard_.AltDown();
    const int place = keyboard_.PlaceOf(key.keycode);
    if (place == kEnterKey || place == kKeypadEnterKey)
      event.key = DeviceKey::kEnter;
    else if (place == kF12Key)
      event.key = DeviceKey::kF12;
    else if (IsF4(key.keycode))
      event.key = DeviceKey::kF4;
    else
      return;
    queue_.Push(event);
  }

  // F4 by what the key types in the layout's current group (a round trip to ask which it is).
  bool IsF4(unsigned keycode) {
    int group = 0;
    if (XkbStateRec state; XkbGetState(display_, XkbUseCoreKbd, &state) == Success)
      group = state.group;
    return XkbKeycodeToKeysym(display_, static_cast<KeyCode>(keycode), group, 0) == XK_F4;
  }

  void TakeProtocol(XEvent& event) {
    const auto protocol = static_cast<Atom>(event.xclient.data.l[0]);
    if (protocol == deleteWindow_) {
      queue_.Push(SystemEvent::Kind::kClose, OwnWindow(event.xclient.window));
    } else if (protocol == ping_) {  // the window manager asks whether the program answers
      const Window root = DefaultRootWindow(display_);
      event.xclient.window = root;
      XSendEvent(display_, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
      XFlush(display_);
    }
  }

  Display* display_;
  Atom deleteWindow_, ping_, protocols_;
  std::map<std::uintptr_t, X11Window> windows_;
  X11Keyboard keyboard_;
  EventQueue queue_;
  bool pointerVisible_ = true;
  Cursor blank_ = 0;
  std::chrono::steady_clock::time_point screenSaverReset_;
  std::uintptr_t followed_ = 0;  // the window shown full screen over its monitor
  picture::PictureShape shape_;  // the presented picture's, as the device last told it
  bool exposedPicture_ = false;  // the exposure series read so far falls on the picture
  // The window the window manager is to place (X11LeavePlacing) until it is shown, and whether
  // it is to be full screen then; the window asked for full screen once shown.
  std::uintptr_t placing_ = 0;
  bool fullScreenOncePlaced_ = false;
  std::uintptr_t askedFullScreen_ = 0;
};

}  // namespace

std::unique_ptr<WindowSystem> MakeX11WindowSystem(std::string& why) {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    const char* name = std::getenv("DISPLAY");
    why = std::string("cannot open the display \"") + (name != nullptr ? name : "") + "\"";
    return nullptr;
  }
  return std::make_unique<X11WindowSystem>(display);
}

}  // namespace desktop_device
