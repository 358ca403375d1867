// What the desktop device asks of a window system: its windows, their look and place, the
// keyboard, the desktop's events, and where a window's picture is drawn and how it is sent.
//
// The device's common part (desktop_state.h and the files around it) keeps the program's rules:
// which window shows the taken screen, Alt+Enter's window, F12, the picture's layout. A window
// system owns its connection to the display server and every object on it; it is chosen once,
// when the device first needs the desktop (MakeWindowSystem): X11 (x11/) or Wayland (wayland/).
// Windows are named by the core's window ids, which stay the same for a window's life. Nothing
// here is a display server's type.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "picture_layout.h"
#include "pixel_memory.h"

namespace desktop_device {

// A rectangle in the desktop's (the screen's) coordinates.
struct Area {
  int x = 0, y = 0, w = 0, h = 0;
};

// How a window looks to the desktop.
struct WindowLook {
  bool framed = true;      // the window manager's frame (title bar, borders)
  bool resizable = false;  // the user may resize it; else its size is fixed
  bool onTop = false;      // kept above the desktop's other windows
};

// A picture of 32-bit pixels, 4 bytes each in the order red, green, blue, alpha.
struct IconPicture {
  int width = 0, height = 0;
  const unsigned char* rgba = nullptr;
};

// The keys the device itself acts on (Alt+Enter, F12, Alt+F4), as the desktop reports them.
enum class DeviceKey { kOther, kEnter, kF4, kF12 };

// What the desktop told, for the device's events (events.cpp).
struct SystemEvent {
  enum class Kind {
    kQuit,     // SIGINT or SIGTERM: the program is asked to end
    kClose,    // the window manager's close of `window`
    kRepaint,  // `window` was shown, exposed or resized and must be painted again
    kKey,      // `key` was pressed in `window` (with `alt` held; `repeat` for a key held down)
  };
  Kind kind = Kind::kQuit;
  std::uintptr_t window = 0;
  DeviceKey key = DeviceKey::kOther;
  bool alt = false;
  bool repeat = false;
};

class WindowSystem {
 public:
  virtual ~WindowSystem() = default;

  // --- Windows.

  // Makes a window, not shown yet, at `place` in the screen's coordinates; false with the reason.
  virtual bool CreateWindow(std::uintptr_t id, const std::string& title, const Area& place,
                            const WindowLook& look, std::string& why) = 0;
  // Destroys the window (its picture memory first, when it has some).
  virtual void DestroyWindow(std::uintptr_t id) = 0;
  virtual void SetIcon(std::uintptr_t id, const IconPicture& icon) = 0;
  // Shows the window, as the desktop's new window with the keyboard (raised), once it is on the
  // screen; hides it again.
  virtual void ShowWindow(std::uintptr_t id) = 0;
  virtual void RaiseWindow(std::uintptr_t id) = 0;
  // Hides the window, so that it is placed anew when it is shown again: where the desktop alone
  // chooses where a window goes when it is first shown (a Wayland compositor); false, with the
  // window left as it is, where the device places windows itself.
  virtual bool HideToPlaceAnew(std::uintptr_t /*id*/) { return false; }

  virtual WindowLook Look(std::uintptr_t id) = 0;
  virtual void SetFramed(std::uintptr_t id, bool framed) = 0;
  virtual void SetResizable(std::uintptr_t id, bool resizable) = 0;
  virtual void SetOnTop(std::uintptr_t id, bool onTop) = 0;
  virtual void SetMinimumSize(std::uintptr_t id, int width, int height) = 0;
  // The window's place as the device last knows it (its content, without a frame).
  virtual Area Place(std::uintptr_t id) = 0;
  virtual void SetSize(std::uintptr_t id, int width, int height) = 0;
  virtual void SetPosition(std::uintptr_t id, int x, int y) = 0;

  // The desktop area free of panels on the window's monitor; false when unknown.
  virtual bool UsableArea(std::uintptr_t id, Area& area) = 0;

