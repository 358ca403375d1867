// The monitors as --monitor=N counts them, for --help (monitor_list.h).
//
// What it is for: --monitor=N numbers the monitors as the desktop lists them, which the user
// cannot see elsewhere: on Wayland the compositor's outputs in the order it announces them (the
// Nth is the one full screen is asked on), on X11 the RandR monitors in the server's order (as
// x11_monitors.cpp takes them). The display is the one the device would open: Wayland when
// WAYLAND_DISPLAY is set (unless SDL_VIDEODRIVER says x11), else X11.
//
// The same question tells how many monitors there are, so that a --monitor=N beyond them is
// refused before the toy starts.
//
// What it deliberately does not do: start the window system or make a window. The question is asked
// in a child process, so that a display that accepts the connection and then never answers (a
// stopped compositor, a server far away) costs at most two seconds, after which the usage says so.
#include "monitor_list.h"

#include "child_answer.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>
#include <wayland-client.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace platform {
namespace {

constexpr int kAnswerMs = 2000;

bool Set(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

// One monitor's line: its number for --monitor=N, its name, its size and what else is known
// (`more`, starting with a comma).
std::string Line(int number, const std::string& name, int w, int h, const std::string& more) {
  return "  --monitor=" + std::to_string(number) + "  " + (name.empty() ? "(no name)" : name) +
         "  " + std::to_string(w) + " x " + std::to_string(h) + more + "\n";
}

std::string Place(int x, int y) {
  return " at " + std::to_string(x) + ", " + std::to_string(y);
}

// --- Wayland: every wl_output, with its name (version 4), current mode and scale. Its place is
// left out: wlroots announces every output at 0, 0 (the place is another protocol's).

struct Output {
  wl_output* proxy = nullptr;
  std::string name, model;
  int width = 0, height = 0, scale = 1;
};

void OnGeometry(void* data, wl_output*, int32_t, int32_t, int32_t, int32_t, int32_t, const char*,
                const char* model, int32_t) {
  auto* o = static_cast<Output*>(data);
  o->model = model != nullptr ? model : "";
}
void OnMode(void* data, wl_output*, uint32_t flags, int32_t width, int32_t height, int32_t) {
  auto* o = static_cast<Output*>(data);
  if ((flags & WL_OUTPUT_MODE_CURRENT) == 0) return;
  o->width = width;
  o->height = height;
}
void OnDone(void*, wl_output*) {}
void OnScale(void* data, wl_output*, int32_t factor) {
  static_cast<Output*>(data)->scale = factor;
}
void OnName(void* data, wl_output*, const char* name) {
  static_cast<Output*>(data)->name = name != nullptr ? name : "";
}
void OnDescription(void*, wl_output*, const char*) {}
const wl_output_listener kOutputListener = {OnGeometry, OnMode, OnDone,
                                            OnScale,    OnName, OnDescription};

void OnGlobal(void* data, wl_registry* registry, uint32_t name, const char* interface,
              uint32_t version) {
  if (std::strcmp(interface, "wl_output") != 0) return;
  auto* outputs = static_cast<std::vector<Output>*>(data);
  outputs->emplace_back();
  const uint32_t bound = version < 4 ? version : 4;
  outputs->back().proxy =
      static_cast<wl_output*>(wl_registry_bind(registry, name, &wl_output_interface, bound));
}
void OnGlobalRemove(void*, wl_registry*, uint32_t) {}
const wl_registry_listener kRegistryListener = {OnGlobal, OnGlobalRemove};

std::string WaylandMonitors(bool& reached, int& count) {
  wl_display* display = wl_display_connect(nullptr);
  reached = display != nullptr;
  if (display == nullptr) return "";
  std::vector<Output> outputs;
  outputs.reserve(64);  // the listeners hold pointers into it
  wl_registry* registry = wl_display_get_registry(display);
  wl_registry_add_listener(registry, &kRegistryListener, &outputs);
  std::string text;
  if (wl_display_roundtrip(display) >= 0) {
    for (Output& o : outputs) wl_output_add_listener(o.proxy, &kOutputListener, &o);
    if (wl_display_roundtrip(display) >= 0) {
      const char* socket = std::getenv("WAYLAND_DISPLAY");
      text = "Monitors on the Wayland compositor \"" + std::string(socket ? socket : "") +
             "\" (--monitor=N):\n";
      for (std::size_t i = 0; i < outputs.size(); ++i) {
        const Output& o = outputs[i];
        const std::string scale = o.scale != 1 ? ", scale " + std::to_string(o.scale) : "";
        text += Line(static_cast<int>(i) + 1, o.name.empty() ? o.model : o.name, o.width, o.height,
                     scale);
      }
      if (outputs.empty()) text += "  (none)\n";
      count = static_cast<int>(outputs.size());
    }
  }
  for (Output& o : outputs) wl_output_destroy(o.proxy);
  wl_registry_destroy(registry);
  wl_display_disconnect(display);
  return text;
}

// --- X11: the RandR 1.5 monitors, the primary one marked.

std::string X11Monitors(bool& reached, int& listed) {
  Display* display = XOpenDisplay(nullptr);
  reached = display != nullptr;
  if (display == nullptr) return "";
  std::string text =
      "Monitors on the X display \"" + std::string(DisplayString(display)) + "\" (--monitor=N):\n";
  int eventBase = 0, errorBase = 0, major = 0, minor = 0, count = 0;
  XRRMonitorInfo* found = nullptr;
  if (XRRQueryExtension(display, &eventBase, &errorBase) &&
      XRRQueryVersion(display, &major, &minor) && (major > 1 || (major == 1 && minor >= 5)))
    found = XRRGetMonitors(display, DefaultRootWindow(display), True, &count);
  int number = 0;
  for (int i = 0; i < count; ++i) {
    if (found[i].width <= 0 || found[i].height <= 0) continue;  // as the device counts them
    char* name = found[i].name != None ? XGetAtomName(display, found[i].name) : nullptr;
    text += Line(++number, name != nullptr ? name : "", found[i].width, found[i].height,
                 Place(found[i].x, found[i].y) + (found[i].primary ? ", primary" : ""));
    if (name != nullptr) XFree(name);
  }
  if (found != nullptr) XRRFreeMonitors(found);
  if (number == 0) text += "  (none: the server has no RandR 1.5 monitors)\n";
  listed = number;
  XCloseDisplay(display);
  return text;
}

// The list, asked of the display the device would open, and the number of monitors in it (-1
// where none could be listed).
std::string AskTheDisplay(int& count) {
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  const bool x11Only = driver != nullptr && std::strcmp(driver, "x11") == 0;
  bool reached = false;
  if (Set("WAYLAND_DISPLAY") && !x11Only) {
    std::string text = WaylandMonitors(reached, count);
    if (reached) return text.empty() ? "Monitors: the Wayland compositor did not answer\n" : text;
  }
  if (Set("DISPLAY")) {
    std::string text = X11Monitors(reached, count);
    if (reached) return text;
  }
  return "Monitors: none listed: no display could be opened\n";
}

// What --help prints and --monitor=N is checked against, asked in a child process (above).
struct Listing {
  std::string text;
  int count = -1;
};

Listing ListAndCount() {
  if (!Set("WAYLAND_DISPLAY") && !Set("DISPLAY"))
    return {
        "Monitors: none listed: no display is named (neither WAYLAND_DISPLAY nor DISPLAY is "
        "set)\n"};
  Listing listing;
  const ChildAnswer answer = AskInAChild(
      [] {
        int count = -1;
        const std::string list = AskTheDisplay(count);
        return std::to_string(count) + "\n" + list;  // the count's line first
      },
      kAnswerMs);
  if (!answer.started) return {AskTheDisplay(listing.count), listing.count};
  const std::string& text = answer.text;
  const bool answered = answer.answered;
  const std::size_t countEnd = text.find('\n');
  if (!answered || countEnd == std::string::npos)
    return {"Monitors: none listed: the display did not answer within " +
            std::to_string(kAnswerMs / 1000) + " s\n"};
  listing.count = std::atoi(text.substr(0, countEnd).c_str());
  listing.text = text.substr(countEnd + 1);
  return listing;
}

}  // namespace

std::string MonitorList() {
  return ListAndCount().text;
}

int MonitorCount() {
  return ListAndCount().count;
}

}  // namespace platform
