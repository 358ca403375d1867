// The whole program, measured from outside as a person sees it: the real spray in the X server
// named by DISPLAY, watched through the screen itself (XGetImage of the few pixels around the
// brush, every quarter millisecond) and driven with XTEST key presses, as a keyboard would.
//
//   spray_measure SPRAY MINIMAL RUNS [--xserver PID] [--keys N] [--exits N] [--wm] [--start-only]
//
// Each of RUNS runs starts spray and measures:
//   first_frame_ms   exec to the first paint on the screen
//   start_gap_ms     the largest time between two frames shown in the first 1.5 s after it
//   period_ms        the median time between frames shown, in the 1.5 s after that (its p99 too)
//   cpu_percent      spray's CPU (all threads) over 3 s of spraying with no key down, unwatched
//   xserver_percent  the X server's CPU over the same seconds (with --xserver)
//   vmhwm_mb         spray's peak resident memory
//   key_*_ms         N presses of Right and Down together at random moments (--keys, default
//                    10): from the press to the first frame on the screen whose paint lies right
//                    of or below the brush's box: median, p90 and largest of the run; and
//                    key_all_*_ms, the same over the presses of all runs together
// and in the same run starts MINIMAL (a minimal native X11 program, bench/minimal_x11.cpp) full
// screen and as a window over the display, once each:
//   minimal_first_frame_ms, minimal_window_first_frame_ms, and first_frame_ratio,
//   first_frame_ratio_window (spray's first frame over each)
// Then, for each way out, N short runs (--exits, default 8): spray is started, left 0.3 s after
// its first frame, and ended by Escape, SIGTERM, Alt+F4 or (with --wm, a window manager on the
// display) the window manager's close; the time from the press or signal to the process gone,
// and whether a window of spray's was left on the screen or the screen's size changed.
//
// With --start-only, only the first frames (spray's and MINIMAL's), a second or so a run: to set
// two builds' starts side by side over many runs.
//
// Output: one line per figure, "name min median max" over the runs (exits: over the short runs).
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <dirent.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "process_figures.h"

namespace {

using bench::CpuSeconds;
using bench::Quantile;
using bench::StatusField;

constexpr const char* kTitle = "You can't See This!";
constexpr int kPollUs = 250;

double NowMs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

void SleepUs(long us) {
  std::this_thread::sleep_for(std::chrono::microseconds(us));
}

// A rectangle of the screen, in screen pixels.
struct Box {
  int x0, y0, x1, y1;  // ends exclusive
  bool Empty() const { return x0 >= x1 || y0 >= y1; }
};

class ScreenWatch {
 public:
  bool Open() {
    display_ = XOpenDisplay(nullptr);
    if (display_ == nullptr) return false;
    root_ = DefaultRootWindow(display_);
    width_ = DisplayWidth(display_, DefaultScreen(display_));
    height_ = DisplayHeight(display_, DefaultScreen(display_));
    factor_ = std::max(1, std::min(width_ / 640, height_ / 480));
    originX_ = (width_ - 640 * factor_) / 2;
    originY_ = (height_ - 480 * factor_) / 2;
    int event, error, major, minor;
    return XTestQueryExtension(display_, &event, &error, &major, &minor);
  }
  ::Display* Display() const { return display_; }
  int Width() const { return width_; }
  int Height() const { return height_; }

  // The screen box of picture pixels [x0, x1) x [y0, y1).
  Box OfPicture(int x0, int y0, int x1, int y1) const {
    return {originX_ + x0 * factor_, originY_ + y0 * factor_, originX_ + x1 * factor_,
            originY_ + y1 * factor_};
  }
  Box Clip(Box b) const {
    return {std::max(b.x0, 0), std::max(b.y0, 0), std::min(b.x1, width_), std::min(b.y1, height_)};
  }

  // The pixels of a box as they are now, row by row.
  std::vector<unsigned> Grab(const Box& b) {
    std::vector<unsigned> pixels;
    XImage* image = XGetImage(display_, root_, b.x0, b.y0, static_cast<unsigned>(b.x1 - b.x0),
                              static_cast<unsigned>(b.y1 - b.y0), AllPlanes, ZPixmap);
    if (image == nullptr) return pixels;
    pixels.reserve(static_cast<std::size_t>(image->width) * image->height);
    for (int y = 0; y < image->height; ++y)
      for (int x = 0; x < image->width; ++x)
        pixels.push_back(static_cast<unsigned>(XGetPixel(image, x, y)) & 0xFFFFFFu);
    XDestroyImage(image);
    return pixels;
  }

  void Key(KeySym key, bool down) {
    XTestFakeKeyEvent(display_, XKeysymToKeycode(display_, key), down ? True : False, CurrentTime);
  }
  void Flush() { XFlush(display_); }

