// The web device: the screen and keyboard of a browser page, for the toy built as WebAssembly.
//
// What it is for: running the very same program in any browser. The taken screen is a canvas of
// the program's size, enlarged on the page by whole device pixels; frames put the changed box on
// it; keys are the page's keydown and keyup while it has the focus; Sleep yields to the browser
// (Asyncify's emscripten_sleep), so the page stays responsive while WinMain's loop runs as it is.
// The device's services live in one file each (web_present for frames, web_page for the calls
// into the page, web_picture for the saved picture's name, web_start for main) around one private
// struct (web_state.h). The worker's JavaScript around the program is worker.js; the page's own
// scripts, style and markup are in page/.
//
// What it deliberately does not do: keep any window-system or DirectDraw rule (the core does),
// take the browser's full screen by itself (a page may only do that when the user asks: Alt+Enter),
// or go on drawing while the page is hidden (the desktop's toy does; a hidden tab pauses).
//
// How it is tested: tests/web loads the built page in the system's headless Chromium and presses
// real keys there.
#include <emscripten.h>

#include <algorithm>

#include "web_page.h"
#include "web_state.h"

namespace web_device {

WebState& State() {
  static WebState state;
  return state;
}

namespace {

void DesktopSize(int& width, int& height) {
  width = PageWidth();
  height = PageHeight();
}

bool OpenWindow(const platform::WindowDescription& description, std::string&) {
  State().windows.push_back(description.id);
  return true;
}

void CloseWindow(std::uintptr_t id) {
  auto& windows = State().windows;
  windows.erase(std::remove(windows.begin(), windows.end(), id), windows.end());
}

void SetPointerVisible(bool visible) {
  PageSetPointerVisible(visible);
}

bool IsKeyDown(int virtualKey) {
  return PageKeyDown(virtualKey);
}

// The browser runs its events, timers and painting while the program sleeps here. While the page
// is hidden the pause lasts until it is shown again, looking a few times a second: a hidden page
// draws nothing and costs next to nothing, and the toy goes on where it was.
void Pause(DWORD milliseconds) {
  constexpr unsigned kHiddenLookMs = 250;
  emscripten_sleep(milliseconds);
  while (PageHidden()) emscripten_sleep(kHiddenLookMs);
}

// The canvas keeps the last picture: the page still shows it after the program has ended.
void ReleaseScreen() {
  State().screenTaken = false;
  State().screenWindow = 0;
}

// A page has no window manager: closing the tab ends everything at once. Between frames a save
// the page asked for is served.
bool NextEvent(platform::DesktopEvent&, std::uintptr_t&) {
  PageServeSave();
  return false;
}

}  // namespace
}  // namespace web_device

platform::Device& platform::CurrentDevice() {
  namespace web = web_device;
  static platform::Device device{
      .DesktopSize = web::DesktopSize,
      .OpenWindow = web::OpenWindow,
      .CloseWindow = web::CloseWindow,
      .SetPointerVisible = web::SetPointerVisible,
      .IsKeyDown = web::IsKeyDown,
      .Pause = web::Pause,
      .TakeScreen = web::TakeScreen,
      .ReleaseScreen = web::ReleaseScreen,
      .Show = web::Show,
      .NextEvent = web::NextEvent,
  };
  return device;
}
