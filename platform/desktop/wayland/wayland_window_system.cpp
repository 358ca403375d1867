// The device on Wayland: its own connection to the compositor and every object on it
// (wayland_globals.h), its windows (wayland_window.h), the seat's keyboard and pointer
// (wayland_input.h), the picture in shared-memory buffers on the window's surface
// (wayland_present.h), laid out for the output the window is on (wayland_outputs.h). Full screen
// on the output the compositor chooses (or the one --monitor=N names); with one output it is
// asked before the window's first commit, with several once the compositor has drawn the new
// window: each compositor puts a new window where the user is (the focused output, the
// pointer's), but mutter puts a window asked for full screen before it is drawn on its first
// monitor. A compositor keeps a full-screen window over its output itself, and places a window
// itself: Alt+Enter's window is shown anew so that it is placed as a new one. Frames are drawn
// by libdecor where the compositor offers no xdg-decoration (mutter).
//
// The compositor's events are read whenever the device is asked about keys or events, into a
// queue of the device's own events. A broken connection ends the program with one line and 1.
#include <libdecor.h>
#include <poll.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>

#include "close_signals.h"
#include "device_settings.h"
#include "event_queue.h"
#include "wayland_globals.h"
#include "wayland_input.h"
#include "wayland_outputs.h"
#include "wayland_present.h"
#include "wayland_window.h"
#include "window_system.h"

namespace desktop_device {
namespace {

void OnFramesError(libdecor*, libdecor_error, const char*) {}
libdecor_interface FramesInterface() {
  libdecor_interface frames{};
  frames.error = OnFramesError;
  return frames;
}
libdecor_interface kFramesInterface = FramesInterface();

class WaylandWindowSystem final : public WindowSystem {
 public:
  ~WaylandWindowSystem() override {
    windows_.clear();
    if (globals_.display != nullptr) EndWaylandPresent();
    input_.reset();
    if (frames_ != nullptr) libdecor_unref(frames_);
    DisconnectWayland(globals_);
    EndCloseSignals();
  }

  // The connection and what the device needs of it; false with the reason (`reached` false when
  // no compositor answered at all).
  bool Start(std::string& why, bool& reached) {
    if (!ConnectWayland(globals_, why, reached)) return false;
    input_ = std::make_unique<WaylandInput>(
        globals_, [this](wl_surface* surface) { return WindowOf(surface); },
        [this](const SystemEvent& event) { queue_.Push(event); });
    // Frames drawn by the client where the compositor draws none (mutter).
    if (globals_.decorations == nullptr) {
      frames_ = libdecor_new(globals_.display, &kFramesInterface);
      // Its globals and its plugin, before a window is made: a frame decorated before then has
      // no toplevel yet for the requests made on it.
      wl_display_roundtrip(globals_.display);
      wl_display_roundtrip(globals_.display);
    }
    CatchCloseSignals();
    return StartWaylandPresent(globals_.display, why);
  }

  bool CreateWindow(std::uintptr_t id, const std::string& title, const Area& place,
                    const WindowLook& look, std::string& why) override {
    if (windows_.count(id) != 0) {
      why = "the window is open already";
      return false;
    }
    windows_[id] =
        std::make_unique<WaylandWindow>(globals_, frames_, title, place.w, place.h, look);
    return true;
  }

  void DestroyWindow(std::uintptr_t id) override {
    WaylandWindow* w = Find(id);
    if (w == nullptr) return;
    if (id == pendingFullScreen_) pendingFullScreen_ = 0;
    input_->Forget(w->Surface());
    ForgetWaylandSurface();
    windows_.erase(id);
    wl_display_flush(globals_.display);
  }

  void SetIcon(std::uintptr_t, const IconPicture&) override {}  // the desktop file's, by app id

  void ShowWindow(std::uintptr_t id) override {
    if (WaylandWindow* w = Find(id)) w->Show();
  }
  void RaiseWindow(std::uintptr_t) override {}  // the compositor's choice

  bool HideToPlaceAnew(std::uintptr_t id) override {  // a client has no say in it
    if (WaylandWindow* w = Find(id)) w->Hide();
    return true;
  }

  WindowLook Look(std::uintptr_t id) override {
    WaylandWindow* w = Find(id);
    return w != nullptr ? w->Look() : WindowLook{};
  }
  void SetFramed(std::uintptr_t id, bool framed) override {
    if (WaylandWindow* w = Find(id)) w->SetFramed(framed);
  }
  void SetResizable(std::uintptr_t id, bool resizable) override {
    if (WaylandWindow* w = Find(id)) w->SetResizable(resizable);
  }
  void SetOnTop(std::uintptr_t, bool) override {}  // not a client's to choose on Wayland
  void SetMinimumSize(std::uintptr_t id, int width, int height) override {
    if (WaylandWindow* w = Find(id)) w->SetMinimumSize(width, height);
  }
  Area Place(std::uintptr_t id) override {
    WaylandWindow* w = Find(id);
    return w != nullptr ? Area{0, 0, w->Width(), w->Height()} : Area{};
  }
  void SetSize(std::uintptr_t id, int width, int height) override {
    if (WaylandWindow* w = Find(id)) w->SetSize(width, height);
  }
  void SetPosition(std::uintptr_t, int, int) override {}  // the compositor places windows

