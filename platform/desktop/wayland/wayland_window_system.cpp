// The device on Wayland, for now through SDL's Wayland video driver: SDL keeps the window (shell
// surface, keyboard, focus, decorations), the device puts the picture in shared-memory buffers on
// the window's own surface (wayland_present.h), never SDL's window surface, which SDL backs with a
// GL renderer there. Full screen on the output the compositor chooses, asked at the start once the
// new window is on one (wayland_desktop.h); a compositor keeps a full-screen window over its
// output itself, and places a window itself: Alt+Enter's window is shown anew so that it is
// placed as a new one. A broken connection is told from SDL's quit.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <vector>

#include "session_bus.h"
#include "wayland_desktop.h"
#include "wayland_present.h"
#include "win/input.h"
#include "window_system.h"

namespace desktop_device {
namespace {

constexpr int kFirstFunctionKey = VK_F12 - 11;  // VK_F1

// Keys found by place, with the second key of a pair (left and right Alt, both Enters).
struct KeyPlace {
  int virtualKey;
  SDL_Scancode first, second;
};
constexpr KeyPlace kKeys[] = {
    {'0', SDL_SCANCODE_0, SDL_SCANCODE_UNKNOWN},
    {VK_ESCAPE, SDL_SCANCODE_ESCAPE, SDL_SCANCODE_UNKNOWN},
    {VK_SPACE, SDL_SCANCODE_SPACE, SDL_SCANCODE_UNKNOWN},
    {VK_LEFT, SDL_SCANCODE_LEFT, SDL_SCANCODE_UNKNOWN},
    {VK_UP, SDL_SCANCODE_UP, SDL_SCANCODE_UNKNOWN},
    {VK_RIGHT, SDL_SCANCODE_RIGHT, SDL_SCANCODE_UNKNOWN},
    {VK_DOWN, SDL_SCANCODE_DOWN, SDL_SCANCODE_UNKNOWN},
    {VK_RETURN, SDL_SCANCODE_RETURN, SDL_SCANCODE_KP_ENTER},
    {VK_MENU, SDL_SCANCODE_LALT, SDL_SCANCODE_RALT},
};

// The scancodes of the keys with this virtual-key code; returns how many (0 when unmapped).
// Letters follow the keyboard layout (the key that types C is VK 'C').
int ScancodesOf(int virtualKey, SDL_Scancode (&codes)[2]) {
  if (virtualKey >= 'A' && virtualKey <= 'Z') {
    const int offset = virtualKey - 'A';
    codes[0] = SDL_GetScancodeFromKey(SDLK_a + offset);
    // A layout without Latin letters: the letter's place on a US keyboard, as the platform does.
    if (codes[0] == SDL_SCANCODE_UNKNOWN)
      codes[0] = static_cast<SDL_Scancode>(SDL_SCANCODE_A + offset);
    return 1;
  }
  if (virtualKey >= '1' && virtualKey <= '9') {
    codes[0] = static_cast<SDL_Scancode>(SDL_SCANCODE_1 + (virtualKey - '1'));
    return 1;
  }
  if (virtualKey >= kFirstFunctionKey && virtualKey <= VK_F12) {
    codes[0] = static_cast<SDL_Scancode>(SDL_SCANCODE_F1 + (virtualKey - kFirstFunctionKey));
    return 1;
  }
  for (const KeyPlace& key : kKeys)
    if (key.virtualKey == virtualKey) {
      codes[0] = key.first;
      codes[1] = key.second;
      return key.second == SDL_SCANCODE_UNKNOWN ? 1 : 2;
    }
  return 0;
}

bool NeedsRepaint(Uint8 windowEvent) {
  switch (windowEvent) {
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_RESIZED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      return true;
    default:
      return false;
  }
}

DeviceKey KeyOf(const SDL_Keysym& key) {
  if (key.scancode == SDL_SCANCODE_RETURN || key.scancode == SDL_SCANCODE_KP_ENTER)
    return DeviceKey::kEnter;  // by place, as the keyboard's other keys are
  if (key.scancode == SDL_SCANCODE_F12) return DeviceKey::kF12;
  if (key.sym == SDLK_F4) return DeviceKey::kF4;
  return DeviceKey::kOther;
}

class WaylandWindowSystem final : public WindowSystem {
 public:
  ~WaylandWindowSystem() override {
    EndWaylandPresent();
    for (auto& [id, window] : windows_) SDL_DestroyWindow(window);
    // All of SDL, not only video: the device is SDL's one user, and only a full quit closes
    // SDL's session-bus connection.
    SDL_Quit();
  }

