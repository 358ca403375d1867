// The SDL device's private state, shared by the device's files and by nothing else.
//
// What the device knows about SDL: whether video is up and the window system chosen for SDL's
// driver then (window_system.h, which keeps its own state), the windows it opened for the core,
// whether the screen is taken, and the presenter that keeps the picture as last shown and lays it
// out on the window's memory. Alt+Enter's window keeps its own state (window_mode.cpp). The
// functions declared here are the device's services, one file each.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "device.h"
#include "presenter.h"
#include "window_system.h"

namespace sdl_device {

struct OpenedWindow {
  std::uintptr_t id;
  SDL_Window* window;
};

struct SdlState {
  bool videoUp = false;
  std::unique_ptr<WindowSystem> system;  // while video is up
  std::vector<OpenedWindow> windows;
  bool pointerVisible = true;

  bool screenTaken = false;
  std::uintptr_t screenWindow = 0;
  // The window was full screen before the screen was taken; giving it back returns it there.
  bool fullScreenBeforeTaken = false;

  // The picture as last shown and its layout on the window (picture/presenter.h).
  picture::Presenter presenter;
  // The memory the picture was last drawn into; the presenter lays it out anew on other memory.
  SDL_Surface* drawnInto = nullptr;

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
// Takes or leaves full screen, never waiting; says why on standard error when it cannot.
bool SetFullScreen(SDL_Window* window, bool on);

// window_mode.cpp: Alt+Enter between full screen and a window.
void ToggleWindowMode();
bool ShownInWindow();                    // the taken screen is shown in Alt+Enter's window
void EndWindowMode(SDL_Window* window);  // back to the full-screen look, still out of full screen

// present.cpp: putting the picture on the window.
void Show(const platform::Frame& frame);
void RedrawAll();
// Frees the presented window's picture memory (before the window or video goes); the next frame
// makes it anew and draws everything.
void DropPictureMemory();
// Makes the window's picture memory anew: false, with the reason, when it can have none.
bool MakePictureMemory(SDL_Window* window, std::string& why);

// keyboard.cpp
bool IsKeyDown(int virtualKey);

// save_picture.cpp: F12 writes the picture as shown to the pictures folder.
void SavePicture();

// events.cpp
bool NextEvent(platform::DesktopEvent& event, std::uintptr_t& windowId);

}  // namespace sdl_device
