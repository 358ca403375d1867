// What the desktop says, for PeekMessageA: close requests and repaints.
//
// The window manager's close, Alt+F4 (as a close from the window manager, or as the keys when no
// window manager turns them into one) and SIGINT or SIGTERM (SDL's quit event) become close
// requests to the program's window. An exposed, shown, restored or resized window becomes a
// repaint; the device repaints the whole picture itself once the waiting events are read, so paint
// is never lost whatever the program does with the message. Two keys belong to the device itself
// and are acted on here, whatever the program reads: Alt+Enter switches between full screen and a
// window (window_mode.cpp), F12 saves the picture (save_picture.cpp). A change of the X screen's
// size is followed (window_system.h). Every other event is dropped.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "sdl_state.h"

namespace sdl_device {
namespace {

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

bool IsAltF4(const SDL_KeyboardEvent& key) {
  return key.keysym.sym == SDLK_F4 && (key.keysym.mod & KMOD_ALT) != 0;
}

// Either Alt with either Enter, found by place as the keyboard's other keys are.
bool IsAltEnter(const SDL_KeyboardEvent& key) {
  return (key.keysym.scancode == SDL_SCANCODE_RETURN ||
          key.keysym.scancode == SDL_SCANCODE_KP_ENTER) &&
         (key.keysym.mod & KMOD_ALT) != 0;
}

}  // namespace

bool NextEvent(platform::DesktopEvent& event, std::uintptr_t& windowId) {
  auto& s = State();
  if (!s.videoUp) return false;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    std::uintptr_t id = 0;
    switch (e.type) {
      case SDL_QUIT:  // SIGINT or SIGTERM: the program's window is asked to close
        // SDL quits too when the compositor's connection breaks: then the end the X11 path has
        // when its connection breaks, one line and 1, not a close the program takes for a wanted
        // end.
        if (std::string why; s.system->ConnectionLost(PresentedWindow(), why)) {
          std::fprintf(stderr, "spray: %s\n", why.c_str());
          std::exit(1);
        }
        if (SDL_Window* window = PresentedWindow();
            window != nullptr && IsOwnWindow(SDL_GetWindowID(window), id)) {
          event = platform::DesktopEvent::kCloseRequested;
          windowId = id;
          return true;
        }
        break;
      case SDL_WINDOWEVENT:
        if (!IsOwnWindow(e.window.windowID, id)) break;
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
          event = platform::DesktopEvent::kCloseRequested;
          windowId = id;
          return true;
        }
        if (NeedsRepaint(e.window.event)) {
          s.exposePending = true;
          event = platform::DesktopEvent::kExposed;
          windowId = id;
          return true;
        }
        break;
      case SDL_KEYDOWN:  // a key held down repeats: acted on once
        if (e.key.repeat != 0 || !IsOwnWindow(e.key.windowID, id)) break;
        if (IsAltF4(e.key)) {
          event = platform::DesktopEvent::kCloseRequested;
          windowId = id;
          return true;
        }
        if (IsAltEnter(e.key))
          ToggleWindowMode();
        else if (e.key.keysym.scancode == SDL_SCANCODE_F12)
          SavePicture();
        break;
      case SDL_SYSWMEVENT:
        s.system->ScreenEvent(e.syswm.msg,
                              s.screenTaken && !ShownInWindow() ? PresentedWindow() : nullptr);
        break;
      default:
        break;
    }
  }
  if (s.exposePending) {
    s.exposePending = false;
    RedrawAll();
  }
  return false;
}

}  // namespace sdl_device
