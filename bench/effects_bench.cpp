// The wobble, reflection, blur and zoom effects, each as one show frame (or
// one table build) runs it.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>

#include "assets/data_segment.h"
#include "assets/shared_buffers.h"
#include "assets/shared_state.h"
#include "bench/floor.h"
#include "effects/reflection_blur_zoom.h"
#include "effects/wobble.h"

namespace {

// Routines whose work does not depend on what the buffers hold.
void Repeat(benchmark::State& state, void (*routine)()) {
  for (auto _ : state) {
    routine();
    benchmark::ClobberMemory();
  }
}

void PresentAWobbledFrame(benchmark::State& state) {
  BuildSineTable();
  std::memcpy(BackBuffer.Bytes(), PictureBuffer.Bytes(), PICTURE_SIZE);
  animPhase = 1000;
  for (auto _ : state) {
    PresentWobbled();
    animPhase = static_cast<std::uint16_t>(animPhase + 8);
    benchmark::ClobberMemory();
  }
  bench_floor::ReportLookupPasses(state);
}

// Against a copy of the 49 rows it writes.
void ReflectAFrame(benchmark::State& state) {
  constexpr std::size_t REFLECTED_BYTES = 49 * 320;
  for (auto _ : state) {
    ReflectBackBuffer();
    benchmark::ClobberMemory();
  }
  bench_floor::ReportCopies(state, REFLECTED_BYTES);
}

// The blur of one credits frame, against the lookup-pass floor.
void BlurAFrame(benchmark::State& state) {
  for (auto _ : state) {
    BlurTextBand();
    benchmark::ClobberMemory();
  }
  bench_floor::ReportLookupPasses(state);
}

// The first zoom frame and the tightest one before the rectangle turns over.
void ZoomAFrame(benchmark::State& state) {
  const auto k = static_cast<std::int16_t>(state.range(0));
  std::memset(PictureBuffer.Bytes() + PICTURE_SIZE, 0, Buffer64K::SIZE - 1 - PICTURE_SIZE);
  for (auto _ : state) {
    zoomLeft = static_cast<std::int16_t>(2 * k);
    zoomTop = k;
    zoomRight = static_cast<std::int16_t>(319 - 2 * k);
    zoomBottom = static_cast<std::int16_t>(199 - k);
    ZoomPicture();
    benchmark::ClobberMemory();
  }
  bench_floor::ReportLookupPasses(state);
}

}  // namespace

BENCHMARK_CAPTURE(Repeat, BuildSineTable, BuildSineTable);
BENCHMARK(PresentAWobbledFrame)->ComputeStatistics("min", bench_floor::Least);
BENCHMARK(ReflectAFrame)->ComputeStatistics("min", bench_floor::Least);
BENCHMARK(BlurAFrame)->ComputeStatistics("min", bench_floor::Least);
BENCHMARK(ZoomAFrame)->Arg(0)->Arg(79)->ComputeStatistics("min", bench_floor::Least);
