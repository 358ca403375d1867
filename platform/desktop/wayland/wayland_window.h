// A window of the device's on Wayland: its surface and the desktop window it is shown as, an xdg
// toplevel of the device's own (with the compositor's frame, where it offers xdg-decoration) or
// libdecor's (which draws the frame itself, where the compositor wants the client to: mutter).
#pragma once

#include <wayland-client.h>

#include <cstdint>
#include <string>

#include "window_system.h"

struct libdecor;
struct libdecor_frame;
struct libdecor_configuration;
struct xdg_surface;
struct xdg_toplevel;
struct zxdg_toplevel_decoration_v1;
struct zwp_idle_inhibitor_v1;

namespace desktop_device {

struct WaylandGlobals;

// Reads and dispatches what the compositor sent, waiting `ms` at most for something to come.
void DispatchWayland(wl_display* display, int ms);

class WaylandWindow {
 public:
  // A window not shown yet, of `width` x `height` logical pixels; `frames` is libdecor's context,
  // null where the compositor draws frames.
  WaylandWindow(WaylandGlobals& globals, libdecor* frames, const std::string& title, int width,
                int height, const WindowLook& look);
  ~WaylandWindow();
  WaylandWindow(const WaylandWindow&) = delete;
  WaylandWindow& operator=(const WaylandWindow&) = delete;

  wl_surface* Surface() const { return surface_; }
  xdg_surface* Shell() const;  // null while hidden
  bool Shown() const { return shown_; }

  // Shows the window as a new desktop window and waits, two seconds at most, for the compositor's
  // first configure (the picture's first commit then carries its answer). Hides it: the window
  // shown again is a new one to the compositor, which places it as it places new windows.
  void Show();
  void Hide();
  // Waits, `ms` at most, until the compositor has drawn what the surface holds (a frame
  // callback): the window is on an output then.
  void WaitUntilDrawn(int ms);

  // Full screen on `output` (null: the compositor's choice), or back; asked once, and given
  // before the window is first shown when asked before. With `answered`, waits for the
  // compositor's answer (a round trip), so that the next frame has the new size.
  void SetFullScreen(bool on, wl_output* output, bool answered);
  bool FullScreen() const { return fullScreen_; }  // as asked

  WindowLook Look() const { return look_; }
  void SetFramed(bool framed);
  void SetResizable(bool resizable);
  void SetMinimumSize(int width, int height);
  // The size the window asks for where the compositor leaves it to the window.
  void SetSize(int width, int height);
  int Width() const { return width_; }
  int Height() const { return height_; }

  // Whether the compositor changed the window's size or state, or asked for a repaint, since the
  // last call; whether it asked to close the window.
  bool TakeChanged();
  bool TakeCloseRequest();

  // Listener entry points (wayland_window.cpp).
  void ToplevelConfigure(int width, int height, bool fullScreen);
  void SurfaceConfigure(uint32_t serial);
  void FrameConfigure(libdecor_configuration* configuration);
  void CloseRequested() { closeRequested_ = true; }
  void RepaintRequested() { changed_ = true; }
  void Entered(wl_output* output, bool entered);

 private:
  void SendSizeLimits();
  void DropRole();  // the desktop window goes, the surface stays
  void CommitFrameState();
  void WaitForConfigure(int ms);

  WaylandGlobals& globals_;
  libdecor* frames_;
  std::string title_;
  wl_surface* surface_ = nullptr;
  zwp_idle_inhibitor_v1* inhibitor_ = nullptr;
  // Shown through the device's own xdg toplevel, or through libdecor's frame.
  xdg_surface* xdgSurface_ = nullptr;
  xdg_toplevel* toplevel_ = nullptr;
  zxdg_toplevel_decoration_v1* decoration_ = nullptr;
  libdecor_frame* frame_ = nullptr;
  bool shown_ = false, configured_ = false;

  WindowLook look_;
  int width_, height_;                        // the content's size now, in logical pixels
  int requestedWidth_, requestedHeight_;      // where the compositor leaves the size to us
  int minimumWidth_ = 0, minimumHeight_ = 0;  // while resizable
  int pendingWidth_ = 0, pendingHeight_ = 0;  // the toplevel's configure, until its surface's
  bool fullScreen_ = false;
  wl_output* fullScreenOutput_ = nullptr;
  bool changed_ = false, closeRequested_ = false;
};

}  // namespace desktop_device
