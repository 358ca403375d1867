// The compositor's outputs followed (wayland_outputs.h).
//
// What it is for: laying the picture out in the device pixels of the output the window is on,
// whatever happens to that output while the program runs. Every wl_output is bound on the
// presenter's own queue with its xdg_output (the logical size, from which a fractional scale is
// told), and kept up to date as the compositor changes it; outputs come and go with the registry.
// Which output the window is on comes from the window surface's enter and leave events, which its
// listener (wayland_window.cpp) hands on here.
//
// What it deliberately does not do: move the window or ask for anything on an output (the
// compositor keeps a full-screen window on its output and moves it when that output goes), or
// wait for the compositor (its events are read with the presenter's).
#include "wayland_outputs.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "xdg-output-unstable-v1-client-protocol.h"

namespace desktop_device {
namespace {

struct Output {
  uint32_t name = 0;  // the registry's
  wl_output* output = nullptr;
  zxdg_output_v1* xdg = nullptr;
  int modeWidth = 0, modeHeight = 0;  // as the output's hardware has them, before turning
  bool turned = false;                // a quarter or three-quarter turn: width and height swap
  int scale = 1;
  int logicalX = 0, logicalY = 0;  // where it is in the compositor's layout
  int logicalWidth = 0, logicalHeight = 0;
  bool entered = false;  // the followed surface is on it
};

struct Outputs {
  wl_event_queue* queue = nullptr;
  wl_registry* registry = nullptr;
  zxdg_output_manager_v1* manager = nullptr;
  std::vector<std::unique_ptr<Output>> list;  // each one's address is its listeners' data
  // Outputs the compositor removed, kept until the end: events to the window's surface name every
  // binding of an output it leaves, these too.
  std::vector<std::unique_ptr<Output>> removed;

  wl_surface* followed = nullptr;
};

// Never destroyed: the window system is ended (EndWaylandOutputs) by the device's own state,
// also when exit() destroys that after this.
Outputs& State() {
  static auto* outputs = new Outputs;
  return *outputs;
}

void OnGeometry(void* data, wl_output*, int32_t, int32_t, int32_t, int32_t, int32_t, const char*,
                const char*, int32_t transform) {
  // WL_OUTPUT_TRANSFORM_90, _270 and their flipped forms are the odd values.
  static_cast<Output*>(data)->turned = (transform & 1) != 0;
}
void OnMode(void* data, wl_output*, uint32_t flags, int32_t width, int32_t height, int32_t) {
  if ((flags & WL_OUTPUT_MODE_CURRENT) == 0) return;
  auto* o = static_cast<Output*>(data);
  o->modeWidth = width;
  o->modeHeight = height;
}
void OnDone(void*, wl_output*) {}
void OnScale(void* data, wl_output*, int32_t factor) {
  static_cast<Output*>(data)->scale = std::max(1, factor);
}
void OnName(void*, wl_output*, const char*) {}
void OnDescription(void*, wl_output*, const char*) {}
const wl_output_listener kOutputListener = {OnGeometry, OnMode, OnDone,
                                            OnScale,    OnName, OnDescription};

void OnLogicalPosition(void* data, zxdg_output_v1*, int32_t x, int32_t y) {
  auto* o = static_cast<Output*>(data);
  o->logicalX = x;
  o->logicalY = y;
}
void OnLogicalSize(void* data, zxdg_output_v1*, int32_t width, int32_t height) {
  auto* o = static_cast<Output*>(data);
  o->logicalWidth = width;
  o->logicalHeight = height;
}
void OnXdgDone(void*, zxdg_output_v1*) {}
void OnXdgName(void*, zxdg_output_v1*, const char*) {}
void OnXdgDescription(void*, zxdg_output_v1*, const char*) {}
const zxdg_output_v1_listener kXdgOutputListener = {OnLogicalPosition, OnLogicalSize, OnXdgDone,
                                                    OnXdgName, OnXdgDescription};

void AddXdgOutput(Output& o) {
  auto& s = State();
  if (s.manager == nullptr || o.xdg != nullptr) return;
  o.xdg = zxdg_output_manager_v1_get_xdg_output(s.manager, o.output);
  zxdg_output_v1_add_listener(o.xdg, &kXdgOutputListener, &o);
}

void DropOutput(Output& o) {
  if (o.xdg != nullptr) zxdg_output_v1_destroy(o.xdg);
  if (wl_output_get_version(o.output) >= WL_OUTPUT_RELEASE_SINCE_VERSION)
    wl_output_release(o.output);
  else
    wl_output_destroy(o.output);
  o.xdg = nullptr;
  o.output = nullptr;
}

template <typename T>
T* Bind(wl_registry* registry, uint32_t name, const wl_interface* interface, uint32_t offered,
        uint32_t wanted) {
  return static_cast<T*>(wl_registry_bind(registry, name, interface, std::min(offered, wanted)));
}

void OnGlobal(void*, wl_registry* registry, uint32_t name, const char* interface,
              uint32_t version) {
  auto& s = State();
  const auto is = [interface](const wl_interface& i) {
    return std::strcmp(interface, i.name) == 0;
  };
  if (is(wl_output_interface) && version >= 2) {  // version 2 has the scale
    auto o = std::make_unique<Output>();
    o->name = name;
    o->output = Bind<wl_output>(registry, name, &wl_output_interface, version, 3);
    wl_output_add_listener(o->output, &kOutputListener, o.get());
    AddXdgOutput(*o);
    s.list.push_back(std::move(o));
  } else if (is(zxdg_output_manager_v1_interface) && s.manager == nullptr) {
    s.manager =
        Bind<zxdg_output_manager_v1>(registry, name, &zxdg_output_manager_v1_interface, version, 3);
    for (auto& o : s.list) AddXdgOutput(*o);
  }
}

void OnGlobalRemove(void*, wl_registry*, uint32_t name) {
  auto& list = State().list;
  const auto gone =
      std::find_if(list.begin(), list.end(), [name](const auto& o) { return o->name == name; });
  if (gone == list.end()) return;
  Output& o = **gone;
  if (o.xdg != nullptr) zxdg_output_v1_destroy(o.xdg);
  o.xdg = nullptr;
  State().removed.push_back(std::move(*gone));
  list.erase(gone);
}
const wl_registry_listener kRegistryListener = {OnGlobal, OnGlobalRemove};

Output* Find(wl_output* output) {
  for (auto& o : State().list)
    if (o->output == output) return o.get();
  return nullptr;
}

picture::OutputPixels PixelsOf(const Output& o) {
  picture::OutputPixels pixels;
  pixels.pixelWidth = o.turned ? o.modeHeight : o.modeWidth;
  pixels.pixelHeight = o.turned ? o.modeWidth : o.modeHeight;
  pixels.logicalWidth = o.logicalWidth;
  pixels.logicalHeight = o.logicalHeight;
  pixels.scale = o.scale;
  return pixels;
}

// Device pixels per logical pixel across, in 1/1000ths.
long long Density(const Output& o) {
  const picture::OutputPixels p = PixelsOf(o);
  const int logical = p.logicalWidth > 0 ? p.logicalWidth : p.pixelWidth / std::max(1, p.scale);
  return logical > 0 ? 1000LL * p.pixelWidth / logical : 0;
}

}  // namespace

void WatchWaylandOutputs(wl_display* display, wl_event_queue* queue) {
  auto& s = State();
  if (s.registry != nullptr) return;
  auto* wrapper = static_cast<wl_display*>(wl_proxy_create_wrapper(display));
  if (wrapper == nullptr) return;
  wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(wrapper), queue);
  s.queue = queue;
  s.registry = wl_display_get_registry(wrapper);
  wl_proxy_wrapper_destroy(wrapper);
  wl_registry_add_listener(s.registry, &kRegistryListener, nullptr);
  // The globals, then what each output says of itself: known before the first frame.
  wl_display_roundtrip_queue(display, queue);
  wl_display_roundtrip_queue(display, queue);
}

