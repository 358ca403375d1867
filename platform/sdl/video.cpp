// SDL video for the device: the display connection, the windows, the pointer and the screen.
//
// Video comes up on first need (the desktop's size is asked before any window exists) and goes
// down again once no window is open and the screen is given back, so the desktop is left as it
// was. Taking the screen is SDL's desktop full screen: the window covers the monitor at its own
// mode, and the picture is enlarged on it (picture/presenter.h); the monitor's mode is never
// changed. Alt+Enter (or --window, from the start) may show the taken screen in a window instead
// (window_mode.cpp); the pointer is then always shown, whatever the program chose for full screen.
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "device_settings.h"
#include "sdl_state.h"
#include "session_bus.h"
#include "wayland/wayland_desktop.h"
#include "win/messages.h"
#include "window_icon.h"

namespace sdl_device {
namespace {

bool EnvironmentHas(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

SDL_Window* FindWindow(std::uintptr_t id) {
  for (const auto& w : State().windows)
    if (w.id == id) return w.window;
  return nullptr;
}

// Whether a window so described lies exactly over the display (a top-level pop-up at 0, 0 with
// the desktop's size, as the program's window is).
bool CoversTheDisplay(const platform::WindowDescription& description) {
  SDL_Rect bounds;
  if (!State().system->DesktopArea(bounds)) return false;
  bounds.x = bounds.y = 0;  // in the program's coordinates, from its desktop's corner
  return (description.style & WS_POPUP) != 0 && description.x == bounds.x &&
         description.y == bounds.y && description.width == bounds.w &&
         description.height == bounds.h;
}

void QuitVideoIfUnused() {
  auto& s = State();
  if (!s.videoUp || !s.windows.empty() || s.screenTaken) return;
  DropPictureMemory();
  s.system.reset();
  // All of SDL, not only video: the device is SDL's one user, and only a full quit closes SDL's
  // session-bus connection.
  SDL_Quit();
  s.videoUp = false;
}

}  // namespace

bool EnsureVideo(std::string& why) {
  auto& s = State();
  if (s.videoUp) return true;
  // An explicit driver choice (dummy, offscreen, ...) needs no display server.
  if (!EnvironmentHas("SDL_VIDEODRIVER") && !EnvironmentHas("DISPLAY") &&
      !EnvironmentHas("WAYLAND_DISPLAY")) {
    why = "no display to open: neither DISPLAY nor WAYLAND_DISPLAY is set";
    return false;
  }
  // Only the display servers named in the environment: SDL would otherwise fall back to its
  // invisible offscreen driver and "succeed" with no screen at all.
  // With both, native Wayland first: sharp at the output's scale, where X11 through Xwayland is
  // enlarged by the compositor.
  std::string drivers;
  if (EnvironmentHas("WAYLAND_DISPLAY")) drivers = "wayland";
  if (EnvironmentHas("DISPLAY")) drivers += drivers.empty() ? "x11" : ",x11";
  SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());  // SDL_VIDEODRIVER, when set, wins
  // A compositor that lacks what SDL needs is named here: SDL itself would crash on it.
  const char* chosen = std::getenv("SDL_VIDEODRIVER");
  if ((chosen != nullptr && *chosen != '\0' ? std::strcmp(chosen, "wayland") == 0
                                            : EnvironmentHas("WAYLAND_DISPLAY")) &&
      !CheckWaylandDesktop(why))
    return false;
  // Closing the window is a close request to the program, not a quit of SDL's own.
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  KeepSessionBusFromStarting();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    const char* display =
        std::getenv(EnvironmentHas("WAYLAND_DISPLAY") ? "WAYLAND_DISPLAY" : "DISPLAY");
    why = std::string("cannot open the display \"") + (display != nullptr ? display : "") +
          "\" (SDL: " + SDL_GetError() + ")";
    return false;
  }
  s.system = MakeWindowSystem();
  // Keys are read as states, never as text; pointer motion is of no interest.
  SDL_StopTextInput();
  SDL_EventState(SDL_TEXTINPUT, SDL_IGNORE);
  SDL_EventState(SDL_TEXTEDITING, SDL_IGNORE);
  SDL_EventState(SDL_MOUSEMOTION, SDL_IGNORE);
  s.videoUp = true;
  return true;
}

void DesktopSize(int& width, int& height) {
  width = height = 0;
  std::string why;
  if (!EnsureVideo(why)) return;
  if (SDL_Rect monitor; State().system->DesktopArea(monitor) && monitor.w > 0) {
    width = monitor.w;  // on X11 the monitor the user is on, not the whole screen
    height = monitor.h;
    return;
  }
  SDL_DisplayMode mode;
  if (SDL_GetDesktopDisplayMode(0, &mode) != 0) return;
  width = mode.w;
  height = mode.h;
}

