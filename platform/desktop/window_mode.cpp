// Alt+Enter: the taken screen shown in a window on the desktop, and back to full screen.
//
// The program keeps its exclusive mode and never learns of the switch; only the device's window
// changes. The window is the picture enlarged by the largest whole factor that fits the desktop
// with room for panels and the window's frame (or by the --scale factor, when that is smaller);
// it has a frame, can be resized (the picture keeps its scaling with black around it, as in full
// screen), is not kept on top, and shows the pointer. Going back restores the window's
// full-screen look and place. Either way the surface is new, so the whole picture is drawn again
// once the desktop's events are read (events.cpp).
#include <algorithm>

#include "desktop_state.h"
#include "device_settings.h"

namespace desktop_device {
namespace {

// The taken screen shown in a window on the desktop instead of full screen, and the window's
// look and place as they were in full screen.
struct WindowMode {
  bool windowed = false;
  WindowLook fullScreenLook;
  Area fullScreenPlace;
};

WindowMode& Mode() {
  static WindowMode mode;
  return mode;
}

Area Intersection(const Area& a, const Area& b) {
  const int left = std::max(a.x, b.x), top = std::max(a.y, b.y);
  const int right = std::min(a.x + a.w, b.x + b.w), bottom = std::min(a.y + a.h, b.y + b.h);
  if (right <= left || bottom <= top) return Area{};
  return Area{left, top, right - left, bottom - top};
}

// The desktop area free of panels on the window's monitor; the monitor itself when unknown.
Area UsableArea(std::uintptr_t window) {
  WindowSystem& system = *State().system;
  Area area;
  if (!system.UsableArea(window, area)) return Area{};
  // On X11 the monitor the toy took, of which the window's screen may hold two.
  if (Area desktop; system.DesktopArea(desktop))
    if (const Area both = Intersection(area, desktop); both.w > 0) area = both;
  return area;
}

// Where the window goes back to in full screen: over the desktop (on X11 the monitor the toy
// took), where a desktop without a window manager has nobody else to put it.
Area FullScreenPlace(std::uintptr_t window) {
  Area place;
  if (State().system->DesktopArea(place)) return place;
  return State().system->Place(window);
}

// Every step asks for the window's size before the desktop is told of a new look: the window's
// size goes with each (frame, resizing), and metacity and mutter take a screen-sized request of a
// window out of full screen for an old program's way of asking for full screen.
void EnterWindow(std::uintptr_t window) {
  auto& s = State();
  WindowSystem& system = *s.system;
  const int pictureWidth = s.presenter.Shown().Width();
  const int pictureHeight = s.presenter.Shown().Height();
  const WindowLook look = system.Look(window);
  const Area place = FullScreenPlace(window);
  const Area area = UsableArea(window);
  int factor = picture::WindowFactor(pictureWidth, pictureHeight, area.w, area.h);
  const platform::DeviceSettings& settings = platform::CurrentDeviceSettings();
  if (settings.scaling == platform::PictureScaling::kWhole)
    factor = std::clamp(settings.factor, 1, factor);  // --scale=N: the window for that factor
  const int width = pictureWidth * factor, height = pictureHeight * factor;
  const int x = area.x + (area.w - width) / 2, y = area.y + (area.h - height) / 2;
  if (!SetFullScreen(window, false)) return;
  Mode() = WindowMode{true, look, place};
  // Where the desktop alone places a window, when it is first shown (Wayland), it is shown anew at
  // its size, as a new window, which the desktop places as it places new windows (mutter and KWin:
  // centred on the monitor the user is on).
  const bool showAnew = system.HideToPlaceAnew(window);
  system.SetSize(window, width, height);
  system.SetPosition(window, x, y);
  system.SetOnTop(window, false);
  system.SetFramed(window, true);
  system.SetResizable(window, true);
  system.SetMinimumSize(window, pictureWidth / 4, pictureHeight / 4);
  // Again, now that the window has its frame; and the size too: the size last heard of may be the
  // window's earlier size, given back by a window manager leaving full screen (openbox) after the
  // monitor changed.
  system.SetSize(window, width, height);
  system.SetPosition(window, x, y);
  if (showAnew) {
    system.ShowWindow(window);
    system.RaiseWindow(window);  // with the keyboard, as any new window of the user's
  }
}

// Full screen is asked for first: a window manager then holds the window over its monitor
// whatever its look, and nothing of the way back is taken for a request of its own.
void EnterFullScreen(std::uintptr_t window) {
  if (!SetFullScreen(window, true)) return;  // the window still shows it
  EndWindowMode(window);
}

}  // namespace

bool ShownInWindow() {
  return Mode().windowed;
}

void EndWindowMode(std::uintptr_t window) {
  WindowMode& s = Mode();
  if (!s.windowed) return;
  s.windowed = false;
  WindowSystem& system = *State().system;
  system.SetOnTop(window, s.fullScreenLook.onTop);
  // A window manager (or a compositor) holds a full-screen window over its monitor, without a
  // frame, whatever the window's own look: the window keeps its frame and size for the next
  // Alt+Enter. Changing them under a window manager that is taking the window out of its frame
  // for full screen races with it (metacity: a question about a frame that is gone, an X error that
  // ends the program), and mutter drops full screen for a window of a fixed size smaller than its
  // monitor.
  if (!system.WindowsManaged(window)) {
    // Nobody else puts it over the monitor.
    system.SetPosition(window, s.fullScreenPlace.x, s.fullScreenPlace.y);
    system.SetSize(window, s.fullScreenPlace.w, s.fullScreenPlace.h);
    system.SetResizable(window, s.fullScreenLook.resizable);
    system.SetFramed(window, s.fullScreenLook.framed);
  }
  ShowPointerAsWanted();
}

void ToggleWindowMode() {
  auto& s = State();
  const std::uintptr_t window = s.screenTaken ? PresentedWindow() : 0;
  if (window == 0 || s.presenter.Shown().Width() <= 0 || s.presenter.Shown().Height() <= 0) return;
  if (ShownInWindow())
    EnterFullScreen(window);
  else
    EnterWindow(window);
  ShowPointerAsWanted();
  DropPictureMemory();
  s.exposePending = true;
}

}  // namespace desktop_device