void FollowWaylandSurface(wl_surface* surface) {
  auto& s = State();
  if (surface == s.followed) return;
  s.followed = surface;
  for (auto& o : s.list) o->entered = false;
}

void WaylandSurfaceEntered(wl_surface* surface, wl_output* output, bool entered) {
  if (surface == nullptr || surface != State().followed || output == nullptr) return;
  if (Output* o = Find(output)) o->entered = entered;
}

namespace {

// The output's place and size in the compositor's layout, in logical pixels.
Area LogicalArea(const Output& o) {
  const picture::OutputPixels p = PixelsOf(o);
  const int scale = std::max(1, p.scale);
  return Area{o.logicalX, o.logicalY, p.logicalWidth > 0 ? p.logicalWidth : p.pixelWidth / scale,
              p.logicalHeight > 0 ? p.logicalHeight : p.pixelHeight / scale};
}

}  // namespace

bool WaylandSmallestOutput(Area& area) {
  bool found = false;
  for (const auto& o : State().list) {
    const Area a = LogicalArea(*o);
    if (a.w <= 0 || a.h <= 0 || (found && long{a.w} * a.h >= long{area.w} * area.h)) continue;
    area = a;
    found = true;
  }
  return found;
}

namespace {

// The output the followed surface is on, as WaylandSurfaceOutput says; null when none is known.
const Output* SurfaceOutput(int windowWidth, int windowHeight) {
  const auto& list = State().list;
  const Output* chosen = nullptr;
  for (const auto& o : list)
    if (o->entered && o->modeWidth > 0 && (chosen == nullptr || Density(*o) > Density(*chosen)))
      chosen = o.get();
  if (chosen == nullptr && list.size() == 1 && list.front()->modeWidth > 0)
    chosen = list.front().get();
  for (const auto& o : list)
    if (chosen == nullptr && o->modeWidth > 0 && o->logicalWidth == windowWidth &&
        o->logicalHeight == windowHeight)
      chosen = o.get();
  return chosen;
}

}  // namespace

bool WaylandSurfaceOutput(int windowWidth, int windowHeight, picture::OutputPixels& output) {
  const Output* chosen = SurfaceOutput(windowWidth, windowHeight);
  if (chosen == nullptr) return false;
  output = PixelsOf(*chosen);
  return true;
}

bool WaylandSurfaceOutputArea(int windowWidth, int windowHeight, Area& area) {
  const Output* chosen = SurfaceOutput(windowWidth, windowHeight);
  if (chosen == nullptr) return false;
  area = LogicalArea(*chosen);
  return area.w > 0 && area.h > 0;
}

void EndWaylandOutputs() {
  auto& s = State();
  for (auto& o : s.list) DropOutput(*o);
  for (auto& o : s.removed) DropOutput(*o);
  s.list.clear();
  s.removed.clear();
  if (s.manager != nullptr) zxdg_output_manager_v1_destroy(s.manager);
  if (s.registry != nullptr) wl_registry_destroy(s.registry);
  s = Outputs{};
}

}  // namespace desktop_device
