// The web device: the screen and keyboard of a browser page, for the toy built as WebAssembly.
//
// What it is for: running the very same program in any browser. The taken screen is a canvas of
// the program's size, enlarged on the page by whole device pixels; frames put the changed box on
// it; keys are the page's keydown and keyup while it has the focus; Sleep yields to the browser
// (Asyncify's emscripten_sleep), so the page stays responsive while WinMain's loop runs as it is.
// The device's services live in one file each (web_present for frames, web_page for the calls
// into the page, web_picture for the saved picture's name, web_start for main) around one private
// struct (web_state.h); the page's own JavaScript is page.js with the markup in shell.html.
//
// What it deliberately does not do: keep any window-system or DirectDraw rule (the core does), or
// take the browser's full screen by itself (a page may only do that when the user asks: Alt+Enter).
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

class WebDevice final : public platform::Device {
 public:
  int DesktopWidth() override { return PageWidth(); }
  int DesktopHeight() override { return PageHeight(); }

  bool OpenWindow(const platform::WindowDescription& description, std::string&) override {
    State().windows.push_back(description.id);
    return true;
  }

  void CloseWindow(std::uintptr_t id) override {
    auto& s = State();
    s.windows.erase(std::remove(s.windows.begin(), s.windows.end(), id), s.windows.end());
  }

  void SetPointerVisible(bool visible) override { PageSetPointerVisible(visible); }

  bool IsKeyDown(int virtualKey) override { return PageKeyDown(virtualKey); }

  // The browser runs its events, timers and painting while the program sleeps here.
  void Pause(DWORD milliseconds) override { emscripten_sleep(milliseconds); }

  bool TakeScreen(std::uintptr_t windowId, int width, int height, int bitsPerPixel,
                  std::string& why) override {
    return web_device::TakeScreen(windowId, width, height, bitsPerPixel, why);
  }

  // The canvas keeps the last picture: the page still shows it after the program has ended.
  void ReleaseScreen() override {
    State().screenTaken = false;
    State().screenWindow = 0;
  }

  void Show(const platform::Frame& frame) override { web_device::Show(frame); }

 protected:
  // A page has no window manager: closing the tab ends everything at once.
  bool NextEvent(platform::DesktopEvent&, std::uintptr_t&) override { return false; }
};

}  // namespace
}  // namespace web_device

platform::Device& platform::CurrentDevice() {
  static web_device::WebDevice device;
  return device;
}
