// Presenting one sprayed frame on the desktop device, in the X server named by DISPLAY (Xvfb), at
// the screen's own size: the time from Unlock to the frame being shown, per frame.
//
// Two cases run one after the other in the same process, each with the screen to itself:
//   BM_Present/device/WxH   the program's own path: the main window and the display session as
//                           the program opens them, then Lock, 32 pixels sprayed in an 8 x 8 box,
//                           and the timed Unlock. The device converts, scales and sends the
//                           changed box; the X11 room's shared-memory put ends in XSync, so when
//                           Unlock returns the X server holds the new pixels. Frames follow each
//                           other at once: the figure the present path's target is set for.
//   BM_Present/device-paced/WxH  the same with 14 ms between frames, as the program runs: caches
//                           and both processes go cold between frames, so each frame costs more.
//   BM_Present/whole/WxH    the naive baseline, written here: a window over the whole screen
//                           (no window manager's), and each frame the whole 640 x 480 picture
//                           converted and enlarged into a screen-sized X image, put whole, then
//                           XSync.
// With --fit the device lays the picture out as the program's --fit does (on 1366 x 768: 1024 x
// 768, blended block edges), and the names say so (BM_Present/device-fit/...).
// Each frame's time is taken by hand; the counters are the median and p99 of the frames (in µs),
// the process's CPU per frame (all threads, µs), and for the whole-image case its median over the
// device's median of this run.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "device_settings.h"
#include "display_session.h"
#include "main_window.h"
#include "palette_table.h"
#include "random_source.h"
#include "shell_state.h"
#include "sprayer.h"
#include "win/kernel.h"
#include "x_image_path.h"

namespace {

constexpr int kWidth = 640, kHeight = 480;
constexpr int kDeviceFrames = 3000;
constexpr int kPacedFrames = 300;
constexpr int kPacedPauseMs = 14;
constexpr int kWholeFrames = 300;
constexpr int kWarmUpFrames = 30;

using Clock = std::chrono::steady_clock;

double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

using bench::Sprayer;

// Frame times of one run, and what the counters say of them.
class FrameTimes {
 public:
  explicit FrameTimes(int frames) { micros_.reserve(static_cast<std::size_t>(frames)); }
  void Add(Clock::duration d) {
    micros_.push_back(std::chrono::duration<double, std::micro>(d).count());
  }
  double LastSeconds() const { return micros_.back() / 1e6; }
  double Quantile(double q) const {
    std::vector<double> sorted = micros_;
    std::sort(sorted.begin(), sorted.end());
    const auto at = static_cast<std::size_t>(q * static_cast<double>(sorted.size() - 1) + 0.5);
    return sorted[at];
  }
  void Report(benchmark::State& state, double cpuSeconds) const {
    state.counters["median_us"] = Quantile(0.5);
    state.counters["p99_us"] = Quantile(0.99);
    state.counters["cpu_us"] = cpuSeconds * 1e6 / static_cast<double>(micros_.size());
  }

