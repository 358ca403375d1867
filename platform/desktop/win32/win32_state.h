// The Windows half's private state, shared by the win32_*.cpp files and by nothing else.
//
// The windows the device opened for the core (each an HWND of the device's one window class),
// which of them has the taken screen and whether Alt+Enter shows it in a window, the DIB section
// the picture is drawn into, and what the window procedure heard and the device has not yet
// handed on.
#pragma once

#include <windows.h>

#include <cstdint>
#include <deque>
#include <utility>
#include <vector>

#include "win32_system.h"

namespace win32_device {

struct OpenedWindow {
  std::uintptr_t id;
  HWND hwnd;
};

struct Dib {
  HDC dc = nullptr;  // a memory DC the section is selected into
  HBITMAP bitmap = nullptr;
  HGDIOBJ previous = nullptr;
  void* bits = nullptr;
  int width = 0, height = 0;
  bool handedOut = false;  // PictureMemory gave it since it was made
};

struct Win32State {
  // The program's desktop, chosen once (the pointer may move on between the program's question
  // of its size and its window): until the display changes.
  bool desktopKnown = false;
  Area desktop;

  std::vector<OpenedWindow> windows;
  bool pointerVisible = true;

  bool screenTaken = false;
  std::uintptr_t screenWindow = 0;
  int pictureWidth = 0, pictureHeight = 0;
  bool inWindow = false;  // the taken screen is shown in Alt+Enter's window
  RECT monitor{};         // the monitor full screen covers

  Dib dib;
  std::deque<std::pair<Happening, std::uintptr_t>> happenings;
};

Win32State& State();

HWND FindWindowOf(std::uintptr_t id);
bool IdOf(HWND hwnd, std::uintptr_t& id);
HWND PresentedWindow();  // the screen's window, else the first; null when none
void Report(Happening happening, HWND hwnd);

// win32_screen.cpp
void ToggleWindowMode();
void CoverMonitor(HWND hwnd);  // full screen again over the monitor (its size may have changed)
void PaintFromDib(HWND hwnd, HDC dc);

// UTF-8 and Windows' UTF-16.
std::wstring Wide(const std::string& utf8);
std::string Utf8(const wchar_t* wide);

}  // namespace win32_device