  // The program's desktop in the screen's coordinates: where its windows' 0, 0 lies and how
  // large it is (DesktopSize); false when the system cannot tell.
  virtual bool DesktopArea(Area& area) = 0;

  // Whether somebody else (a window manager, the compositor) keeps a full-screen window over its
  // monitor and draws its frame; otherwise the device places the window and chooses its look.
  virtual bool WindowsManaged(std::uintptr_t /*id*/) { return false; }
  // Whether a pop-up (a window the program wants without a frame) is made with a frame all the
  // same: where full screen already keeps it without one and the frame it gets later for
  // Alt+Enter would be a change the desktop handles badly.
  virtual bool FramesPopUps() { return false; }

  // A window not shown yet that covers the program's desktop (to be full screen, or the window
  // --window starts with): where the desktop knows better than the device which monitor the
  // user is on, the desktop is left to place it; the program's desktop is then the monitor it
  // went to, once shown (Shown).
  virtual void LeavePlacing(std::uintptr_t /*id*/) {}
  // A window not shown yet is to be full screen when it is first shown.
  virtual void FullScreenFromTheStart(std::uintptr_t id) = 0;
  // The window has been shown, with its first frame.
  virtual void Shown(std::uintptr_t /*id*/) {}
  // Whether the window is full screen, as far as the desktop has been told.
  virtual bool IsFullScreen(std::uintptr_t id) = 0;
  // Takes full screen or gives it back, never waiting for the desktop's answer; false with the
  // reason in `why`.
  virtual bool SetFullScreen(std::uintptr_t id, bool on, std::string& why) = 0;
  // From now on a full-screen window is kept over its monitor when the screen or its monitors
  // change or the window is moved; `followed` says which window that is at each event (0: none).
  virtual void FollowScreen(std::uintptr_t /*id*/) {}
  virtual void SetFollowedWindow(std::uintptr_t /*id*/) {}

  // --- The pointer and the keyboard.

  // Shows or hides the pointer over the device's windows.
  virtual void SetPointerVisible(bool visible) = 0;
  // Whether the key with this virtual-key code is down at this moment, in one of the device's
  // windows with the keyboard focus (the desktop's events are read first).
  virtual bool IsKeyDown(int virtualKey) = 0;

  // --- Events.

  // Takes one waiting desktop event; false when none waits. A connection that broke ends the
  // program with one line on standard error and 1.
  virtual bool NextEvent(SystemEvent& event) = 0;

  // --- The picture.

  // What the presented window's picture is and how it is enlarged, told before its memory is asked
  // for: a window system whose memory holds only the part of the window the picture covers
  // (PixelMemory::held) lays the picture out as the presenter does.
  virtual void SetPictureShape(const picture::PictureShape& /*shape*/) {}
  // The memory the window's picture is drawn into, ready to be written, with its pixel layout:
  // made on first need and when the window's size changes, else the same as before. Returns what
  // identifies that memory (another value: other memory, all of whose pixels are unknown); null,
  // with the reason in `why`, when the window has none to give.
  virtual const void* PictureMemory(std::uintptr_t id, picture::PixelMemory& memory,
                                    std::string& why) = 0;
  // Puts these rectangles of the memory on the window (count 0: all of it).
  virtual void Send(std::uintptr_t id, const picture::Rect* rects, int count) = 0;
  // Frees the memory made for the presented window (before it is destroyed, or to make it anew).
  virtual void DropPictureMemory() = 0;
};

// The window system of the display server the environment names: Wayland (WAYLAND_DISPLAY)
// unless SDL_VIDEODRIVER=x11 asks for X11, else (or when no compositor answers) X11 (DISPLAY);
// null with the reason when there is none or it cannot be reached.
std::unique_ptr<WindowSystem> MakeWindowSystem(std::string& why);

std::unique_ptr<WindowSystem> MakeX11WindowSystem(std::string& why);  // x11/
// wayland/; `reached` false when no compositor answered at all.
std::unique_ptr<WindowSystem> MakeWaylandWindowSystem(std::string& why, bool& reached);

}  // namespace desktop_device
