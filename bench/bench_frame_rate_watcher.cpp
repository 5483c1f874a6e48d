// The frame-rate watcher's per-frame update, idle and while it measures a level start. Goal: under 0.2 µs a
// frame either way (it runs every frame of the game).
#include <benchmark/benchmark.h>

#include <limits>

#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/testing/Guards.h"
#include "game/localization/FrameRateWatcher.h"

namespace {

void RunUpdates(benchmark::State& state, bool measuring) {
    const easel::testing::ScopedLogEcho quiet;
    easel::Time::Reset();
    easel::Time::BeginFrame(1.0 / 45.0);
    Varnek::FrameRateWatcher watcher(720, 1080, 2340, [] { return 1; });
    // A measurement that never ends within the run, so every frame adds to it.
    if (measuring) watcher.PrepareSetResolution(std::numeric_limits<std::int32_t>::max());
    for (auto _ : state) {
        watcher.Update();
        benchmark::DoNotOptimize(watcher);
    }
    state.SetLabel("goal: < 0.2 us a frame");
    easel::Time::Reset();
}

void BM_WatcherUpdateIdle(benchmark::State& state) {
    RunUpdates(state, false);
}
BENCHMARK(BM_WatcherUpdateIdle)->Unit(benchmark::kNanosecond);

void BM_WatcherUpdateMeasuring(benchmark::State& state) {
    RunUpdates(state, true);
}
BENCHMARK(BM_WatcherUpdateMeasuring)->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
