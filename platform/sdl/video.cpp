// SDL video for the device: the display connection, the windows, the pointer and the screen.
//
// Video comes up on first need (the desktop's size is asked before any window exists) and goes
// down again once no window is open and the screen is given back, so the desktop is left as it
// was. Taking the screen is SDL's desktop full screen: the window covers the monitor at its own
// mode, and the picture is enlarged on it (present.cpp); the monitor's mode is never changed.
// Alt+Enter (or --window, from the start) may show the taken screen in a window instead
// (window_mode.cpp); the pointer is then always shown, whatever the program chose for full screen.
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "device_settings.h"
#include "sdl_state.h"
#include "session_bus.h"
#include "wayland_desktop.h"
#include "wayland_present.h"
#include "win/messages.h"
#include "window_icon.h"
#include "x11_monitors.h"
#include "x11_screen_size.h"

namespace sdl_device {
namespace {

bool EnvironmentHas(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

// Drivers whose window surface is plain memory sent by the driver itself (shared-memory X images
// on X11). Elsewhere SDL backs the window surface with a renderer, which it may then choose.
bool HasPlainFramebuffer(const char* driver) {
  for (const char* name : {"x11", "offscreen", "dummy"})
    if (driver != nullptr && std::strcmp(driver, name) == 0) return true;
  return false;
}

SDL_Window* FindWindow(std::uintptr_t id) {
  for (const auto& w : State().windows)
    if (w.id == id) return w.window;
  return nullptr;
}

// The program's desktop: on X11 the monitor the user is on (x11_monitors.h), its windows placed
// on it; elsewhere SDL's first display.
bool DesktopArea(SDL_Rect& bounds) {
  if (X11DesktopArea(bounds)) return true;
  return SDL_GetDisplayBounds(0, &bounds) == 0;
}

// Whether a window so described lies exactly over the desktop (a top-level pop-up at 0, 0 with
// the desktop's size, as the program's window is).
bool CoversTheDisplay(const platform::WindowDescription& description) {
  SDL_Rect bounds;
  if (!DesktopArea(bounds)) return false;
  bounds.x = bounds.y = 0;  // in the program's coordinates
  return (description.style & WS_POPUP) != 0 && description.x == bounds.x &&
         description.y == bounds.y && description.width == bounds.w &&
         description.height == bounds.h;
}

OpenedWindow* FindOpened(std::uintptr_t id) {
  for (auto& w : State().windows)
    if (w.id == id) return &w;
  return nullptr;
}

void QuitVideoIfUnused() {
  auto& s = State();
  if (!s.videoUp || !s.windows.empty() || s.screenTaken) return;
  ForgetSurface();
  EndWaylandPresent();
  // All of SDL, not only video: the device is SDL's one user, and only a full quit closes SDL's
  // session-bus connection.
  SDL_Quit();
  ForgetX11Monitor();
  s.videoUp = false;
  s.ownX11Present = false;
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
  // No GL context behind the window surface where the driver sends plain memory itself: for an
  // 8 x 8 box per frame that is many times faster and much smaller.
  if (HasPlainFramebuffer(SDL_GetCurrentVideoDriver()))
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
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
  if (SDL_Rect monitor; X11DesktopArea(monitor)) {
    width = monitor.w;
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
  Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI;
  if (description.style & WS_POPUP) flags |= SDL_WINDOW_BORDERLESS;
  if (description.exStyle & WS_EX_TOPMOST) flags |= SDL_WINDOW_ALWAYS_ON_TOP;
  const bool visible = (description.style & WS_VISIBLE) != 0;
  // A pop-up over the whole display looks exactly like a full-screen window, and is one for the
  // desktop from the start: its state is written before it is first shown, so no window manager
  // is waited for, now or when the screen is taken (x11_full_screen.cpp).
  // Started with --window, it is never full screen at the start: Alt+Enter's window follows when
  // the screen is taken.
  const bool fullScreen =
      CoversTheDisplay(description) && !platform::CurrentDeviceSettings().startInWindow;
  // The program's coordinates start at its desktop's corner: on X11 that monitor's.
  SDL_Rect desktop{0, 0, 0, 0};
  if (!X11DesktopArea(desktop)) desktop.x = desktop.y = 0;
  SDL_Window* window = SDL_CreateWindow(description.title.c_str(), desktop.x + description.x,
                                        desktop.y + description.y, std::max(1, description.width),
                                        std::max(1, description.height), flags | SDL_WINDOW_HIDDEN);
  if (window == nullptr) {
    why = std::string("SDL_CreateWindow: ") + SDL_GetError();
    QuitVideoIfUnused();
    return false;
  }
  SetToyIcon(window);
  // On Wayland the request goes out once the window is on the screen (below); elsewhere the
  // state is written before it is shown, or SDL's own full screen is asked for.
  const bool askOnWayland = fullScreen && visible && PresentsOnWayland();
  if (fullScreen && !askOnWayland && !MarkFullScreenBeforeShown(window))
    SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
  if (visible) SDL_ShowWindow(window);
  s.windows.push_back({description.id, window, fullScreen});
  ShowPointerAsWanted();
  if (visible) {
    SDL_RaiseWindow(window);  // a new visible window comes to the front with the keyboard
    if (PresentedWindow() == window) {
      ForgetSurface();
      RedrawAll();  // black, as the class's background
    }
  }
  // Full screen on the output the compositor put the new window on: where the user is.
  if (askOnWayland && !AskWaylandFullScreen(window, true, true))
    SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
  return true;
}

void CloseWindow(std::uintptr_t id) {
  auto& s = State();
  auto it = std::find_if(s.windows.begin(), s.windows.end(),
                         [id](const OpenedWindow& w) { return w.id == id; });
  if (it == s.windows.end()) return;
  if (PresentedWindow() == it->window) ForgetSurface();  // the surface dies with the window
  ForgetWaylandWindow(it->window);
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
  if (s.videoUp) SDL_ShowCursor(s.pointerVisible || s.windowed ? SDL_ENABLE : SDL_DISABLE);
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
  if (!CanPresent(window, why)) return false;
  if (s.windowed)
    if (SDL_Window* shownInWindow = FindWindow(s.screenWindow)) EndWindowMode(shownInWindow);
  // Started with --window: the screen is shown in the window Alt+Enter gives, never full screen.
  const bool inWindow = platform::CurrentDeviceSettings().startInWindow;
  // The program's window is full screen from its creation (OpenWindow), unless it is to start in
  // a window; any other is made so now.
  OpenedWindow* opened = FindOpened(windowId);
  const bool wasFullScreen = opened->fullScreen;
  if (!wasFullScreen && !inWindow && !AskFullScreen(window, true, why)) {
    why = "cannot take the screen: " + why;
    return false;
  }
  if (!inWindow) opened->fullScreen = true;
  s.leaveFullScreenOnRelease = !wasFullScreen;
  X11WatchScreenSize(window);
  s.screenTaken = true;
  s.screenWindow = windowId;
  s.windowed = false;
  ShowPointerAsWanted();
  s.presenter.Start(width, height);
  ForgetSurface();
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
    const bool wasWindowed = s.windowed;
    if (wasWindowed) EndWindowMode(window);
    if (s.leaveFullScreenOnRelease)
      SetFullScreen(s.screenWindow, false);
    else if (wasWindowed)
      SetFullScreen(s.screenWindow, true);
    ForgetSurface();
  }
  s.leaveFullScreenOnRelease = false;
  s.screenTaken = false;
  s.screenWindow = 0;
  s.windowed = false;
  ShowPointerAsWanted();
  QuitVideoIfUnused();
}

bool SetFullScreen(std::uintptr_t id, bool on) {
  OpenedWindow* opened = FindOpened(id);
  if (opened == nullptr) return false;
  if (opened->fullScreen == on) return true;
  std::string why;
  if (!AskFullScreen(opened->window, on, why)) {
    std::fprintf(stderr, "spray: cannot %s full screen: %s\n", on ? "go to" : "leave", why.c_str());
    return false;
  }
  opened->fullScreen = on;
  return true;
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