 private:
  std::vector<double> micros_;
};

double deviceMedian = 0;  // of this run, for the whole-image case's ratio

// The program's messages, as its main loop would take them between frames.
void PumpMessages() {
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
}

// range(0): the pause between frames, in ms.
void BM_PresentDevice(benchmark::State& state) {
  const auto pause = std::chrono::milliseconds(state.range(0));
  RegisterMainWindowClass(GetModuleHandleA(nullptr));  // a second repetition finds it there
  MainWindow = CreateMainWindow(GetModuleHandleA(nullptr));
  if (MainWindow == nullptr || !OpenDisplay(MainWindow)) {
    state.SkipWithError((std::string("cannot open the display: ") + LastErrorText()).c_str());
    return;
  }
  Sprayer sprayer;
  auto frame = [&](bool timed, FrameTimes* times) {
    PumpMessages();
    std::memset(&SurfaceDesc, 0, sizeof SurfaceDesc);
    SurfaceDesc.dwSize = sizeof SurfaceDesc;
    if (Display.primarySurface->Lock(nullptr, &SurfaceDesc, 0, nullptr) != DD_OK) return false;
    sprayer.Spray(static_cast<BYTE*>(SurfaceDesc.lpSurface), SurfaceDesc.lPitch);
    const auto start = Clock::now();
    Display.primarySurface->Unlock(SurfaceDesc.lpSurface);
    if (timed) times->Add(Clock::now() - start);
    return true;
  };
  // The window's first exposures are answered (a whole redraw each) before timing starts.
  for (int i = 0; i < kWarmUpFrames; ++i) {
    frame(false, nullptr);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  FrameTimes times(kDeviceFrames);
  const double cpuBefore = CpuSeconds();
  for (auto _ : state) {
    if (!frame(true, &times)) {
      state.SkipWithError("the primary surface would not lock");
      break;
    }
    state.SetIterationTime(times.LastSeconds());
    if (pause.count() > 0) std::this_thread::sleep_for(pause);
  }
  const double cpu = CpuSeconds() - cpuBefore;
  CloseDisplay();
  DestroyWindow(MainWindow);
  PumpMessages();
  if (state.error_occurred()) return;
  times.Report(state, cpu);
  if (pause.count() == 0) deviceMedian = times.Quantile(0.5);
}

void BM_PresentWhole(benchmark::State& state) {
  WholeImagePath path;
  std::string why;
  if (!path.Open(why)) {
    state.SkipWithError(("cannot open the baseline window: " + why).c_str());
    return;
  }
  std::vector<BYTE> picture(static_cast<std::size_t>(kWidth) * kHeight, 0);
  Sprayer sprayer;
  auto frame = [&](FrameTimes* times) {
    sprayer.Spray(picture.data(), kWidth);
    const auto start = Clock::now();
    path.Show(picture);
    if (times != nullptr) times->Add(Clock::now() - start);
  };
  for (int i = 0; i < kWarmUpFrames; ++i) frame(nullptr);
  FrameTimes times(kWholeFrames);
  const double cpuBefore = CpuSeconds();
  for (auto _ : state) {
    frame(&times);
    state.SetIterationTime(times.LastSeconds());
  }
  const double cpu = CpuSeconds() - cpuBefore;
  path.Close();
  times.Report(state, cpu);
  if (deviceMedian > 0) state.counters["x_device"] = times.Quantile(0.5) / deviceMedian;
  state.SetLabel("drawing " + path.OutputSize());
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  int width = 0, height = 0;
  if (std::getenv("DISPLAY") == nullptr || !XScreenSize(width, height)) {
    std::fprintf(stderr,
                 "present_bench: needs an X server in DISPLAY (scripts/bench.sh starts "
                 "Xvfb)\n");
    return 1;
  }
  const std::string size = std::to_string(width) + "x" + std::to_string(height);
  // --fit: only the device's own path, laid out as the program's --fit lays it out.
  const bool fit = argc > 1 && std::strcmp(argv[1], "--fit") == 0;
  if (fit) platform::SetDeviceSettings({false, platform::PictureScaling::kFit, 1});
  benchmark::RegisterBenchmark(
      ((fit ? "BM_Present/device-fit/" : "BM_Present/device/") + size).c_str(), BM_PresentDevice)
      ->Arg(0)
      ->Iterations(kDeviceFrames)
      ->UseManualTime()
      ->Unit(benchmark::kMicrosecond);
  if (!fit) {
    benchmark::RegisterBenchmark(("BM_Present/device-paced/" + size).c_str(), BM_PresentDevice)
        ->Arg(kPacedPauseMs)
        ->Iterations(kPacedFrames)
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(("BM_Present/whole/" + size).c_str(), BM_PresentWhole)
        ->Iterations(kWholeFrames)
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond);
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
