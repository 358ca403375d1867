// A window of the device's on Wayland (wayland_window.h).
//
// What it is for: the toy's window as a native client makes it. Full screen is asked once, before
// the window's first commit when it is asked before it is shown: sway 1.7 places a window only
// when a commit carries the very configure it waits for, and waits out its 200 ms timeout for a
// later one. Each configure is acknowledged as it comes; the picture's next commit carries it. A
// pop-up has no frame (the compositor is told the client draws it, and the client draws none); a
// window of a fixed size has equal least and largest sizes, a full-screen one none, since mutter
// keeps a full-screen window within them. The window keeps the screen from going idle while it
// is shown (idle-inhibit). The window's geometry is never set here (wayland_present.cpp sets it
// only for a full-screen window shown smaller than its size): mutter warns of a geometry set
// while a window is destroyed.
//
// What it deliberately does not do: place the window (a Wayland client has no say in it), or
// draw a frame itself (libdecor's plugins do, where the compositor wants the client to).
#include "wayland_window.h"

#include <libdecor.h>
#include <poll.h>

#include <algorithm>
#include <chrono>
#include <utility>

#include "idle-inhibit-unstable-v1-client-protocol.h"
#include "wayland_globals.h"
#include "wayland_outputs.h"
#include "wayland_present.h"
#include "xdg-decoration-unstable-v1-client-protocol.h"
#include "xdg-shell-client-protocol.h"

