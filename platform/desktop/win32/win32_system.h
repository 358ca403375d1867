// What the Win32 device's two halves say to each other.
//
// The device is split where the names clash: the files that keep the core's device table and the
// picture (win32_device.cpp, win32_save.cpp) see the project's own platform names (device.h) and
// never Windows' headers; the files that talk to Windows (win32_*.cpp below) see Windows' own
// headers and never the project's platform names. Between them only plain C++ passes: numbers,
// strings and this header's few records.
#pragma once

#include <cstdint>
#include <string>

namespace win32_device {

// A rectangle of the window's client area, in its pixels.
struct Area {
  int x = 0, y = 0, width = 0, height = 0;
};

// The memory the presented window's picture is drawn into: a 32-bit top-down DIB section of the
// client area's size, blue in the low byte. `fresh` when it was made since the last call.
struct DibMemory {
  std::uint8_t* pixels = nullptr;
  int pitch = 0, width = 0, height = 0;
  bool fresh = false;
};

// What the window said since the last poll (WindowHappening).
enum class Happening {
  kCloseRequested,  // the close button, Alt+F4, the window menu's Close
  kExposed,         // painted again by the window itself; the program may paint too
  kSavePicture,     // F12
  kResized,         // the DIB is new: all of the picture is to be drawn into it
};

// --- win32_window.cpp: the windows, the message pump, the pointer ----------------------------
// The desktop the program's coordinates are in: the monitor with the pointer, or the one
// --monitor names.
Area DesktopArea();
bool OpenWindow(std::uintptr_t id, const std::string& title, bool popUp, bool onTop, bool visible,
                const Area& place, std::string& why);
void CloseWindow(std::uintptr_t id);
void SetPointerVisible(bool visible);
// Takes one happening, after reading every message that waits; false when none is left.
bool NextHappening(Happening& happening, std::uintptr_t& id);

// --- win32_screen.cpp: full screen, Alt+Enter's window, the DIB ------------------------------
// The window covers its monitor from now on (or, started with --window, is Alt+Enter's window)
// for a picture of pictureWidth x pictureHeight.
bool TakeScreen(std::uintptr_t id, int pictureWidth, int pictureHeight, std::string& why);
void ReleaseScreen();
bool ScreenTaken();
// The presented window's DIB, made on first need and when the client area's size changes.
bool PictureMemory(DibMemory& memory);
// Copies these rectangles of the DIB onto the window (count 0: all of it).
void SendToWindow(const Area* areas, int count);
// The window's DIB is gone (the window is closing): made anew on next need.
void DropPictureMemory();

// --- win32_keyboard.cpp ----------------------------------------------------------------------
// Whether the key is down now, while one of the device's windows has the keyboard.
bool IsKeyDown(int virtualKey);
void Pause(unsigned milliseconds);

// --- win32_folders.cpp -----------------------------------------------------------------------
// The user's Pictures known folder as UTF-8; "" with the reason when Windows names none.
std::string PicturesFolder(std::string& why);

}  // namespace win32_device
