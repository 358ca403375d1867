// What the device does differently on each of SDL's video drivers: where a window's picture is
// drawn and how it is sent, how a window takes full screen and gives it back, and following a
// change of the screen.
//
// One window system is chosen when video comes up, from the driver SDL took (the only place the
// driver is asked): X11 (x11/), Wayland (wayland/), or SDL's own ways for any other driver
// (dummy, offscreen), which this class gives. Each keeps its own state.
#pragma once

#include <SDL.h>

#include <memory>
#include <string>

#include "pixel_format.h"

namespace sdl_device {

class WindowSystem {
 public:
  virtual ~WindowSystem() = default;

  // The memory the window's picture is drawn into, ready to be written, with its pixel layout in
  // `channels`: made on first need and when the window's size changes, else the same as before.
  // Null, with the reason in `why`, when the window has none to give.
  virtual SDL_Surface* PictureMemory(SDL_Window* window, picture::ChannelMasks& channels,
                                     std::string& why);
  // Puts these rectangles of the memory on the window (count 0: all of it).
  virtual void Send(SDL_Window* window, const SDL_Rect* rects, int count);
  // Frees the memory made for the presented window (before it is destroyed, or to make it anew).
  virtual void DropPictureMemory() {}
  // The window is about to be destroyed.
  virtual void ForgetWindow(SDL_Window* /*window*/) {}

  // The program's desktop in the screen's coordinates: where its windows' 0, 0 lies and how
  // large it is (DesktopSize). SDL's first display, unless the system knows the user's monitor.
  virtual bool DesktopArea(SDL_Rect& area);

  // The flags every window is made with besides the device's own.
  virtual Uint32 WindowFlags() { return SDL_WINDOW_ALLOW_HIGHDPI; }

  // Whether somebody else (a window manager, the compositor) keeps a full-screen window over its
  // monitor and draws its frame; otherwise the device places the window and chooses its look.
  virtual bool WindowsManaged(SDL_Window* /*window*/) { return false; }
  // Where the desktop alone chooses where a window goes, when it is first shown (a Wayland
  // compositor), hides the window, so that it is placed anew when it is shown again; false where
  // the device places windows itself.
  virtual bool HideToPlaceAnew(SDL_Window* /*window*/) { return false; }

  // Whether a pop-up (a window the program wants without a frame) is made with a frame all the
  // same: where full screen already keeps it without one and the frame it gets later for
  // Alt+Enter would be a change the desktop handles badly.
  virtual bool FramesPopUps() { return false; }

  // A window not shown yet that covers the program's desktop (to be full screen, or the window
  // --window starts with): where the desktop knows better than the device which monitor the
  // user is on (X11 on a Wayland compositor's Xwayland), the desktop is left to place it; the
  // program's desktop is then the monitor it went to, once shown (Shown).
  virtual void LeavePlacing(SDL_Window* /*window*/) {}
  // A window not shown yet is to be full screen when it is first shown.
  virtual void FullScreenFromTheStart(SDL_Window* window);
  // The window has been shown, with its first frame.
  virtual void Shown(SDL_Window* /*window*/) {}
  // Whether the window is full screen, as far as the desktop has been told.
  virtual bool IsFullScreen(SDL_Window* window);
  // Takes full screen or gives it back, never waiting for the desktop's answer; false with the
  // reason in `why`.
  virtual bool SetFullScreen(SDL_Window* window, bool on, std::string& why);

  // From now on a full-screen window is kept over its monitor when the screen or its monitors
  // change or the window is moved (ScreenEvent, for each of SDL's window-system events).
  virtual void FollowScreen(SDL_Window* /*window*/) {}
  virtual void ScreenEvent(const SDL_SysWMmsg* /*message*/, SDL_Window* /*fullScreenWindow*/) {}

  // Whether SDL's quit came from a broken connection to the display server, not from a signal;
  // `why` then says what happened, in one line.
  virtual bool ConnectionLost(SDL_Window* /*window*/, std::string& /*why*/) { return false; }
};

// The window system for SDL's current video driver.
std::unique_ptr<WindowSystem> MakeWindowSystem();

std::unique_ptr<WindowSystem> MakeX11WindowSystem();      // x11/x11_window_system.cpp
std::unique_ptr<WindowSystem> MakeWaylandWindowSystem();  // wayland/wayland_window_system.cpp

}  // namespace sdl_device
