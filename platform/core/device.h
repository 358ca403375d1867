// What a device owes the platform core.
//
// The core (core/win, core/ddraw) keeps every rule of the window system and of DirectDraw: which
// windows exist, what the queue holds, reference counts, which surface is locked. A device only
// owns the screen and the keyboard. Exactly one device is linked into a program, and it defines
// platform::CurrentDevice(); the core never knows which one it is.
//
// Every service is called on the program's one thread. A service that can fail returns false and
// puts a one-line reason into `why`; the core turns that into the call's error result.
#pragma once

#include <cstdint>
#include <string>

#include "ddraw/ddraw.h"
#include "win/types.h"

namespace platform {

// A window as the core created it. `id` stays the same for the window's life.
struct WindowDescription {
  std::uintptr_t id;
  std::string title;
  DWORD style;
  DWORD exStyle;
  int x, y, width, height;
};

// The primary surface as it stands after an unlock, a change of colours, or when the program
// pauses with it locked; a device that keeps what it showed compares the palette itself.
struct Frame {
  const BYTE* pixels;           // width * height palette indices
  int width, height, pitch;     // pitch in bytes
  const PALETTEENTRY* palette;  // 256 entries, or null when no palette is attached
  bool unlocked;                // shown because the surface was unlocked: one program frame
};

// What the desktop told the device since the last poll.
enum class DesktopEvent {
  kCloseRequested,  // the window manager's close, Alt+F4, SIGINT or SIGTERM
  kExposed,         // the window must be painted again
};

// The device's services, as a table that each device fills with its own functions. Every entry
// must be set.
struct Device {
  // The desktop's size in pixels, for GetSystemMetrics.
  void (*DesktopSize)(int& width, int& height);

  // A top-level window was created or is being destroyed.
  bool (*OpenWindow)(const WindowDescription& description, std::string& why);
  void (*CloseWindow)(std::uintptr_t id);

  // The pointer's display count crossed zero.
  void (*SetPointerVisible)(bool visible);

  // Whether the key with this virtual-key code is down at this moment.
  bool (*IsKeyDown)(int virtualKey);

  // Pauses the thread (the headless device advances a virtual clock instead).
  void (*Pause)(DWORD milliseconds);

  // Exclusive mode for a window: the screen shows width x height at bitsPerPixel from now on.
  bool (*TakeScreen)(std::uintptr_t windowId, int width, int height, int bitsPerPixel,
                     std::string& why);
  // Gives the screen back to the desktop as it was.
  void (*ReleaseScreen)();

  // Shows a frame of the primary surface. The device copies what it needs before returning.
  void (*Show)(const Frame& frame);

  // Takes one waiting desktop event; false when none waits.
  bool (*NextEvent)(DesktopEvent& event, std::uintptr_t& windowId);

  // Hands each desktop event that arrived since the last poll to `sink`. Called by PeekMessageA.
  template <class Sink>
  void PollEvents(Sink&& sink) const {
    DesktopEvent event;
    std::uintptr_t windowId;
    while (NextEvent(event, windowId)) sink(event, windowId);
  }
};

// The device linked into this program.
Device& CurrentDevice();

}  // namespace platform