  // The output the window is on, in the compositor's layout.
  bool UsableArea(std::uintptr_t id, Area& area) override {
    WaylandWindow* w = Find(id);
    if (w == nullptr) return false;
    return WaylandSurfaceOutputArea(w->Width(), w->Height(), area) || DesktopArea(area);
  }

  // With several outputs, the smallest: the window the toy starts with must fit on the one the
  // compositor puts it on, where it goes full screen (mutter made a window of a 2560 x 1440
  // monitor, put on a 1920 x 1080 one, full screen on the larger one it overlapped most).
  bool DesktopArea(Area& area) override { return WaylandSmallestOutput(area); }

  bool WindowsManaged(std::uintptr_t) override { return true; }  // the compositor does it

  void FullScreenFromTheStart(std::uintptr_t id) override {
    WaylandWindow* w = Find(id);
    if (w == nullptr) return;
    // With one output, asked before the window is first committed: there is nowhere else to go.
    if (globals_.outputs.size() <= 1) {
      w->SetFullScreen(true, MonitorOutput(), false);
      return;
    }
    pendingFullScreen_ = id;
  }

  void Shown(std::uintptr_t id) override {
    WaylandWindow* w = Find(id);
    if (w == nullptr) return;
    if (id != pendingFullScreen_) {
      // A window to show the picture in (--window) is made at the factor for the output it is
      // on, known once the compositor has placed it.
      if (globals_.outputs.size() > 1) w->WaitUntilDrawn(2000);
      return;
    }
    pendingFullScreen_ = 0;
    // Drawn within milliseconds as a rule; a loaded machine's compositor took over a quarter
    // second, and mutter then put the window on its first monitor.
    w->WaitUntilDrawn(2000);
    w->SetFullScreen(true, MonitorOutput(), true);
  }

  bool IsFullScreen(std::uintptr_t id) override {
    WaylandWindow* w = Find(id);
    return w != nullptr && (w->FullScreen() || id == pendingFullScreen_);
  }

  bool SetFullScreen(std::uintptr_t id, bool on, std::string& why) override {
    WaylandWindow* w = Find(id);
    if (w == nullptr) {
      why = "the window is not open";
      return false;
    }
    if (id == pendingFullScreen_) pendingFullScreen_ = 0;
    w->SetFullScreen(on, on ? MonitorOutput() : nullptr, true);
    return true;
  }

  void SetPointerVisible(bool visible) override { input_->SetPointerVisible(visible); }

  bool IsKeyDown(int virtualKey) override {
    Pump();
    return input_->IsKeyDown(virtualKey);
  }

  bool NextEvent(SystemEvent& event) override {
    Pump();
    return queue_.Take(event);
  }

  void SetPictureShape(const picture::PictureShape& shape) override {
    SetWaylandPictureShape(shape);
  }

  const void* PictureMemory(std::uintptr_t id, picture::PixelMemory& memory,
                            std::string& why) override {
    WaylandWindow* w = Find(id);
    if (w == nullptr || !w->Shown()) {
      why = "the window is not shown";
      return nullptr;
    }
    PresentOnWaylandSurface(w->Surface(), w->Shell());
    return WaylandBuffer(w->Width(), w->Height(), w->FullScreen(), memory, why);
  }

  void Send(std::uintptr_t id, const picture::Rect* rects, int count) override {
    if (Find(id) != nullptr) SendWaylandBuffer(rects, count);
  }

  void DropPictureMemory() override {}  // the buffers stay for the next frame: all of it drawn

 private:
  WaylandWindow* Find(std::uintptr_t id) {
    const auto it = windows_.find(id);
    return it != windows_.end() ? it->second.get() : nullptr;
  }

  std::uintptr_t WindowOf(wl_surface* surface) {
    if (surface == nullptr) return 0;
    for (auto& [id, w] : windows_)
      if (w->Surface() == surface) return id;
    return 0;
  }

  // The output --monitor=N names; null: the compositor's choice.
  wl_output* MonitorOutput() {
    return NumberedWaylandOutput(globals_, platform::CurrentDeviceSettings().monitor);
  }

  // Reads what the compositor sent, never waiting.
  void Pump() {
    if (CloseSignalCame()) queue_.Push(SystemEvent::Kind::kQuit, 0);
    DispatchWayland(globals_.display, 0);
    if (const int error = wl_display_get_error(globals_.display); error != 0) {
      std::fprintf(stderr, "spray: the connection to %s was lost (%s)\n",
                   WaylandDisplayName().c_str(),
                   error == EPROTO ? "a protocol error" : std::strerror(error));
      std::exit(1);
    }
    for (auto& [id, w] : windows_) {
      if (w->TakeCloseRequest()) queue_.Push(SystemEvent::Kind::kClose, id);
      if (w->TakeChanged()) queue_.Push(SystemEvent::Kind::kRepaint, id);
    }
  }

  WaylandGlobals globals_;
  libdecor* frames_ = nullptr;
  std::unique_ptr<WaylandInput> input_;
  std::map<std::uintptr_t, std::unique_ptr<WaylandWindow>> windows_;
  EventQueue queue_;
  std::uintptr_t pendingFullScreen_ = 0;  // to be full screen once shown
};

}  // namespace

std::unique_ptr<WindowSystem> MakeWaylandWindowSystem(std::string& why, bool& reached) {
  auto system = std::make_unique<WaylandWindowSystem>();
  if (!system->Start(why, reached)) return nullptr;
  return system;
}

}  // namespace desktop_device
