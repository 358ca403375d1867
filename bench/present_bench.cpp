// Presenting one sprayed frame on the SDL device, in the X server named by DISPLAY (Xvfb), at the
// screen's own size: the time from Unlock to the frame being shown, per frame.
//
// Two cases run one after the other in the same process, each with the screen to itself:
//   BM_Present/device/WxH   the program's own path: the main window and the display session as
//                           the program opens them, then Lock, 32 pixels sprayed in an 8 x 8 box,
//                           and the timed Unlock. The device converts, scales and sends the
//                           changed box; SDL's X11 window-surface update ends in XSync, so when
//                           Unlock returns the X server holds the new pixels. Frames follow each
//                           other at once: the figure the present path's target is set for.
//   BM_Present/device-paced/WxH  the same with 14 ms between frames, as the program runs: caches
//                           and both processes go cold between frames, so each frame costs more.
//   BM_Present/texture/WxH  the naive baseline, written here: SDL's default renderer with a
//                           streaming texture, in a window over the whole screen; each frame the
//                           whole 640 x 480 picture is converted into the texture, enlarged onto
//                           the window and presented, then XSync.
// With --fit the device lays the picture out as the program's --fit does (on 1366 x 768: 1024 x
// 768, blended block edges), and the names say so (BM_Present/device-fit/...).
// Each frame's time is taken by hand; the counters are the median and p99 of the frames (in µs),
// the process's CPU per frame (all threads, µs), and for the texture case its median over the
// device's median of this run.
#include <SDL.h>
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
#include "x_sync.h"

namespace {

constexpr int kWidth = 640, kHeight = 480;
constexpr int kDeviceFrames = 3000;
constexpr int kPacedFrames = 300;
constexpr int kPacedPauseMs = 14;
constexpr int kTextureFrames = 300;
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

double deviceMedian = 0;  // of this run, for the texture case's ratio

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

// The naive path: every frame, the whole picture through a streaming texture.
class TexturePath {
 public:
  bool Open(std::string& why) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return Failed(why);
    // A borderless window over the whole display: full screen with or without a window manager
    // (SDL's full-screen request alone leaves it 640 x 480 where no window manager answers).
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(0, &mode) != 0) return Failed(why);
    window_ = SDL_CreateWindow("present baseline", 0, 0, mode.w, mode.h, SDL_WINDOW_BORDERLESS);
    if (window_ == nullptr) return Failed(why);
    renderer_ = SDL_CreateRenderer(window_, -1, 0);  // SDL's own first choice
    if (renderer_ == nullptr) return Failed(why);
    if (SDL_GetRendererOutputSize(renderer_, &outputWidth_, &outputHeight_) != 0)
      return Failed(why);
    if (outputWidth_ != mode.w || outputHeight_ != mode.h) {
      SDL_SetError("the baseline draws %d x %d on a %d x %d screen", outputWidth_, outputHeight_,
                   mode.w, mode.h);
      return Failed(why);
    }
    SDL_RenderSetLogicalSize(renderer_, kWidth, kHeight);
    SDL_RenderSetIntegerScale(renderer_, SDL_TRUE);
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                 kWidth, kHeight);
    if (texture_ == nullptr) return Failed(why);
    connection_ = XConnectionOf(window_);
    SDL_RendererInfo rendererInfo;
    if (SDL_GetRendererInfo(renderer_, &rendererInfo) == 0) rendererName_ = rendererInfo.name;
    BuildPaletteTable();
    for (int i = 0; i < 256; ++i)
      argbOf_[i] = 0xFF000000u | PaletteTable[i].peRed << 16 | PaletteTable[i].peGreen << 8 |
                   PaletteTable[i].peBlue;
    return true;
  }
  void Close() {
    if (texture_ != nullptr) SDL_DestroyTexture(texture_);
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    SDL_Quit();
  }
  void Show(const std::vector<BYTE>& picture) {
    void* pixels;
    int pitch;
    if (SDL_LockTexture(texture_, nullptr, &pixels, &pitch) == 0) {
      for (int y = 0; y < kHeight; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(pixels) + y * pitch);
        const BYTE* in = &picture[static_cast<std::size_t>(y) * kWidth];
        for (int x = 0; x < kWidth; ++x) row[x] = argbOf_[in[x]];
      }
      SDL_UnlockTexture(texture_);
    }
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
    SyncWithXServer(connection_);  // shown: the X server has done it all
  }
  const std::string& RendererName() const { return rendererName_; }
  std::string OutputSize() const {
    return std::to_string(outputWidth_) + "x" + std::to_string(outputHeight_);
  }

 private:
  bool Failed(std::string& why) {
    why = SDL_GetError();
    Close();
    return false;
  }
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  void* connection_ = nullptr;
  std::string rendererName_ = "?";
  int outputWidth_ = 0, outputHeight_ = 0;
  Uint32 argbOf_[256]{};
};

void BM_PresentTexture(benchmark::State& state) {
  TexturePath path;
  std::string why;
  if (!path.Open(why)) {
    state.SkipWithError(("cannot open the baseline window: " + why).c_str());
    return;
  }
  std::vector<BYTE> picture(static_cast<std::size_t>(kWidth) * kHeight, 0);
  Sprayer sprayer;
  auto frame = [&](FrameTimes* times) {
    SDL_PumpEvents();
    sprayer.Spray(picture.data(), kWidth);
    const auto start = Clock::now();
    path.Show(picture);
    if (times != nullptr) times->Add(Clock::now() - start);
  };
  for (int i = 0; i < kWarmUpFrames; ++i) frame(nullptr);
  FrameTimes times(kTextureFrames);
  const double cpuBefore = CpuSeconds();
  for (auto _ : state) {
    frame(&times);
    state.SetIterationTime(times.LastSeconds());
  }
  const double cpu = CpuSeconds() - cpuBefore;
  path.Close();
  times.Report(state, cpu);
  if (deviceMedian > 0) state.counters["x_device"] = times.Quantile(0.5) / deviceMedian;
  state.SetLabel("renderer " + path.RendererName() + ", drawing " + path.OutputSize());
}

// The screen's size, from SDL, before any case opens a window.
bool ScreenSize(int& width, int& height) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  SDL_DisplayMode mode;
  const bool known = SDL_GetDesktopDisplayMode(0, &mode) == 0;
  width = mode.w;
  height = mode.h;
  SDL_Quit();
  return known;
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  int width = 0, height = 0;
  if (std::getenv("DISPLAY") == nullptr || !ScreenSize(width, height)) {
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
    benchmark::RegisterBenchmark(("BM_Present/texture/" + size).c_str(), BM_PresentTexture)
        ->Iterations(kTextureFrames)
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond);
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
