// The wobble, reflection, blur and zoom effects, each as one show frame (or
// one table build) runs it.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>

#include "assets/data_segment.h"
#include "assets/shared_buffers.h"
#include "assets/shared_state.h"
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
}

}  // namespace

BENCHMARK_CAPTURE(Repeat, BuildSineTable, BuildSineTable);
BENCHMARK(PresentAWobbledFrame);
BENCHMARK_CAPTURE(Repeat, ReflectBackBuffer, ReflectBackBuffer);
BENCHMARK_CAPTURE(Repeat, BlurTextBand, BlurTextBand);
BENCHMARK(ZoomAFrame)->Arg(0)->Arg(79);
