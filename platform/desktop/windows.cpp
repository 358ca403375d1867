// The desktop for the device: the window system, the windows, the pointer and the screen.
//
// The window system comes up on first need (the desktop's size is asked before any window exists)
// and goes again once no window is open and the screen is given back, so the desktop is left as
// it was. Taking the screen is desktop full screen: the window covers the monitor at its own
// mode, and the picture is enlarged on it (picture/presenter.h); the monitor's mode is never
// changed. Alt+Enter (or --window, from the start) may show the taken screen in a window instead
// (window_mode.cpp); the pointer is then always shown, whatever the program chose for full screen.
#include <algorithm>
#include <cstdio>

#include "ddraw/surface.h"
#include "desktop_state.h"
#include "device_settings.h"
#include "win/messages.h"
#include "window_icon.h"

namespace desktop_device {
namespace {

bool IsOpen(std::uintptr_t id) {
  return std::ranges::find(State().windows, id) != State().windows.end();
}

// Whether a window so described lies exactly over the display (a top-level pop-up at 0, 0 with
// the desktop's size, as the program's window is).
bool CoversTheDisplay(const platform::WindowDescription& description) {
  Area bounds;
  if (!State().system->DesktopArea(bounds)) return false;
  return (description.style & WS_POPUP) != 0 && description.x == 0 && description.y == 0 &&
         description.width == bounds.w && description.height == bounds.h;
}

void EndDesktopIfUnused() {
  auto& s = State();
  if (s.system == nullptr || !s.windows.empty() || s.screenTaken) return;
  DropPictureMemory();
  s.system.reset();  // its connection closes with it
}

}  // namespace

bool EnsureDesktop(std::string& why) {
  auto& s = State();
  if (s.system != nullptr) return true;
  StartReadingToyIcon();  // while the connection is made
  s.system = MakeWindowSystem(why);
  return s.system != nullptr;
}

void DesktopSize(int& width, int& height) {
  width = height = 0;
  std::string why;
  if (!EnsureDesktop(why)) return;
  if (Area monitor; State().system->DesktopArea(monitor) && monitor.w > 0) {
    width = monitor.w;  // on X11 the monitor the user is on, not the whole screen
    height = monitor.h;
  }
}

bool OpenWindow(const platform::WindowDescription& description, std::string& why) {
  if (!EnsureDesktop(why)) return false;
  auto& s = State();
  WindowSystem& system = *s.system;
  WindowLook look;
  look.framed = !((description.style & WS_POPUP) && !system.FramesPopUps());
  look.onTop = (description.exStyle & WS_EX_TOPMOST) != 0;
  const bool visible = (description.style & WS_VISIBLE) != 0;
  // A pop-up over the whole display looks exactly like a full-screen window, and is one for the
  // desktop from the start: its state is given before it is first shown, so no window manager is
  // waited for, now or when the screen is taken (x11/x11_window_state.cpp).
  // Started with --window, it is never full screen at the start: Alt+Enter's window follows when
  // the screen is taken.
  const bool coversTheDisplay = CoversTheDisplay(description);
  const bool inWindow = platform::CurrentDeviceSettings().startInWindow;
  const bool fullScreen = coversTheDisplay && !inWindow;
  // The program's coordinates start at its desktop's corner: on X11 that monitor's.
  Area desktop;
  if (!system.DesktopArea(desktop)) desktop = Area{};
  Area place{desktop.x + description.x, desktop.y + description.y, std::max(1, description.width),
             std::max(1, description.height)};
  // To start in a window, never a borderless one of the screen's size: metacity and mutter take
  // that for an old program's full screen when it is shown. Its size comes with the screen.
  if (coversTheDisplay && inWindow)
    place = Area{place.x + place.w / 4, place.y + place.h / 4, place.w / 2, place.h / 2};
  // A full-screen window will show the display's one mode (640 x 480) as the options enlarge
  // it: told now, a window system can make the picture's memory ready while the window is being
  // made and shown (x11/x11_present.h); the picture's real shape is told again at each frame.
  if (fullScreen) {
    const platform::DeviceSettings& settings = platform::CurrentDeviceSettings();
    system.SetPictureShape(picture::PictureShape{platform::ddraw::Surface::kWidth,
                                                 platform::ddraw::Surface::kHeight,
                                                 settings.scaling, settings.factor});
  }
  if (IsOpen(description.id) ||
      !system.CreateWindow(description.id, description.title, place, look, why)) {
    if (why.empty()) why = "the window is open already";
    EndDesktopIfUnused();
    return false;
  }
  SetToyIcon(system, description.id);
  if (coversTheDisplay) system.LeavePlacing(description.id);
  if (fullScreen) system.FullScreenFromTheStart(description.id);
  if (visible) system.ShowWindow(description.id);
  s.windows.push_back(description.id);
  ShowPointerAsWanted();
  if (visible) {
    system.RaiseWindow(description.id);  // a new visible window comes to the front
    if (PresentedWindow() == description.id) {
      DropPictureMemory();
      RedrawAll();  // black, as the class's background
    }
    system.Shown(description.id);
  }
  return true;
}

void CloseWindow(std::uintptr_t id) {
  auto& s = State();
  if (!IsOpen(id)) return;
  if (PresentedWindow() == id) DropPictureMemory();  // it dies with the window
  s.system->DestroyWindow(id);
  std::erase(s.windows, id);
  EndDesktopIfUnused();
}

void SetPointerVisible(bool visible) {
  State().pointerVisible = visible;
  ShowPointerAsWanted();
}

void ShowPointerAsWanted() {
  auto& s = State();
  if (s.system != nullptr) s.system->SetPointerVisible(s.pointerVisible || ShownInWindow());
}

bool TakeScreen(std::uintptr_t windowId, int width, int height, int bitsPerPixel,
                std::string& why) {
  auto& s = State();
  if (!IsOpen(windowId)) {
    why = "the window to take the screen for is not open";
    return false;
  }
  if (width <= 0 || height <= 0 || bitsPerPixel != 8) {
    why = "only a palette picture of 8 bits per pixel can be shown";
    return false;
  }
  if (!MakePictureMemory(windowId, why)) return false;
  if (ShownInWindow() && IsOpen(s.screenWindow)) EndWindowMode(s.screenWindow);
  // Started with --window: the screen is shown in the window Alt+Enter gives, never full screen.
  const bool inWindow = platform::CurrentDeviceSettings().startInWindow;
  // The program's window is full screen from its creation (OpenWindow), unless it is to start in
  // a window; any other is made so now.
  const bool wasFullScreen = s.system->IsFullScreen(windowId);
  if (!wasFullScreen && !inWindow && !s.system->SetFullScreen(windowId, true, why)) {
    why = "cannot take the screen: " + why;
    return false;
  }
  s.fullScreenBeforeTaken = wasFullScreen;
  s.system->FollowScreen(windowId);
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
  if (IsOpen(s.screenWindow)) {
    // The window goes back to how it was before the screen was taken.
    if (ShownInWindow()) {
      EndWindowMode(s.screenWindow);
      if (s.fullScreenBeforeTaken) SetFullScreen(s.screenWindow, true);
    } else if (!s.fullScreenBeforeTaken) {
      SetFullScreen(s.screenWindow, false);
    }
    DropPictureMemory();
  }
  s.fullScreenBeforeTaken = false;
  s.screenTaken = false;
  s.screenWindow = 0;
  ShowPointerAsWanted();
  EndDesktopIfUnused();
}

bool SetFullScreen(std::uintptr_t window, bool on) {
  std::string why;
  if (State().system->SetFullScreen(window, on, why)) return true;
  std::fprintf(stderr, "spray: cannot %s full screen: %s\n", on ? "go to" : "leave", why.c_str());
  return false;
}

bool IsOwnWindow(std::uintptr_t id) {
  return id != 0 && IsOpen(id);
}

std::uintptr_t PresentedWindow() {
  auto& s = State();
  if (s.screenTaken && IsOpen(s.screenWindow)) return s.screenWindow;
  return s.windows.empty() ? 0 : s.windows.front();
}

}  // namespace desktop_device
