// The device on X11: SDL's window surface, or the device's own X image where SDL gives no
// true-colour one (a 30-bit screen, for which SDL has no pixel format: x11_present.h); full screen
// without waiting for a window manager (x11_full_screen.h); the program's desktop is the RandR
// monitor the user is on (x11_monitors.h), or where the window manager put the first window when
// only it knows (x11_placement.h), followed while it runs when the monitors or the screen change
// or the window is moved (x11_screen_size.h).
#include "window_system.h"
#include "x11_full_screen.h"
#include "x11_monitors.h"
#include "x11_placement.h"
#include "x11_present.h"
#include "x11_screen_size.h"
#include "x11_visual.h"

namespace sdl_device {
namespace {

class X11WindowSystem final : public WindowSystem {
 public:
  X11WindowSystem() { X11ChooseWindowVisual(); }
  ~X11WindowSystem() override { ForgetX11Monitor(); }

  bool DesktopArea(SDL_Rect& area) override {
    return X11DesktopArea(area) || WindowSystem::DesktopArea(area);
  }

  SDL_Surface* PictureMemory(SDL_Window* window, picture::ChannelMasks& channels,
                             std::string& why) override {
    if (!ownImage_) {
      SDL_Surface* surface = WindowSystem::PictureMemory(window, channels, why);
      if (surface != nullptr) return surface;
    }
    std::string imageWhy;
    SDL_Surface* own = X11Surface(window, channels, imageWhy);
    ownImage_ = own != nullptr;
    if (own == nullptr && !imageWhy.empty()) why = imageWhy;
    return own;
  }

  void Send(SDL_Window* window, const SDL_Rect* rects, int count) override {
    if (ownImage_)
      X11Send(rects, count);
    else
      WindowSystem::Send(window, rects, count);
  }

  void DropPictureMemory() override { X11Release(); }

  bool WindowsManaged(SDL_Window* window) override { return X11WindowManagerRuns(window); }

  // A window manager draws no frame on a full-screen window, and none runs without one. mutter's
  // compositor keeps drawing a window that got its frame while shown (Alt+Enter's) at the size it
  // had in that window, and no longer takes its updates, once it is full screen again.
  bool FramesPopUps() override { return true; }

  void ForgetWindow(SDL_Window* window) override {
    if (window == placing_) placing_ = nullptr;
    if (window == askedFullScreen_) askedFullScreen_ = nullptr;
  }

  void LeavePlacing(SDL_Window* window) override {
    if (X11LeavePlacing(window)) {
      placing_ = window;
      fullScreenOncePlaced_ = false;
    }
  }

  void FullScreenFromTheStart(SDL_Window* window) override {
    if (window == placing_) {  // asked once the window manager has placed it
      fullScreenOncePlaced_ = true;
      return;
    }
    std::string why;
    if (!X11SetFullScreen(window, true, why)) WindowSystem::FullScreenFromTheStart(window);
  }

  void Shown(SDL_Window* window) override {
    if (window != placing_) return;
    placing_ = nullptr;
    X11TakePlacedMonitor(window, fullScreenOncePlaced_);
    if (fullScreenOncePlaced_) askedFullScreen_ = window;
  }

  // Asked for at the start and not answered yet, the window is full screen all the same: the
  // window manager gives it.
  bool IsFullScreen(SDL_Window* window) override {
    return window == askedFullScreen_ || X11IsFullScreen(window);
  }

  bool SetFullScreen(SDL_Window* window, bool on, std::string& why) override {
    if (window == askedFullScreen_) askedFullScreen_ = nullptr;
    return X11SetFullScreen(window, on, why);
  }

  void FollowScreen(SDL_Window* window) override { X11WatchScreenSize(window); }

  void ScreenEvent(const SDL_SysWMmsg* message, SDL_Window* fullScreenWindow) override {
    X11FollowScreenSize(message, fullScreenWindow);
  }

 private:
  // SDL's window surface was refused or is no true-colour one: the own X image is used from now
  // on, in the X visual's format.
  bool ownImage_ = false;
  // The window the window manager is to place (X11LeavePlacing) until it is shown, and whether
  // it is to be full screen then; the window asked for full screen once shown.
  SDL_Window* placing_ = nullptr;
  bool fullScreenOncePlaced_ = false;
  SDL_Window* askedFullScreen_ = nullptr;
};

}  // namespace

std::unique_ptr<WindowSystem> MakeX11WindowSystem() {
  return std::make_unique<X11WindowSystem>();
}

}  // namespace sdl_device
