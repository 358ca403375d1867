// The headless device: a screen and keyboard in memory, for tests and tools.
//
// What it is for: running the whole program without a display, deterministically. It keeps the
// real picture (a copy of every frame shown), the real palette and the pointer's visibility, so
// tests assert on what a person would see. Its keyboard is a script set by the test, and Sleep
// advances a virtual clock instead of pausing, so a run of thousands of frames takes
// milliseconds.
//
// What it deliberately does not do: draw anything on a real screen, wait, or read any input of
// its own. Window rules, queues and DirectDraw objects are the core's; this file only answers the
// device calls.
//
// How tests drive it: headless/controls.h (keys, clock, desktop events, refusals, the picture)
// and headless/call_log.h (the call trace and refusals of platform calls on request).
#include <algorithm>
#include <cstring>
#include <deque>
#include <utility>

#include "call_log_reset.h"
#include "common/reset.h"
#include "ddraw/live_objects.h"
#include "device.h"
#include "headless/controls.h"

namespace headless {
namespace {

struct PendingEvent {
  platform::DesktopEvent event;
  std::uintptr_t windowId;
};

struct HeadlessState {
  int desktopWidth = 1024;
  int desktopHeight = 768;
  std::vector<int> keysDown;
  KeyScript script;
  std::uint64_t nowMs = 0;
  std::function<void(DWORD)> pauseObserver;
  std::deque<PendingEvent> events;
  std::string refuseWindow;
  std::string refuseScreen;
  bool pointerVisible = true;
  bool screenTaken = false;
  long framesShown = 0;
  std::vector<platform::WindowDescription> windows;
  int width = 0;
  int height = 0;
  std::vector<BYTE> pixels;
  std::array<PALETTEENTRY, 256> palette{};
  bool showByReference = false;
  platform::Frame lastFrame{};  // while showByReference: the last frame shown, not yet copied
};

HeadlessState& State() {
  static HeadlessState state;
  return state;
}

// The device's services (device.h).

void DesktopSize(int& width, int& height) {
  width = State().desktopWidth;
  height = State().desktopHeight;
}

bool OpenWindow(const platform::WindowDescription& description, std::string& why) {
  auto& s = State();
  if (!s.refuseWindow.empty()) {
    why = s.refuseWindow;
    return false;
  }
  s.windows.push_back(description);
  return true;
}

void CloseWindow(std::uintptr_t id) {
  std::erase_if(State().windows, [id](const auto& w) { return w.id == id; });
}

void SetPointerVisible(bool visible) {
  State().pointerVisible = visible;
}

bool IsKeyDown(int virtualKey) {
  auto& s = State();
  if (s.script) return s.script(virtualKey, s.framesShown);
  return std::find(s.keysDown.begin(), s.keysDown.end(), virtualKey) != s.keysDown.end();
}

void Pause(DWORD milliseconds) {
  if (State().pauseObserver) State().pauseObserver(milliseconds);
  State().nowMs += milliseconds;
}

bool TakeScreen(std::uintptr_t, int, int, int, std::string& why) {
  auto& s = State();
  if (!s.refuseScreen.empty()) {
    why = s.refuseScreen;
    return false;
  }
  s.screenTaken = true;
  return true;
}

void ReleaseScreen() {
  State().screenTaken = false;
}

// Copies the frame into the device's picture.
void Keep(const platform::Frame& frame) {
  auto& s = State();
  s.width = frame.width;
  s.height = frame.height;
  s.pixels.resize(static_cast<std::size_t>(frame.width) * frame.height);
  for (int y = 0; y < frame.height; ++y)
    std::memcpy(&s.pixels[static_cast<std::size_t>(y) * frame.width],
                frame.pixels + static_cast<std::ptrdiff_t>(y) * frame.pitch,
                static_cast<std::size_t>(frame.width));
  if (frame.palette != nullptr)
    std::copy(frame.palette, frame.palette + 256, s.palette.begin());
  else
    s.palette.fill(PALETTEENTRY{0, 0, 0, 0});
}

void Show(const platform::Frame& frame) {
  auto& s = State();
  if (s.showByReference)
    s.lastFrame = frame;
  else
    Keep(frame);
  if (frame.unlocked) ++s.framesShown;
}

bool NextEvent(platform::DesktopEvent& event, std::uintptr_t& windowId) {
  auto& events = State().events;
  if (events.empty()) return false;
  event = events.front().event;
  windowId = events.front().windowId;
  events.pop_front();
  return true;
}

std::uintptr_t FirstWindow() {
  const auto& w = State().windows;
  return w.empty() ? 0 : w.front().id;
}

}  // namespace

void Reset() {
  platform::ResetWindowSystem();
  platform::ResetDirectDraw();
  platform::ResetLastError();
  platform::record::ResetRecording();
  ResetCallLog();
  State() = HeadlessState{};
}

void SetDesktopSize(int width, int height) {
  State().desktopWidth = width;
  State().desktopHeight = height;
}

void SetKeysDown(std::vector<int> virtualKeys) {
  State().script = nullptr;
  State().keysDown = std::move(virtualKeys);
}

void SetShowByReference(bool byReference) {
  State().showByReference = byReference;
  State().lastFrame = platform::Frame{};
}

void CopyShownNow() {
  if (State().lastFrame.pixels != nullptr) Keep(State().lastFrame);
}

void SetKeyScript(KeyScript script) {
  State().script = std::move(script);
}

std::uint64_t NowMs() {
  return State().nowMs;
}

void SetPauseObserver(std::function<void(DWORD)> observer) {
  State().pauseObserver = std::move(observer);
}

void RequestClose() {
  State().events.push_back({platform::DesktopEvent::kCloseRequested, FirstWindow()});
}

void Expose() {
  State().events.push_back({platform::DesktopEvent::kExposed, FirstWindow()});
}

void FailOpenWindow(std::string why) {
  State().refuseWindow = std::move(why);
}
void FailTakeScreen(std::string why) {
  State().refuseScreen = std::move(why);
}

LiveCounts LiveDirectDraw() {
  const platform::ddraw::LiveObjects& live = platform::ddraw::State();
  return {static_cast<int>(live.directDraws.size()), static_cast<int>(live.surfaces.size()),
          static_cast<int>(live.palettes.size())};
}

bool PointerVisible() {
  return State().pointerVisible;
}
bool ScreenTaken() {
  return State().screenTaken;
}
long FramesShown() {
  return State().framesShown;
}
std::vector<platform::WindowDescription> OpenWindows() {
  return State().windows;
}

int ShownWidth() {
  return State().width;
}
int ShownHeight() {
  return State().height;
}
std::vector<BYTE> ShownPixels() {
  return State().pixels;
}
std::array<PALETTEENTRY, 256> ShownPalette() {
  return State().palette;
}

std::vector<BYTE> ShownRgb() {
  const auto& s = State();
  std::vector<BYTE> rgb(s.pixels.size() * 3);
  for (std::size_t i = 0; i < s.pixels.size(); ++i) {
    const PALETTEENTRY& e = s.palette[s.pixels[i]];
    rgb[3 * i] = e.peRed;
    rgb[3 * i + 1] = e.peGreen;
    rgb[3 * i + 2] = e.peBlue;
  }
  return rgb;
}

}  // namespace headless

platform::Device& platform::CurrentDevice() {
  static platform::Device device{
      .DesktopSize = headless::DesktopSize,
      .OpenWindow = headless::OpenWindow,
      .CloseWindow = headless::CloseWindow,
      .SetPointerVisible = headless::SetPointerVisible,
      .IsKeyDown = headless::IsKeyDown,
      .Pause = headless::Pause,
      .TakeScreen = headless::TakeScreen,
      .ReleaseScreen = headless::ReleaseScreen,
      .Show = headless::Show,
      .NextEvent = headless::NextEvent,
  };
  return device;
}
