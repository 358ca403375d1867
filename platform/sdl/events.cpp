// What the desktop says, for PeekMessageA: close requests and repaints.
//
// The window manager's close, Alt+F4 (as a close from the window manager, or as the keys when no
// window manager turns them into one) and SIGINT or SIGTERM (SDL's quit event) become close
// requests to the program's window. An exposed, shown, restored or resized window becomes a
// repaint; the device repaints the whole picture itself once the waiting events are read, so paint
// is never lost whatever the program does with the message. Every other event is dropped.
#include <SDL.h>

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
  return key.keysym.sym == SDLK_F4 && (key.keysym.mod & KMOD_ALT) != 0 && key.repeat == 0;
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
      case SDL_KEYDOWN:
        if (IsAltF4(e.key) && IsOwnWindow(e.key.windowID, id)) {
          event = platform::DesktopEvent::kCloseRequested;
          windowId = id;
          return true;
        }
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
