// The spray brush's own cost on the headless device: one AppFrame (its pauses go to the virtual
// clock, so only the work is timed) and one draw of the random source; and what the key
// recording adds to a frame: a frame's six key polls and its pause, straight to the device and
// through the recording.
#include <benchmark/benchmark.h>

#include <vector>

#include "app_frame.h"
#include "brush_state.h"
#include "device.h"
#include "headless/controls.h"
#include "random_source.h"
#include "record/session.h"
#include "shell_state.h"
#include "win/input.h"

namespace {

void BM_NextRandom(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(NextRandom());
}
BENCHMARK(BM_NextRandom);

// keys: none held, or Right held (the brush walks and wraps round).
void BM_AppFrame(benchmark::State& state) {
  headless::Reset();
  if (state.range(0) != 0) headless::SetKeysDown({VK_RIGHT});
  std::vector<BYTE> screen(640 * 480);
  FrameBuffer = screen.data();
  for (auto _ : state) {
    AppFrame();
    benchmark::ClobberMemory();
  }
  FrameBuffer = nullptr;
  state.SetLabel(state.range(0) != 0 ? "Right held" : "no key");
}
BENCHMARK(BM_AppFrame)->Arg(0)->Arg(1);

// recorded: 0 straight to the device, as GetAsyncKeyState and Sleep called it before the
// recording, 1 through the recording (Right held: one run grows).
void BM_FrameKeys(benchmark::State& state) {
  headless::Reset();
  headless::SetKeysDown({VK_RIGHT});
  constexpr int kKeys[] = {VK_ESCAPE, VK_RIGHT, VK_LEFT, VK_UP, VK_DOWN, 'C'};
  const bool recorded = state.range(0) != 0;
  for (auto _ : state) {
    int down = 0;
    if (recorded) {
      for (int key : kKeys) down += platform::record::AnswerKey(key) ? 1 : 0;
      platform::CurrentDevice().Pause(platform::record::PauseFor(14));
    } else {
      for (int key : kKeys) down += platform::CurrentDevice().IsKeyDown(key) ? 1 : 0;
      platform::CurrentDevice().Pause(14);
    }
    benchmark::DoNotOptimize(down);
  }
  state.SetLabel(recorded ? "recorded" : "device");
}
BENCHMARK(BM_FrameKeys)->Arg(0)->Arg(1);

}  // namespace

BENCHMARK_MAIN();