  bool CreateWindow(std::uintptr_t id, const std::string& title, const Area& place,
                    const WindowLook& look, std::string& why) override {
    // Without high pixel density: the buffer's device pixels are worked out from the output the
    // window is on (wayland_outputs.h), and SDL leaves the surface's scale and viewport to us.
    Uint32 flags = SDL_WINDOW_HIDDEN;
    if (!look.framed) flags |= SDL_WINDOW_BORDERLESS;
    if (look.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (look.onTop) flags |= SDL_WINDOW_ALWAYS_ON_TOP;
    SDL_Window* window = SDL_CreateWindow(title.c_str(), place.x, place.y, place.w, place.h, flags);
    if (window == nullptr) {
      why = std::string("SDL_CreateWindow: ") + SDL_GetError();
      return false;
    }
    windows_[id] = window;
    return true;
  }

  void DestroyWindow(std::uintptr_t id) override {
    SDL_Window* window = Find(id);
    if (window == nullptr) return;
    ForgetWaylandWindow(window);
    if (id == fullScreenWindow_) fullScreenWindow_ = 0;
    if (id == pendingFullScreen_) pendingFullScreen_ = 0;
    SDL_DestroyWindow(window);
    windows_.erase(id);
  }

  void SetIcon(std::uintptr_t id, const IconPicture& icon) override {
    SDL_Window* window = Find(id);
    if (window == nullptr || icon.rgba == nullptr) return;
    // SDL copies the pixels into the window's icon; the surface only borrows them meanwhile.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<unsigned char*>(icon.rgba), icon.width,
                                           icon.height, 32, icon.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) return;
    SDL_SetWindowIcon(window, surface);
    SDL_FreeSurface(surface);
  }

  void ShowWindow(std::uintptr_t id) override {
    if (SDL_Window* window = Find(id)) SDL_ShowWindow(window);
  }
  void RaiseWindow(std::uintptr_t id) override {
    if (SDL_Window* window = Find(id)) SDL_RaiseWindow(window);
  }
  bool HideToPlaceAnew(std::uintptr_t id) override {  // a client has no say in it
    if (SDL_Window* window = Find(id)) HideWaylandWindow(window);
    return true;
  }

  WindowLook Look(std::uintptr_t id) override {
    SDL_Window* window = Find(id);
    if (window == nullptr) return WindowLook{};
    const Uint32 flags = SDL_GetWindowFlags(window);
    return WindowLook{(flags & SDL_WINDOW_BORDERLESS) == 0, (flags & SDL_WINDOW_RESIZABLE) != 0,
                      (flags & SDL_WINDOW_ALWAYS_ON_TOP) != 0};
  }
  void SetFramed(std::uintptr_t id, bool framed) override {
    if (SDL_Window* window = Find(id)) SDL_SetWindowBordered(window, framed ? SDL_TRUE : SDL_FALSE);
  }
  void SetResizable(std::uintptr_t id, bool resizable) override {
    if (SDL_Window* window = Find(id))
      SDL_SetWindowResizable(window, resizable ? SDL_TRUE : SDL_FALSE);
  }
  void SetOnTop(std::uintptr_t id, bool onTop) override {
    if (SDL_Window* window = Find(id))
      SDL_SetWindowAlwaysOnTop(window, onTop ? SDL_TRUE : SDL_FALSE);
  }
  void SetMinimumSize(std::uintptr_t id, int width, int height) override {
    if (SDL_Window* window = Find(id)) SDL_SetWindowMinimumSize(window, width, height);
  }
  Area Place(std::uintptr_t id) override {
    Area place;
    if (SDL_Window* window = Find(id)) {
      SDL_GetWindowPosition(window, &place.x, &place.y);
      SDL_GetWindowSize(window, &place.w, &place.h);
    }
    return place;
  }
  void SetSize(std::uintptr_t id, int width, int height) override {
    if (SDL_Window* window = Find(id)) SDL_SetWindowSize(window, width, height);
  }
  void SetPosition(std::uintptr_t id, int x, int y) override {
    if (SDL_Window* window = Find(id)) SDL_SetWindowPosition(window, x, y);
  }