  // Spray's window (found by its title, under a window manager's frame too); 0 when none.
  Window FindTitled(Window from = 0) {
    if (from == 0) {
      XSync(display_, False);
      from = root_;
    }
    char* name = nullptr;
    if (from != root_ && XFetchName(display_, from, &name) != 0 && name != nullptr) {
      const bool match = std::strcmp(name, kTitle) == 0;
      XFree(name);
      if (match) return from;
    }
    Window rootReturn, parent, *children = nullptr;
    unsigned count = 0;
    if (XQueryTree(display_, from, &rootReturn, &parent, &children, &count) == 0) return 0;
    Window found = 0;
    for (unsigned i = 0; i < count && found == 0; ++i) found = FindTitled(children[i]);
    if (children != nullptr) XFree(children);
    return found;
  }

  // What a window manager sends when its close button is used (WM_DELETE_WINDOW).
  bool SendClose(Window window) {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = window;
    e.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    const bool sent = XSendEvent(display_, window, False, NoEventMask, &e) != 0;
    XFlush(display_);
    return sent;
  }

  bool SameSize() {
    XWindowAttributes a;
    XGetWindowAttributes(display_, root_, &a);
    return a.width == width_ && a.height == height_;
  }

 private:
  ::Display* display_ = nullptr;
  Window root_ = 0;
  int width_ = 0, height_ = 0, factor_ = 1, originX_ = 0, originY_ = 0;
};

pid_t Start(const char* program, const char* argument = nullptr) {
  const pid_t pid = fork();
  if (pid == 0) {
    execl(program, program, argument, static_cast<char*>(nullptr));
    _exit(127);
  }
  return pid;
}

// Ends the process if it still runs, and reaps it.
void End(pid_t pid) {
  if (waitpid(pid, nullptr, WNOHANG) == pid) return;
  kill(pid, SIGTERM);
  for (int i = 0; i < 2000; ++i) {
    if (waitpid(pid, nullptr, WNOHANG) == pid) return;
    SleepUs(1000);
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
}

bool AllBlack(const std::vector<unsigned>& pixels) {
  return std::all_of(pixels.begin(), pixels.end(), [](unsigned p) { return p == 0; });
}

// Polls the box until something in it is not black; the time then, or a negative one after
// `limitMs` or when the process is gone.
double WaitForPaint(ScreenWatch& screen, const Box& box, pid_t pid, double limitMs) {
  const double until = NowMs() + limitMs;
  while (NowMs() < until) {
    std::vector<unsigned> pixels = screen.Grab(box);
    const double at = NowMs();
    if (!pixels.empty() && !AllBlack(pixels)) return at;
    if (waitpid(pid, nullptr, WNOHANG) == pid) return -1;
    SleepUs(kPollUs);
  }
  return -1;
}

// The times at which the box changed, polled for `forMs`.
std::vector<double> Changes(ScreenWatch& screen, const Box& box, double forMs) {
  std::vector<double> times;
  std::vector<unsigned> last = screen.Grab(box);
  const double until = NowMs() + forMs;
  while (NowMs() < until) {
    SleepUs(kPollUs);
    std::vector<unsigned> now = screen.Grab(box);
    const double at = NowMs();
    if (now != last) times.push_back(at);
    last = std::move(now);
  }
  return times;
}

// The box around every pixel of `area` that changes within `forMs`.
Box ChangedBox(ScreenWatch& screen, const Box& area, double forMs) {
  Box changed{area.x1, area.y1, area.x0, area.y0};
  const int width = area.x1 - area.x0;
  std::vector<unsigned> last = screen.Grab(area);
  const double until = NowMs() + forMs;
  while (NowMs() < until) {
    SleepUs(kPollUs);
    std::vector<unsigned> now = screen.Grab(area);
    if (now.size() != last.size()) continue;
    for (std::size_t i = 0; i < now.size(); ++i)
      if (now[i] != last[i]) {
        const int x = area.x0 + static_cast<int>(i) % width,
                  y = area.y0 + static_cast<int>(i) / width;
        changed = {std::min(changed.x0, x), std::min(changed.y0, y), std::max(changed.x1, x + 1),
                   std::max(changed.y1, y + 1)};
      }
    last = std::move(now);
  }
  return changed;
}

struct Figures {
  std::map<std::string, std::vector<double>> values;
  void Add(const std::string& name, double value) { values[name].push_back(value); }
  void Print() const {
    for (const auto& [name, v] : values)
      std::printf("%s %.2f %.2f %.2f\n", name.c_str(), *std::min_element(v.begin(), v.end()),
                  Quantile(v, 0.5), *std::max_element(v.begin(), v.end()));
  }
};

// Key to picture: presses of Right and Down at random moments; the brush's box moves one pixel
// right and down in the next frame, and the first frame whose paint lands right of or below the
// old box is the picture showing the press. (With both keys a frame shows the move unless none of
// its 32 dots falls in the new column or row, about 1 in 5,000.)
std::vector<double> KeyToPicture(ScreenWatch& screen, int presses, std::mt19937& random) {
  std::vector<double> latencies;
  Box brush = screen.OfPicture(316, 236, 324, 244);  // the box around the centre at start
  // A wait of up to seven frames, so that the press falls anywhere in a frame: the steps before it
  // take a fixed time from the last frame seen, and a wait of up to one frame drew the presses
  // towards one part of it (a median 1.5 ms too high).
  std::uniform_int_distribution<int> phase(0, 100000);
  for (int i = 0; i < presses; ++i) {
    SleepUs(40000);  // the last press has settled
    const int margin = (brush.x1 - brush.x0) / 2;
    const Box area =
        screen.Clip({brush.x0 - margin, brush.y0 - margin, brush.x1 + margin, brush.y1 + margin});
    brush = ChangedBox(screen, area, 80);  // five or six frames sprayed into the box
    if (brush.Empty()) return {};
    SleepUs(phase(random));
    const std::vector<unsigned> before = screen.Grab(area);
    screen.Key(XK_Right, true);
    screen.Key(XK_Down, true);
    screen.Flush();
    const double pressed = NowMs();
    double seen = -1;
    const int width = area.x1 - area.x0;
    while (seen < 0 && NowMs() - pressed < 500) {
      SleepUs(kPollUs);
      const std::vector<unsigned> now = screen.Grab(area);
      const double at = NowMs();
      for (std::size_t p = 0; p < now.size() && p < before.size() && seen < 0; ++p) {
        const int x = area.x0 + static_cast<int>(p) % width,
                  y = area.y0 + static_cast<int>(p) / width;
        if (now[p] != before[p] && (x >= brush.x1 || y >= brush.y1)) seen = at;
      }
    }
    screen.Key(XK_Down, false);
    screen.Key(XK_Right, false);
    screen.Flush();
    if (seen < 0) return {};
    latencies.push_back(seen - pressed);
    // The box moved by a pixel or two; the next look finds it.
    const int step = (brush.x1 - brush.x0) / 4;
    brush = {brush.x0, brush.y0, brush.x1 + step, brush.y1 + step};
  }
  return latencies;
}

bool MeasureRun(ScreenWatch& screen, const char* spray, const char* minimal, pid_t xserver,
                int keys, std::mt19937& random, Figures& f, std::vector<double>& allLatencies) {
  const Box centre = screen.OfPicture(316, 236, 324, 244);
  double minimalMs[2];
  for (int i = 0; i < 2; ++i) {
    const double started = NowMs();
    const pid_t pid = Start(minimal, i == 0 ? nullptr : "window");
    const double first = WaitForPaint(screen, centre, pid, 5000);
    End(pid);
    if (first < 0) {
      std::fprintf(stderr, "spray_measure: the minimal X11 program showed nothing\n");
      return false;
    }
    minimalMs[i] = first - started;
    SleepUs(200000);
  }

  const double started = NowMs();
  const pid_t pid = Start(spray);
  const double first = WaitForPaint(screen, centre, pid, 5000);
  if (first < 0) {
    std::fprintf(stderr, "spray_measure: spray showed nothing\n");
    End(pid);
    return false;
  }
  f.Add("first_frame_ms", first - started);
  f.Add("minimal_first_frame_ms", minimalMs[0]);
  f.Add("minimal_window_first_frame_ms", minimalMs[1]);
  f.Add("first_frame_ratio", (first - started) / minimalMs[0]);
  f.Add("first_frame_ratio_window", (first - started) / minimalMs[1]);
  if (keys < 0) {  // --start-only
    End(pid);
    SleepUs(200000);
    return true;
  }

  std::vector<double> changes = Changes(screen, centre, 3000 - (NowMs() - first));
  changes.insert(changes.begin(), first);
  double largestGap = 0;
  std::vector<double> periods;
  for (std::size_t i = 1; i < changes.size(); ++i) {
    const double gap = changes[i] - changes[i - 1];
    if (changes[i] <= first + 1500)
      largestGap = std::max(largestGap, gap);
    else if (changes[i - 1] > first + 1500)
      periods.push_back(gap);
  }
  f.Add("start_gap_ms", largestGap);
  f.Add("period_ms", Quantile(periods, 0.5));
  f.Add("period_p99_ms", Quantile(periods, 0.99));

  const double from = NowMs();
  const double cpuFrom = CpuSeconds(pid), xFrom = xserver > 0 ? CpuSeconds(xserver) : -1;
  SleepUs(3000000);
  const double wall = (NowMs() - from) / 1e3;
  f.Add("cpu_percent", 100 * (CpuSeconds(pid) - cpuFrom) / wall);
  if (xserver > 0) f.Add("xserver_percent", 100 * (CpuSeconds(xserver) - xFrom) / wall);
  f.Add("vmhwm_mb", StatusField(pid, "VmHWM") / 1024);

  if (keys > 0) {
    const std::vector<double> latencies = KeyToPicture(screen, keys, random);
    if (latencies.empty()) {
      std::fprintf(stderr, "spray_measure: a key press never showed on the screen\n");
      End(pid);
      return false;
    }
    f.Add("key_median_ms", Quantile(latencies, 0.5));
    f.Add("key_p90_ms", Quantile(latencies, 0.9));
    f.Add("key_max_ms", *std::max_element(latencies.begin(), latencies.end()));
    allLatencies.insert(allLatencies.end(), latencies.begin(), latencies.end());
  }
  End(pid);
  return true;
}

// One way out: spray started, its first frame, 0.3 s, then the way; the time to the process gone.
bool MeasureExit(ScreenWatch& screen, const char* spray, const std::string& way, Figures& f) {
  const pid_t pid = Start(spray);
  if (WaitForPaint(screen, screen.OfPicture(316, 236, 324, 244), pid, 5000) < 0) {
    End(pid);
    return false;
  }
  SleepUs(300000);
  const Window window = screen.FindTitled();
  const double at = NowMs();
  if (way == "escape") {
    screen.Key(XK_Escape, true);
    screen.Flush();
  } else if (way == "alt_f4") {
    screen.Key(XK_Alt_L, true);
    screen.Key(XK_F4, true);
    screen.Flush();
  } else if (way == "sigterm") {
    kill(pid, SIGTERM);
  } else if (way == "wm_close") {
    if (window == 0 || !screen.SendClose(window)) {
      End(pid);
      return false;
    }
  }
  int status = -1;
  bool gone = false;
  for (int i = 0; i < 20000 && !gone; ++i) {
    gone = waitpid(pid, &status, WNOHANG) == pid;
    if (!gone) SleepUs(100);
  }
  const double goneAt = NowMs();
  screen.Key(XK_F4, false);
  screen.Key(XK_Alt_L, false);
  screen.Key(XK_Escape, false);
  screen.Flush();
  if (!gone) {
    std::fprintf(stderr, "spray_measure: %s did not end spray within 2 s\n", way.c_str());
    End(pid);
    return false;
  }
  f.Add("exit_" + way + "_ms", goneAt - at);
  const bool clean = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  SleepUs(50000);  // the window manager's frame goes after the window
  f.Add("exit_left_behind", (screen.FindTitled() != 0 || !screen.SameSize() || !clean) ? 1 : 0);
  SleepUs(200000);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr,
                 "usage: spray_measure SPRAY MINIMAL RUNS [--xserver PID] [--keys N] [--exits N] "
                 "[--wm] [--start-only]\n");
    return 2;
  }
  const char* spray = argv[1];
  const char* minimal = argv[2];
  const int runs = std::max(1, std::atoi(argv[3]));
  pid_t xserver = 0;
  int keys = 10, exits = 8;
  bool wm = false;
  for (int i = 4; i < argc; ++i) {
    const std::string option = argv[i];
    if (option == "--xserver" && i + 1 < argc) xserver = static_cast<pid_t>(std::atoi(argv[++i]));
    if (option == "--keys" && i + 1 < argc) keys = std::atoi(argv[++i]);
    if (option == "--exits" && i + 1 < argc) exits = std::atoi(argv[++i]);
    if (option == "--wm") wm = true;
    if (option == "--start-only") keys = -1, exits = 0;
  }
  ScreenWatch screen;
  if (!screen.Open()) {
    std::fprintf(stderr, "spray_measure: needs an X server with XTEST in DISPLAY\n");
    return 1;
  }
  std::mt19937 random(12345);
  Figures figures;
  std::vector<double> latencies;
  for (int i = 0; i < runs; ++i)
    if (!MeasureRun(screen, spray, minimal, xserver, keys, random, figures, latencies)) return 1;
  if (!latencies.empty()) {
    figures.Add("key_all_median_ms", Quantile(latencies, 0.5));
    figures.Add("key_all_p90_ms", Quantile(latencies, 0.9));
    figures.Add("key_all_max_ms", *std::max_element(latencies.begin(), latencies.end()));
  }
  std::vector<std::string> ways = {"escape", "sigterm", "alt_f4"};
  if (wm) ways.push_back("wm_close");
  for (int i = 0; i < exits; ++i)
    for (const std::string& way : ways)
      if (!MeasureExit(screen, spray, way, figures)) {
        std::fprintf(stderr, "spray_measure: %s: spray showed nothing\n", way.c_str());
        return 1;
      }
  figures.Print();
  return 0;
}
