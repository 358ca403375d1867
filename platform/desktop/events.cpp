// What the desktop says, for PeekMessageA: close requests and repaints; and the keyboard, for
// GetAsyncKeyState.
//
// The window manager's close, Alt+F4 (as a close from the window manager, or as the keys when no
// window manager turns them into one) and SIGINT or SIGTERM become close requests to the
// program's window. An exposed, shown, restored or resized window becomes a repaint; the device
// repaints the whole picture itself once the waiting events are read, so paint is never lost
// whatever the program does with the message. Two keys belong to the device itself and are acted
// on here, whatever the program reads: Alt+Enter switches between full screen and a window
// (window_mode.cpp), F12 saves the picture (save_picture.cpp). The window system follows a change
// of the screen itself, for the window that shows the taken screen full screen.
#include "desktop_state.h"

namespace desktop_device {

bool IsKeyDown(int virtualKey) {
  auto& s = State();
  return s.system != nullptr && s.system->IsKeyDown(virtualKey);
}

bool NextEvent(platform::DesktopEvent& event, std::uintptr_t& windowId) {
  auto& s = State();
  if (s.system == nullptr) return false;
  SystemEvent e;
  // The window followed over its monitor is asked anew for each event: Alt+Enter between them
  // takes it out of full screen.
  const auto followed = [&s] { return s.screenTaken && !ShownInWindow() ? PresentedWindow() : 0; };
  while (s.system != nullptr && (s.system->SetFollowedWindow(followed()), s.system->NextEvent(e))) {
    switch (e.kind) {
      case SystemEvent::Kind::kQuit:  // SIGINT or SIGTERM: the program's window is asked to close
        if (const std::uintptr_t window = PresentedWindow(); window != 0) {
          event = platform::DesktopEvent::kCloseRequested;
          windowId = window;
          return true;
        }
        break;
      case SystemEvent::Kind::kClose:
        if (!IsOwnWindow(e.window)) break;
        event = platform::DesktopEvent::kCloseRequested;
        windowId = e.window;
        return true;
      case SystemEvent::Kind::kRepaint:
        if (!IsOwnWindow(e.window)) break;
        s.exposePending = true;
        event = platform::DesktopEvent::kExposed;
        windowId = e.window;
        return true;
      case SystemEvent::Kind::kKey:  // a key held down repeats: acted on once
        if (e.repeat || !IsOwnWindow(e.window)) break;
        if (e.key == DeviceKey::kF4 && e.alt) {
          event = platform::DesktopEvent::kCloseRequested;
          windowId = e.window;
          return true;
        }
        if (e.key == DeviceKey::kEnter && e.alt)
          ToggleWindowMode();
        else if (e.key == DeviceKey::kF12)
          SavePicture();
        break;
    }
  }
  if (s.exposePending) {
    s.exposePending = false;
    RedrawAll();
  }
  return false;
}

}  // namespace desktop_device
