// The device on Wayland: the picture in shared-memory buffers on the window's own surface
// (wayland_present.h), never SDL's window surface, which SDL backs with a GL renderer there. Full
// screen on the output the compositor chooses, asked at the start once the new window is on one
// (wayland_desktop.h); a compositor keeps a full-screen window over its output itself, and places
// a window itself: Alt+Enter's window is shown anew so that it is placed as a new one. A broken
// connection is told from SDL's quit.
#include "wayland_desktop.h"
#include "wayland_present.h"
#include "window_system.h"

namespace sdl_device {
namespace {

class WaylandWindowSystem final : public WindowSystem {
 public:
  ~WaylandWindowSystem() override { EndWaylandPresent(); }

  SDL_Surface* PictureMemory(SDL_Window* window, picture::ChannelMasks& channels,
                             std::string& why) override {
    SDL_Surface* own = WaylandSurface(window, IsFullScreen(window));
    if (own == nullptr) {
      why = std::string("the Wayland window has no shared-memory buffer: ") + SDL_GetError();
      return nullptr;
    }
    // Opaque ARGB8888: mutter 43 keeps a copy of every XRGB8888 buffer committed, never given
    // back, so its memory grew by a window-sized buffer a frame.
    const SDL_PixelFormat* f = own->format;
    channels = picture::ChannelMasks{f->Rmask, f->Gmask, f->Bmask, f->Amask};
    return own;
  }

  void Send(SDL_Window* window, const SDL_Rect* rects, int count) override {
    SendWaylandSurface(window, rects, count);
  }

  void ForgetWindow(SDL_Window* window) override {
    ForgetWaylandWindow(window);
    if (window == fullScreenWindow_) fullScreenWindow_ = nullptr;
    if (window == pendingFullScreen_) pendingFullScreen_ = nullptr;
  }

  // With several outputs, the smallest: the window the toy starts with must fit on the one the
  // compositor puts it on, where it goes full screen (mutter made a window of a 2560 x 1440
  // monitor, put on a 1920 x 1080 one, full screen on the larger one it overlapped most).
  bool DesktopArea(SDL_Rect& area) override {
    bool found = false;
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i)
      if (SDL_Rect bounds; SDL_GetDisplayBounds(i, &bounds) == 0 &&
                           (!found || long{bounds.w} * bounds.h < long{area.w} * area.h)) {
        area = bounds;
        found = true;
      }
    return found || WindowSystem::DesktopArea(area);
  }

  bool WindowsManaged(SDL_Window*) override { return true; }  // the compositor does it
  bool HideToPlaceAnew(SDL_Window* window) override {         // a client has no say in it
    HideWaylandWindow(window);
    return true;
  }

  // Without high pixel density: the buffer's device pixels are worked out from the output the
  // window is on (wayland_outputs.h), and SDL leaves the surface's scale and viewport to us.
  Uint32 WindowFlags() override { return 0; }

  void FullScreenFromTheStart(SDL_Window* window) override {
    // With one output, SDL's own request, made before the window is first committed, names the
    // only output there is.
    // It counts as full screen from then on, so that taking the screen asks no second time: sway
    // 1.7 waits for a commit with the serial of the configure that answers its first request,
    // and a second request's later configure, acked first, made it wait out its 200 ms timeout
    // before the first frame was shown.
    if (SDL_GetNumVideoDisplays() == 1) {
      WindowSystem::FullScreenFromTheStart(window);
      fullScreenWindow_ = window;
      return;
    }
    pendingFullScreen_ = window;
  }

  void Shown(SDL_Window* window) override {
    if (window != pendingFullScreen_) {
      // A window to show the picture in (--window) is made at the factor for the output it is
      // on, known once the compositor has placed it; before, SDL has it on the smallest (a
      // 1280 x 960 window on a 3840 x 2160 monitor beside a 1920 x 1080 one).
      if (SDL_GetNumVideoDisplays() > 1) WaitUntilWaylandWindowPlaced(window);
      return;
    }
    pendingFullScreen_ = nullptr;
    // With one output there is nowhere else to go: asked at once, before the compositor has
    // drawn the window, the first frame comes no later than before.
    if (AskWaylandFullScreen(window, true, SDL_GetNumVideoDisplays() > 1))
      fullScreenWindow_ = window;
    else
      WindowSystem::FullScreenFromTheStart(window);
  }

  bool IsFullScreen(SDL_Window* window) override {
    return window == fullScreenWindow_ || window == pendingFullScreen_ ||
           WindowSystem::IsFullScreen(window);
  }

  bool SetFullScreen(SDL_Window* window, bool on, std::string& why) override {
    if (!on && window == fullScreenWindow_) fullScreenWindow_ = nullptr;
    if (!AskWaylandFullScreen(window, on)) return WindowSystem::SetFullScreen(window, on, why);
    if (on) fullScreenWindow_ = window;
    return true;
  }

  bool ConnectionLost(SDL_Window* window, std::string& why) override {
    return WaylandConnectionLost(window, why);
  }

 private:
  SDL_Window* pendingFullScreen_ = nullptr;  // to be full screen once shown
  SDL_Window* fullScreenWindow_ = nullptr;   // asked for full screen by this file
};

}  // namespace

std::unique_ptr<WindowSystem> MakeWaylandWindowSystem() {
  return std::make_unique<WaylandWindowSystem>();
}

}  // namespace sdl_device