namespace desktop_device {
namespace {

WaylandWindow& Of(void* data) {
  return *static_cast<WaylandWindow*>(data);
}

void OnEnter(void* data, wl_surface*, wl_output* output) {
  Of(data).Entered(output, true);
}
void OnLeave(void* data, wl_surface*, wl_output* output) {
  Of(data).Entered(output, false);
}
const wl_surface_listener kSurfaceListener = {OnEnter, OnLeave};

void OnToplevelConfigure(void* data, xdg_toplevel*, int32_t width, int32_t height,
                         wl_array* states) {
  bool fullScreen = false;
  const auto* state = static_cast<const uint32_t*>(states->data);
  for (std::size_t i = 0; i < states->size / sizeof(uint32_t); ++i)
    if (state[i] == XDG_TOPLEVEL_STATE_FULLSCREEN) fullScreen = true;
  Of(data).ToplevelConfigure(width, height, fullScreen);
}
void OnToplevelClose(void* data, xdg_toplevel*) {
  Of(data).CloseRequested();
}
void OnConfigureBounds(void*, xdg_toplevel*, int32_t, int32_t) {}
void OnCapabilities(void*, xdg_toplevel*, wl_array*) {}
const xdg_toplevel_listener kToplevelListener = {OnToplevelConfigure, OnToplevelClose,
                                                 OnConfigureBounds, OnCapabilities};

void OnSurfaceConfigure(void* data, xdg_surface*, uint32_t serial) {
  Of(data).SurfaceConfigure(serial);
}
const xdg_surface_listener kXdgSurfaceListener = {OnSurfaceConfigure};

void OnDecorationConfigure(void*, zxdg_toplevel_decoration_v1*, uint32_t) {}
const zxdg_toplevel_decoration_v1_listener kDecorationListener = {OnDecorationConfigure};

void OnFrameConfigure(libdecor_frame*, libdecor_configuration* configuration, void* data) {
  Of(data).FrameConfigure(configuration);
}
void OnFrameClose(libdecor_frame*, void* data) {
  Of(data).CloseRequested();
}
void OnFrameCommit(libdecor_frame*, void* data) {
  Of(data).RepaintRequested();
}
void OnDismissPopup(libdecor_frame*, const char*, void*) {}
libdecor_frame_interface FrameInterface() {
  libdecor_frame_interface frame{};
  frame.configure = OnFrameConfigure;
  frame.close = OnFrameClose;
  frame.commit = OnFrameCommit;
  frame.dismiss_popup = OnDismissPopup;
  return frame;
}
libdecor_frame_interface kFrameInterface = FrameInterface();

void OnFrameDone(void* data, wl_callback*, uint32_t) {
  *static_cast<bool*>(data) = true;
}
const wl_callback_listener kFrameDoneListener = {OnFrameDone};

// Dispatches until `done` holds or `ms` have passed, or the connection broke.
template <typename Done>
void DispatchUntil(wl_display* display, int ms, Done done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (!done() && wl_display_get_error(display) == 0) {
    const auto left =
        std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    DispatchWayland(display, static_cast<int>(left.count()));
  }
}

}  // namespace

void DispatchWayland(wl_display* display, int ms) {
  // A connection that broke dispatches nothing: the events left would be waited on for ever (the
  // caller reads the error).
  while (wl_display_prepare_read(display) != 0)
    if (wl_display_dispatch_pending(display) < 0) return;
  wl_display_flush(display);
  pollfd ready{wl_display_get_fd(display), POLLIN, 0};
  if (poll(&ready, 1, ms) > 0)
    wl_display_read_events(display);
  else
    wl_display_cancel_read(display);
  wl_display_dispatch_pending(display);
}

WaylandWindow::WaylandWindow(WaylandGlobals& globals, libdecor* frames, const std::string& title,
                             int width, int height, const WindowLook& look)
    : globals_(globals),
      frames_(frames),
      title_(title),
      look_(look),
      width_(width),
      height_(height),
      requestedWidth_(width),
      requestedHeight_(height) {
  surface_ = wl_compositor_create_surface(globals_.compositor);
  wl_surface_add_listener(surface_, &kSurfaceListener, this);
}

WaylandWindow::~WaylandWindow() {
  DropRole();
  wl_surface_destroy(surface_);
}

xdg_surface* WaylandWindow::Shell() const {
  if (frame_ != nullptr) return libdecor_frame_get_xdg_surface(frame_);
  return xdgSurface_;
}

void WaylandWindow::Show() {
  if (shown_) return;
  shown_ = true;
  configured_ = false;
  if (frames_ != nullptr) {
    frame_ = libdecor_decorate(frames_, surface_, &kFrameInterface, this);
    libdecor_frame_set_app_id(frame_, "spray");
    libdecor_frame_set_title(frame_, title_.c_str());
    if (fullScreen_) libdecor_frame_set_fullscreen(frame_, fullScreenOutput_);
    SendSizeLimits();
    libdecor_frame_map(frame_);
  } else {
    xdgSurface_ = xdg_wm_base_get_xdg_surface(globals_.shell, surface_);
    xdg_surface_add_listener(xdgSurface_, &kXdgSurfaceListener, this);
    toplevel_ = xdg_surface_get_toplevel(xdgSurface_);
    xdg_toplevel_add_listener(toplevel_, &kToplevelListener, this);
    xdg_toplevel_set_app_id(toplevel_, "spray");
    xdg_toplevel_set_title(toplevel_, title_.c_str());
    if (globals_.decorations != nullptr) {
      decoration_ =
          zxdg_decoration_manager_v1_get_toplevel_decoration(globals_.decorations, toplevel_);
      zxdg_toplevel_decoration_v1_add_listener(decoration_, &kDecorationListener, this);
      zxdg_toplevel_decoration_v1_set_mode(
          decoration_, look_.framed ? ZXDG_TOPLEVEL_DECORATION_V1_MODE_SERVER_SIDE
                                    : ZXDG_TOPLEVEL_DECORATION_V1_MODE_CLIENT_SIDE);
    }
    if (fullScreen_) xdg_toplevel_set_fullscreen(toplevel_, fullScreenOutput_);
    SendSizeLimits();
    wl_surface_commit(surface_);  // no buffer: the compositor answers with the first configure
  }
  if (globals_.idleInhibit != nullptr && inhibitor_ == nullptr)
    inhibitor_ = zwp_idle_inhibit_manager_v1_create_inhibitor(globals_.idleInhibit, surface_);
  WaitForConfigure(2000);
  // libdecor sets the window's geometry from the content's size with the decorations' visibility:
  // only once the compositor has configured that size (mutter warns of a geometry of 0 x 0).
  if (frame_ != nullptr && !look_.framed) libdecor_frame_set_visibility(frame_, false);
}

void WaylandWindow::WaitForConfigure(int ms) {
  DispatchUntil(globals_.display, ms, [this] { return configured_; });
}

void WaylandWindow::Hide() {
  if (!shown_) return;
  // The state last acknowledged is committed first, with the picture's buffer: weston 10's shell
  // hears of a commit only while weston holds a buffer of the surface, and weston lets go of a
  // shared-memory buffer once it has copied it. A window hidden while weston's shell still has it
  // full screen leaves the shell's black backdrop over the whole output.
  AttachLastWaylandBuffer();
  wl_surface_commit(surface_);
  wl_display_roundtrip(globals_.display);
  // Unmapped while it still has its role (no buffer), and the role's objects gone after: mutter
  // 43 kept the window of a surface whose role went first, and showed none of it mapped again.
  wl_surface_attach(surface_, nullptr, 0, 0);
  wl_surface_commit(surface_);
  WaylandSurfaceUnmapped();
  DropRole();
  wl_display_roundtrip(globals_.display);
}

void WaylandWindow::DropRole() {
  if (!shown_) return;
  if (inhibitor_ != nullptr) zwp_idle_inhibitor_v1_destroy(inhibitor_);
  inhibitor_ = nullptr;
  if (frame_ != nullptr) libdecor_frame_unref(frame_);
  if (decoration_ != nullptr) zxdg_toplevel_decoration_v1_destroy(decoration_);
  if (toplevel_ != nullptr) xdg_toplevel_destroy(toplevel_);
  if (xdgSurface_ != nullptr) xdg_surface_destroy(xdgSurface_);
  frame_ = nullptr;
  decoration_ = nullptr;
  toplevel_ = nullptr;
  xdgSurface_ = nullptr;
  shown_ = configured_ = false;
}

void WaylandWindow::WaitUntilDrawn(int ms) {
  if (!shown_) return;
  bool drawn = false;
  wl_callback* frame = wl_surface_frame(surface_);
  wl_callback_add_listener(frame, &kFrameDoneListener, &drawn);
  wl_surface_commit(surface_);
  DispatchUntil(globals_.display, ms, [&drawn] { return drawn; });
  wl_callback_destroy(frame);
}

void WaylandWindow::SetFullScreen(bool on, wl_output* output, bool answered) {
  fullScreen_ = on;
  fullScreenOutput_ = output;
  if (!shown_) return;  // asked when it is shown
  // mutter takes a window's size limits from its last commit, and keeps a full-screen window
  // whose largest size is smaller than the monitor at that size (a window of a 1920 x 1080
  // monitor's fixed size stayed so on a 2560 x 1440 one): the new limits are committed first.
  SendSizeLimits();
  if (frame_ != nullptr && configured_) CommitFrameState();
  wl_surface_commit(surface_);
  if (frame_ != nullptr) {
    if (on)
      libdecor_frame_set_fullscreen(frame_, output);
    else
      libdecor_frame_unset_fullscreen(frame_);
  } else if (on) {
    xdg_toplevel_set_fullscreen(toplevel_, output);
  } else {
    xdg_toplevel_unset_fullscreen(toplevel_);
  }
  // The configure that answers comes before the next frame is drawn, so that frame has the new
  // size already.
  if (answered) wl_display_roundtrip(globals_.display);
}

void WaylandWindow::SendSizeLimits() {
  int minWidth = 0, minHeight = 0, maxWidth = 0, maxHeight = 0;  // 0: none
  if (!fullScreen_) {
    if (look_.resizable) {
      minWidth = minimumWidth_;
      minHeight = minimumHeight_;
    } else {
      minWidth = maxWidth = requestedWidth_;
      minHeight = maxHeight = requestedHeight_;
    }
  }
  if (frame_ != nullptr) {
    libdecor_frame_set_min_content_size(frame_, minWidth, minHeight);
    libdecor_frame_set_max_content_size(frame_, maxWidth, maxHeight);
  } else if (toplevel_ != nullptr) {
    xdg_toplevel_set_min_size(toplevel_, minWidth, minHeight);
    xdg_toplevel_set_max_size(toplevel_, maxWidth, maxHeight);
  }
}

void WaylandWindow::SetFramed(bool framed) {
  look_.framed = framed;
  if (frame_ != nullptr && configured_) libdecor_frame_set_visibility(frame_, framed);
  if (decoration_ != nullptr)
    zxdg_toplevel_decoration_v1_set_mode(decoration_,
                                         framed ? ZXDG_TOPLEVEL_DECORATION_V1_MODE_SERVER_SIDE
                                                : ZXDG_TOPLEVEL_DECORATION_V1_MODE_CLIENT_SIDE);
}

void WaylandWindow::SetResizable(bool resizable) {
  look_.resizable = resizable;
  SendSizeLimits();
}

void WaylandWindow::SetMinimumSize(int width, int height) {
  minimumWidth_ = width;
  minimumHeight_ = height;
  SendSizeLimits();
}

void WaylandWindow::SetSize(int width, int height) {
  requestedWidth_ = width;
  requestedHeight_ = height;
  if (!fullScreen_ || !shown_) {
    width_ = width;
    height_ = height;
    changed_ = true;
  }
  SendSizeLimits();
  if (frame_ != nullptr && configured_) CommitFrameState();
}

// libdecor's frame told of the content's size, for its decorations.
void WaylandWindow::CommitFrameState() {
  libdecor_state* state = libdecor_state_new(width_, height_);
  libdecor_frame_commit(frame_, state, nullptr);
  libdecor_state_free(state);
}

bool WaylandWindow::TakeChanged() {
  return std::exchange(changed_, false);
}

bool WaylandWindow::TakeCloseRequest() {
  return std::exchange(closeRequested_, false);
}

void WaylandWindow::ToplevelConfigure(int width, int height, bool fullScreen) {
  pendingWidth_ = width;
  pendingHeight_ = height;
  (void)fullScreen;  // the state asked for is the device's own
}

void WaylandWindow::SurfaceConfigure(uint32_t serial) {
  const int width = pendingWidth_ > 0 ? pendingWidth_ : requestedWidth_;
  const int height = pendingHeight_ > 0 ? pendingHeight_ : requestedHeight_;
  if (width != width_ || height != height_ || !configured_) changed_ = true;
  width_ = width;
  height_ = height;
  xdg_surface_ack_configure(xdgSurface_, serial);
  configured_ = true;
}

void WaylandWindow::FrameConfigure(libdecor_configuration* configuration) {
  int width = 0, height = 0;
  if (!libdecor_configuration_get_content_size(configuration, frame_, &width, &height) ||
      width <= 0 || height <= 0) {
    width = requestedWidth_;
    height = requestedHeight_;
  }
  if (width != width_ || height != height_ || !configured_) changed_ = true;
  width_ = width;
  height_ = height;
  libdecor_state* state = libdecor_state_new(width, height);
  libdecor_frame_commit(frame_, state, configuration);
  libdecor_state_free(state);
  configured_ = true;
}

void WaylandWindow::Entered(wl_output* output, bool entered) {
  WaylandSurfaceEntered(surface_, output, entered);
}

}  // namespace desktop_device