  bool UsableArea(std::uintptr_t id, Area& area) override {
    SDL_Window* window = Find(id);
    const int display = window != nullptr ? SDL_GetWindowDisplayIndex(window) : -1;
    if (display < 0) return false;
    SDL_Rect r;
    if (SDL_GetDisplayUsableBounds(display, &r) != 0 && SDL_GetDisplayBounds(display, &r) != 0)
      return false;
    area = Area{r.x, r.y, r.w, r.h};
    return true;
  }

  // With several outputs, the smallest: the window the toy starts with must fit on the one the
  // compositor puts it on, where it goes full screen (mutter made a window of a 2560 x 1440
  // monitor, put on a 1920 x 1080 one, full screen on the larger one it overlapped most).
  bool DesktopArea(Area& area) override {
    bool found = false;
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i)
      if (SDL_Rect bounds; SDL_GetDisplayBounds(i, &bounds) == 0 &&
                           (!found || long{bounds.w} * bounds.h < long{area.w} * area.h)) {
        area = Area{bounds.x, bounds.y, bounds.w, bounds.h};
        found = true;
      }
    return found;
  }

  bool WindowsManaged(std::uintptr_t) override { return true; }  // the compositor does it

  void FullScreenFromTheStart(std::uintptr_t id) override {
    SDL_Window* window = Find(id);
    if (window == nullptr) return;
    // With one output, SDL's own request, made before the window is first committed, names the
    // only output there is.
    if (SDL_GetNumVideoDisplays() == 1) {
      SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
      return;
    }
    pendingFullScreen_ = id;
  }

  void Shown(std::uintptr_t id) override {
    SDL_Window* window = Find(id);
    if (window == nullptr) return;
    if (id != pendingFullScreen_) {
      // A window to show the picture in (--window) is made at the factor for the output it is
      // on, known once the compositor has placed it; before, SDL has it on the smallest (a
      // 1280 x 960 window on a 3840 x 2160 monitor beside a 1920 x 1080 one).
      if (SDL_GetNumVideoDisplays() > 1) WaitUntilWaylandWindowPlaced(window);
      return;
    }
    pendingFullScreen_ = 0;
    // With one output there is nowhere else to go: asked at once, before the compositor has
    // drawn the window, the first frame comes no later than before.
    if (AskWaylandFullScreen(window, true, SDL_GetNumVideoDisplays() > 1))
      fullScreenWindow_ = id;
    else
      SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
  }

  bool IsFullScreen(std::uintptr_t id) override {
    SDL_Window* window = Find(id);
    return window != nullptr && (id == fullScreenWindow_ || id == pendingFullScreen_ ||
                                 (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0);
  }

  bool SetFullScreen(std::uintptr_t id, bool on, std::string& why) override {
    SDL_Window* window = Find(id);
    if (window == nullptr) {
      why = "the window is not open";
      return false;
    }
    if (!on && id == fullScreenWindow_) fullScreenWindow_ = 0;
    if (!AskWaylandFullScreen(window, on)) {
      if (SDL_SetWindowFullscreen(window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) return true;
      why = SDL_GetError();
      return false;
    }
    if (on) fullScreenWindow_ = id;
    return true;
  }

  void SetPointerVisible(bool visible) override {
    SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
  }

  // Each query pumps SDL's events first, so the answer is the state at that moment; SDL clears
  // its key state when the focus leaves.
  bool IsKeyDown(int virtualKey) override {
    SDL_PumpEvents();
    SDL_Window* focus = SDL_GetKeyboardFocus();
    if (focus == nullptr || OwnWindow(SDL_GetWindowID(focus)) == 0) return false;
    SDL_Scancode codes[2];
    const int count = ScancodesOf(virtualKey, codes);
    const Uint8* keys = SDL_GetKeyboardState(nullptr);
    for (int i = 0; i < count; ++i)
      if (keys[codes[i]]) return true;
    return false;
  }

  bool NextEvent(SystemEvent& event) override {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      event = SystemEvent{};
      switch (e.type) {
        case SDL_QUIT:  // SIGINT or SIGTERM
          // SDL quits too when the compositor's connection breaks: then one line and 1, not a
          // close the program takes for a wanted end.
          if (std::string why; AnyWindow() != nullptr && WaylandConnectionLost(AnyWindow(), why)) {
            std::fprintf(stderr, "spray: %s\n", why.c_str());
            std::exit(1);
          }
          event.kind = SystemEvent::Kind::kQuit;
          return true;
        case SDL_WINDOWEVENT:
          event.window = OwnWindow(e.window.windowID);
          if (event.window == 0) break;
          if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
            event.kind = SystemEvent::Kind::kClose;
            return true;
          }
          if (NeedsRepaint(e.window.event)) {
            event.kind = SystemEvent::Kind::kRepaint;
            return true;
          }
          break;
        case SDL_KEYDOWN:
          event.window = OwnWindow(e.key.windowID);
          event.key = KeyOf(e.key.keysym);
          if (event.window == 0 || event.key == DeviceKey::kOther) break;
          event.kind = SystemEvent::Kind::kKey;
          event.alt = (e.key.keysym.mod & KMOD_ALT) != 0;
          event.repeat = e.key.repeat != 0;
          return true;
        default:
          break;
      }
    }
    return false;
  }

