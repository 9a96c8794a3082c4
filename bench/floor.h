#pragma once
// What this machine can do with one 64,000-byte frame, measured in the same
// process as the routines: a plain copy and a table-lookup pass
// (dst[i] = table[src[i]]). A heavy routine reports its time as a ratio to
// one of them, so that a busy or throttled machine moves both figures alike
// and a change in the routine still shows.
//
// Each program that includes this header gets the two floor benchmarks too,
// and every benchmark registered through it gets a "min" statistic besides
// Google Benchmark's mean, median and deviation: run with
// --benchmark_repetitions=N and read the min rows.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace bench_floor {

constexpr std::size_t FRAME_BYTES = 64000;

struct FloorBuffers {
  alignas(64) std::uint8_t source[FRAME_BYTES];
  alignas(64) std::uint8_t target[FRAME_BYTES];
  alignas(64) std::uint8_t table[256];
};

inline FloorBuffers& Buffers() {
  static FloorBuffers buffers = [] {
    FloorBuffers b{};
    for (std::size_t i = 0; i < FRAME_BYTES; ++i) b.source[i] = static_cast<std::uint8_t>(i * 37 + (i >> 8));
    for (int i = 0; i < 256; ++i) b.table[i] = static_cast<std::uint8_t>(255 - i);
    return b;
  }();
  return buffers;
}

// Kept out of line, so that the floor benchmarks and the ratios time the
// same machine code.
[[gnu::noinline]] inline void CopyPass() {
  FloorBuffers& b = Buffers();
  std::memcpy(b.target, b.source, FRAME_BYTES);
  benchmark::ClobberMemory();
}

[[gnu::noinline]] inline void LookupPass() {
  FloorBuffers& b = Buffers();
  std::uint8_t* target = b.target;
  const std::uint8_t* source = b.source;
  const std::uint8_t* table = b.table;
  benchmark::DoNotOptimize(target);
  for (std::size_t i = 0; i < FRAME_BYTES; ++i) target[i] = table[source[i]];
  benchmark::ClobberMemory();
}

// The least time of one pass over many timed batches, in seconds of CPU
// time (the clock Google Benchmark's rates and ratios use).
inline double LeastSeconds(void (*pass)()) {
  constexpr int BATCHES = 100;
  constexpr int PASSES = 4;
  for (int i = 0; i < 20; ++i) pass();  // warm the caches and the clock
  double least = 1e9;
  for (int batch = 0; batch < BATCHES; ++batch) {
    timespec start{}, end{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &start);
    for (int i = 0; i < PASSES; ++i) pass();
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &end);
    const double seconds = static_cast<double>(end.tv_sec - start.tv_sec) +
                           static_cast<double>(end.tv_nsec - start.tv_nsec) * 1e-9;
    least = std::min(least, seconds / PASSES);
  }
  return least;
}

// Measured again for every report, right after the benchmark's own loop, so
// that the ratio compares two figures taken under the same load.
inline double CopySeconds() { return LeastSeconds(CopyPass); }
inline double LookupSeconds() { return LeastSeconds(LookupPass); }

// A counter that Google Benchmark turns into the benchmark's time per
// iteration over `floorSeconds`: it divides the value by the time per
// iteration (IterationInvariantRate) and kInvert turns that over. The
// console shows the figure with an "s" for the inverted rate; it is a plain
// ratio.
inline benchmark::Counter Ratio(double floorSeconds) {
  return benchmark::Counter(floorSeconds, benchmark::Counter::Flags(benchmark::Counter::kIsIterationInvariantRate |
                                                                    benchmark::Counter::kInvert));
}

// Time per iteration in 64,000-byte lookup passes.
inline void ReportLookupPasses(benchmark::State& state) { state.counters["lookup_passes"] = Ratio(LookupSeconds()); }
// Time per iteration in copies of `bytes` bytes (at the 64,000-byte copy's pace).
inline void ReportCopies(benchmark::State& state, std::size_t bytes) {
  state.counters["copies_of_written"] =
      Ratio(CopySeconds() * static_cast<double>(bytes) / static_cast<double>(FRAME_BYTES));
}

inline double Least(const std::vector<double>& values) { return *std::min_element(values.begin(), values.end()); }

// Adds the "min" statistic to a registered benchmark.
inline benchmark::internal::Benchmark* WithMin(benchmark::internal::Benchmark* b) {
  return b->ComputeStatistics("min", Least);
}

inline void BM_FloorCopy64000(benchmark::State& state) {
  for (auto _ : state) CopyPass();
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * FRAME_BYTES));
}
inline void BM_FloorLookup64000(benchmark::State& state) {
  for (auto _ : state) LookupPass();
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * FRAME_BYTES));
}
inline auto* const floorCopy = WithMin(benchmark::RegisterBenchmark("BM_FloorCopy64000", BM_FloorCopy64000));
inline auto* const floorLookup = WithMin(benchmark::RegisterBenchmark("BM_FloorLookup64000", BM_FloorLookup64000));

}  // namespace bench_floor
