// The whole show on the headless host, from the credit line to the exit:
// every frame drawn, no retrace waited for in real time.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "bench/floor.h"
#include "platform/headless.h"
#include "timeline/intro.h"

namespace {

// Runs in the build folder, where BUGTHEME.MOD lies. Later iterations start
// from the state the one before left (the program's variables are not reset),
// which changes what is drawn a little but not how much.
void BM_WholeShowHeadless(benchmark::State& state) {
  std::filesystem::current_path(INTRO_BUILD_DIR);
  for (auto _ : state) {
    const HeadlessRunResult result = RunHeadless({}, RunIntro);
    benchmark::DoNotOptimize(result.retraces);
    state.counters["retraces"] = result.retraces;
  }
}
BENCHMARK(BM_WholeShowHeadless)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", bench_floor::Least);

}  // namespace