  const void* PictureMemory(std::uintptr_t id, picture::PixelMemory& memory,
                            std::string& why) override {
    SDL_Window* window = Find(id);
    SDL_Surface* own = window != nullptr ? WaylandSurface(window, IsFullScreen(id)) : nullptr;
    if (own == nullptr) {
      why = std::string("the Wayland window has no shared-memory buffer: ") + SDL_GetError();
      return nullptr;
    }
    const SDL_PixelFormat* f = own->format;
    // The buffers are ARGB8888 with an opaque alpha (wayland_present.cpp).
    memory = picture::PixelMemory{static_cast<std::uint8_t*>(own->pixels),
                                  own->pitch,
                                  own->w,
                                  own->h,
                                  f->BytesPerPixel,
                                  picture::ChannelMasks{f->Rmask, f->Gmask, f->Bmask, f->Amask}};
    return own;
  }

  void Send(std::uintptr_t id, const picture::Rect* rects, int count) override {
    SDL_Window* window = Find(id);
    if (window == nullptr) return;
    std::vector<SDL_Rect> boxes;
    for (int i = 0; i < count; ++i)
      boxes.push_back({rects[i].x, rects[i].y, rects[i].w, rects[i].h});
    SendWaylandSurface(window, boxes.data(), count);
  }

  void DropPictureMemory() override {}

 private:
  SDL_Window* Find(std::uintptr_t id) {
    const auto it = windows_.find(id);
    return it != windows_.end() ? it->second : nullptr;
  }
  std::uintptr_t OwnWindow(Uint32 sdlId) {
    for (auto& [id, window] : windows_)
      if (SDL_GetWindowID(window) == sdlId) return id;
    return 0;
  }
  SDL_Window* AnyWindow() { return windows_.empty() ? nullptr : windows_.begin()->second; }

  std::map<std::uintptr_t, SDL_Window*> windows_;
  std::uintptr_t pendingFullScreen_ = 0;  // to be full screen once shown
  std::uintptr_t fullScreenWindow_ = 0;   // asked for full screen by this file
};

}  // namespace

std::unique_ptr<WindowSystem> MakeWaylandWindowSystem(std::string& why, bool& reached) {
  // A compositor that lacks what SDL needs is named here: SDL itself would crash on it.
  reached = true;
  if (!CheckWaylandDesktop(why, reached)) return nullptr;
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "wayland");
  // Closing the window is a close request to the program, not a quit of SDL's own.
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  KeepSessionBusFromStarting();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    const char* display = std::getenv("WAYLAND_DISPLAY");
    why = std::string("cannot open the display \"") + (display != nullptr ? display : "") +
          "\" (SDL: " + SDL_GetError() + ")";
    return nullptr;
  }
  // Keys are read as states, never as text; pointer motion is of no interest.
  SDL_StopTextInput();
  SDL_EventState(SDL_TEXTINPUT, SDL_IGNORE);
  SDL_EventState(SDL_TEXTEDITING, SDL_IGNORE);
  SDL_EventState(SDL_MOUSEMOTION, SDL_IGNORE);
  return std::make_unique<WaylandWindowSystem>();
}

}  // namespace desktop_device
