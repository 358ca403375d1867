// The desktop device's private state, shared by the device's files and by nothing else.
//
// What the device knows: the window system chosen when the desktop was first needed
// (window_system.h, which keeps its own state), the windows it opened for the core, whether the
// screen is taken, and the presenter that keeps the picture as last shown and lays it out on the
// window's memory. Alt+Enter's window keeps its own state (window_mode.cpp). The functions
// declared here are the device's services, one file each.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "device.h"
#include "presenter.h"
#include "window_system.h"

namespace desktop_device {

struct DesktopState {
  std::unique_ptr<WindowSystem> system;  // while the desktop is in use
  std::vector<std::uintptr_t> windows;   // the core's ids of the windows opened, oldest first
  bool pointerVisible = true;

  bool screenTaken = false;
  std::uintptr_t screenWindow = 0;
  // The window was full screen before the screen was taken; giving it back returns it there.
  bool fullScreenBeforeTaken = false;

  // The picture as last shown and its layout on the window (picture/presenter.h).
  picture::Presenter presenter;
  // The memory the picture was last drawn into; the presenter lays it out anew on other memory.
  const void* drawnInto = nullptr;

  bool exposePending = false;  // the desktop asked for a repaint; done once its events are read
};

DesktopState& State();

// windows.cpp: the desktop, windows, the pointer and the screen.
bool EnsureDesktop(std::string& why);
void DesktopSize(int& width, int& height);
bool OpenWindow(const platform::WindowDescription& description, std::string& why);
void CloseWindow(std::uintptr_t id);
void SetPointerVisible(bool visible);
bool TakeScreen(std::uintptr_t windowId, int width, int height, int bitsPerPixel, std::string& why);
void ReleaseScreen();
bool IsOwnWindow(std::uintptr_t id);
std::uintptr_t PresentedWindow();  // the screen's window, else the first one; 0 when none
void ShowPointerAsWanted();        // the program's choice in full screen, always shown in a window
// Takes or leaves full screen, never waiting; says why on standard error when it cannot.
bool SetFullScreen(std::uintptr_t window, bool on);

// window_mode.cpp: Alt+Enter between full screen and a window.
void ToggleWindowMode();
bool ShownInWindow();                       // the taken screen is shown in Alt+Enter's window
void EndWindowMode(std::uintptr_t window);  // back to the full-screen look, still out of it

// present.cpp: putting the picture on the window.
void Show(const platform::Frame& frame);
void RedrawAll();
// Frees the presented window's picture memory (before the window or the desktop goes); the next
// frame makes it anew and draws everything.
void DropPictureMemory();
// Makes the window's picture memory anew: false, with the reason, when it can have none.
bool MakePictureMemory(std::uintptr_t window, std::string& why);

// keyboard: the window system's.
bool IsKeyDown(int virtualKey);

// save_picture.cpp: F12 writes the picture as shown to the pictures folder.
void SavePicture();

// events.cpp
bool NextEvent(platform::DesktopEvent& event, std::uintptr_t& windowId);

}  // namespace desktop_device