bool OpenWindow(const platform::WindowDescription& description, std::string& why) {
  if (!EnsureVideo(why)) return false;
  auto& s = State();
  Uint32 flags = s.system->WindowFlags();
  if ((description.style & WS_POPUP) && !s.system->FramesPopUps()) flags |= SDL_WINDOW_BORDERLESS;
  if (description.exStyle & WS_EX_TOPMOST) flags |= SDL_WINDOW_ALWAYS_ON_TOP;
  const bool visible = (description.style & WS_VISIBLE) != 0;
  // A pop-up over the whole display looks exactly like a full-screen window, and is one for the
  // desktop from the start: on X11 its state is written before it is first shown, so no window
  // manager is waited for, now or when the screen is taken (x11/x11_full_screen.cpp).
  // Started with --window, it is never full screen at the start: Alt+Enter's window follows when
  // the screen is taken.
  const bool coversTheDisplay = CoversTheDisplay(description);
  const bool inWindow = platform::CurrentDeviceSettings().startInWindow;
  const bool fullScreen = coversTheDisplay && !inWindow;
  // The program's coordinates start at its desktop's corner: on X11 that monitor's.
  SDL_Rect desktop{0, 0, 0, 0};
  if (!s.system->DesktopArea(desktop)) desktop.x = desktop.y = 0;
  SDL_Rect place{desktop.x + description.x, desktop.y + description.y,
                 std::max(1, description.width), std::max(1, description.height)};
  // To start in a window, never a borderless one of the screen's size: metacity and mutter take
  // that for an old program's full screen when it is shown. Its size comes with the screen.
  if (coversTheDisplay && inWindow)
    place = SDL_Rect{place.x + place.w / 4, place.y + place.h / 4, place.w / 2, place.h / 2};
  SDL_Window* window = SDL_CreateWindow(description.title.c_str(), place.x, place.y, place.w,
                                        place.h, flags | SDL_WINDOW_HIDDEN);
  if (window == nullptr) {
    why = std::string("SDL_CreateWindow: ") + SDL_GetError();
    QuitVideoIfUnused();
    return false;
  }
  SetToyIcon(window);
  if (coversTheDisplay) s.system->LeavePlacing(window);
  if (fullScreen) s.system->FullScreenFromTheStart(window);
  if (visible) SDL_ShowWindow(window);
  s.windows.push_back({description.id, window});
  ShowPointerAsWanted();
  if (visible) {
    SDL_RaiseWindow(window);  // a new visible window comes to the front with the keyboard
    if (PresentedWindow() == window) {
      DropPictureMemory();
      RedrawAll();  // black, as the class's background
    }
    s.system->Shown(window);
  }
  return true;
}

void CloseWindow(std::uintptr_t id) {
  auto& s = State();
  auto it = std::find_if(s.windows.begin(), s.windows.end(),
                         [id](const OpenedWindow& w) { return w.id == id; });
  if (it == s.windows.end()) return;
  if (PresentedWindow() == it->window) DropPictureMemory();  // it dies with the window
  s.system->ForgetWindow(it->window);
  SDL_DestroyWindow(it->window);
  s.windows.erase(it);
  QuitVideoIfUnused();
}

void SetPointerVisible(bool visible) {
  auto& s = State();
  s.pointerVisible = visible;
  ShowPointerAsWanted();
}

void ShowPointerAsWanted() {
  auto& s = State();
  if (s.videoUp) SDL_ShowCursor(s.pointerVisible || ShownInWindow() ? SDL_ENABLE : SDL_DISABLE);
}

bool TakeScreen(std::uintptr_t windowId, int width, int height, int bitsPerPixel,
                std::string& why) {
  auto& s = State();
  SDL_Window* window = FindWindow(windowId);
  if (window == nullptr) {
    why = "the window to take the screen for is not open";
    return false;
  }
  if (width <= 0 || height <= 0 || bitsPerPixel != 8) {
    why = "only a palette picture of 8 bits per pixel can be shown";
    return false;
  }
  if (!MakePictureMemory(window, why)) return false;
  if (ShownInWindow())
    if (SDL_Window* shownInWindow = FindWindow(s.screenWindow)) EndWindowMode(shownInWindow);
  // Started with --window: the screen is shown in the window Alt+Enter gives, never full screen.
  const bool inWindow = platform::CurrentDeviceSettings().startInWindow;
  // The program's window is full screen from its creation (OpenWindow), unless it is to start in
  // a window; any other is made so now.
  const bool wasFullScreen = s.system->IsFullScreen(window);
  if (!wasFullScreen && !inWindow && !s.system->SetFullScreen(window, true, why)) {
    why = "cannot take the screen: " + why;
    return false;
  }
  s.fullScreenBeforeTaken = wasFullScreen;
  s.system->FollowScreen(window);
  s.screenTaken = true;
  s.screenWindow = windowId;
  ShowPointerAsWanted();
  s.presenter.Start(width, height);
  DropPictureMemory();
  if (inWindow)
    ToggleWindowMode();  // drawn once the desktop's events are read
  else
    RedrawAll();
  return true;
}

void ReleaseScreen() {
  auto& s = State();
  if (!s.screenTaken) return;
  if (SDL_Window* window = FindWindow(s.screenWindow)) {
    // The window goes back to how it was before the screen was taken.
    if (ShownInWindow()) {
      EndWindowMode(window);
      if (s.fullScreenBeforeTaken) SetFullScreen(window, true);
    } else if (!s.fullScreenBeforeTaken) {
      SetFullScreen(window, false);
    }
    DropPictureMemory();
  }
  s.fullScreenBeforeTaken = false;
  s.screenTaken = false;
  s.screenWindow = 0;
  ShowPointerAsWanted();
  QuitVideoIfUnused();
}

bool SetFullScreen(SDL_Window* window, bool on) {
  std::string why;
  if (State().system->SetFullScreen(window, on, why)) return true;
  std::fprintf(stderr, "spray: cannot %s full screen: %s\n", on ? "go to" : "leave", why.c_str());
  return false;
}

bool IsOwnWindow(Uint32 sdlWindowId, std::uintptr_t& id) {
  for (const auto& w : State().windows)
    if (SDL_GetWindowID(w.window) == sdlWindowId) {
      id = w.id;
      return true;
    }
  return false;
}

SDL_Window* PresentedWindow() {
  auto& s = State();
  if (s.screenTaken)
    if (SDL_Window* window = FindWindow(s.screenWindow)) return window;
  return s.windows.empty() ? nullptr : s.windows.front().window;
}

}  // namespace sdl_device
