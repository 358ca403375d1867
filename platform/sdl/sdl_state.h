// The SDL device's private state, shared by the device's files and by nothing else.
//
// One struct holds everything the device knows about SDL: whether video is up, the windows it
// opened for the core, whether the screen is taken, and the presenter that keeps the picture as
// last shown and lays it out on the window's surface.
// The functions declared here are the device's services, one file each.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

#include "device.h"
#include "presenter.h"

namespace sdl_device {

struct OpenedWindow {
  std::uintptr_t id;
  SDL_Window* window;
  bool fullScreen;  // asked for (x11_full_screen.cpp), whether SDL knows it or not
};

struct SdlState {
  bool videoUp = false;
  std::vector<OpenedWindow> windows;
  bool pointerVisible = true;

  bool screenTaken = false;
  std::uintptr_t screenWindow = 0;
  // Taking the screen asked for full screen (the window was not full screen from its creation),
  // so giving it back leaves full screen again.
  bool leaveFullScreenOnRelease = false;
  // Alt+Enter: the taken screen is shown in a window on the desktop instead of full screen; the
  // window's border, resize and on-top flags and its place as they were in full screen.
  bool windowed = false;
  Uint32 fullScreenLook = 0;
  SDL_Rect fullScreenPlace{0, 0, 0, 0};

  // The picture as last shown and its layout on the window (picture/presenter.h).
  picture::Presenter presenter;
  // The surface the picture was last drawn into; the presenter lays it out anew on another.
  SDL_Surface* surface = nullptr;
  // SDL's window surface was refused or is no true-colour one: the device's own X11 path
  // (x11_present.cpp) gives the surface instead, in the X visual's format.
  bool ownX11Present = false;
  picture::ChannelMasks ownX11Channels{0, 0, 0};
  std::string noSurface;  // why the window has no surface to draw into

  bool exposePending = false;  // the desktop asked for a repaint; done once its events are read
};

SdlState& State();

// video.cpp: SDL video, windows, the pointer and the screen.
bool EnsureVideo(std::string& why);
void DesktopSize(int& width, int& height);
bool OpenWindow(const platform::WindowDescription& description, std::string& why);
void CloseWindow(std::uintptr_t id);
void SetPointerVisible(bool visible);
bool TakeScreen(std::uintptr_t windowId, int width, int height, int bitsPerPixel, std::string& why);
void ReleaseScreen();
bool IsOwnWindow(Uint32 sdlWindowId, std::uintptr_t& id);
SDL_Window* PresentedWindow();  // the screen's window, else the first one; null when none
void ShowPointerAsWanted();     // the program's choice in full screen, always shown in a window

bool SetFullScreen(std::uintptr_t id, bool on);  // asks for it or leaves it, never waiting

// x11_full_screen.cpp: full screen without waiting for a window manager's answer.
bool MarkFullScreenBeforeShown(SDL_Window* window);  // false: not X11, ask SDL at creation
bool AskFullScreen(SDL_Window* window, bool on, std::string& why);

// window_mode.cpp: Alt+Enter between full screen and a window.
void ToggleWindowMode();
void EndWindowMode(SDL_Window* window);  // back to the full-screen look, still out of full screen

// window_surface.cpp: the memory the window's picture is drawn into (count 0: send all of it).
SDL_Surface* WindowSurface(SDL_Window* window);
void SendWindowSurface(SDL_Window* window, const SDL_Rect* rects, int count);
// The surface's pixel layout; whether the window can show the picture at all, and why not.
picture::ChannelMasks SurfaceChannels(const SDL_Surface* surface);
bool CanPresent(SDL_Window* window, std::string& why);

// present.cpp: putting the picture on the window.
void Show(const platform::Frame& frame);
void RedrawAll();
void ForgetSurface();

// keyboard.cpp
bool IsKeyDown(int virtualKey);

// save_picture.cpp: F12 writes the picture as shown to the pictures folder.
void SavePicture();

// events.cpp
bool NextEvent(platform::DesktopEvent& event, std::uintptr_t& windowId);

}  // namespace sdl_device
