// The spray brush's own cost on the headless device: one AppFrame (its pauses go to the virtual
// clock, so only the work is timed) and one draw of the random source.
#include <benchmark/benchmark.h>

#include <vector>

#include "app_frame.h"
#include "brush_state.h"
#include "headless/controls.h"
#include "random_source.h"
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

}  // namespace

BENCHMARK_MAIN();
