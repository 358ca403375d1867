// Test controls of the headless device.
//
// The headless device is a real device in memory: it keeps the picture that the program last
// showed, the palette it was shown through, the pointer's visibility and the window it opened,
// and its keyboard and clock are driven by the test. Together with the call trace and the
// refusals on request (headless/call_log.h), this is how tests see what a person would see.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ddraw/ddraw.h"
#include "device.h"

namespace headless {

// A fresh platform, as at process start: the core's state, the trace (off), the refusals, and
// the device's own state (desktop 1024 x 768, no key down, clock at 0).
void Reset();

void SetDesktopSize(int width, int height);

// Which keys are down. A script is asked at every key-state query, with the number of frames
// that the program has shown so far (unlocks of the primary surface); it replaces the keys held.
void SetKeysDown(std::vector<int> virtualKeys);
using KeyScript = std::function<bool(int virtualKey, long framesShown)>;
void SetKeyScript(KeyScript script);

// The virtual clock, advanced by Sleep; milliseconds since Reset.
std::uint64_t NowMs();
// Called at every pause with its length, before the clock advances, so a test can see what the
// program had done by then; an empty function stops it.
void SetPauseObserver(std::function<void(DWORD milliseconds)> observer);

// Desktop events, delivered at the next PeekMessageA.
void RequestClose();
void Expose();

// Makes the device refuse to open a window or to take the screen, with this reason.
void FailOpenWindow(std::string why);
void FailTakeScreen(std::string why);

// Whether an IDirectDraw::CreateSurface failed on request (headless::faults) leaves a lost surface
// in the caller's reference (the caller must release it) instead of clearing it. Off after Reset.
void LeaveSurfaceOnFailedCreate(bool leave);

// DirectDraw objects, surfaces and palettes created and not yet freed by their last Release.
struct LiveCounts {
  int directDraws;
  int surfaces;
  int palettes;
};
LiveCounts LiveDirectDraw();

// What the device holds.
bool PointerVisible();
bool ScreenTaken();
long FramesShown();  // unlocks of the primary surface shown so far
std::vector<platform::WindowDescription> OpenWindows();

// The picture as last shown: palette indices (640 x 480 once the screen was taken), the palette,
// and the colours, three bytes (red, green, blue) per pixel.
int ShownWidth();
int ShownHeight();
std::vector<BYTE> ShownPixels();
std::array<PALETTEENTRY, 256> ShownPalette();
std::vector<BYTE> ShownRgb();

// For a tool that runs a long recording, where copying every frame shown would be most of the
// work: with `byReference`, a frame shown is only noted, and the picture above is what it was at
// the last CopyShownNow, which copies the frame noted last. CopyShownNow must be called while the
// program runs with its screen (its surface holds what was shown until it draws again).
void SetShowByReference(bool byReference);
void CopyShownNow();

// Writes the shown picture as an indexed PNG (its palette indices and the palette it was shown
// through) with the key recording of the run so far; false with a reason when it cannot.
bool WritePng(const std::string& path, std::string& why);

}  // namespace headless
