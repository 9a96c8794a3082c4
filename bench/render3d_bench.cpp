#include <benchmark/benchmark.h>

#include "bench/floor.h"
#include "platform/video_memory.h"
#include "render3d/render3d.h"

namespace {

void PlaceObject(int tx, int ty, int tz, int angleX, int angleY, int angleZ) {
  FirstPart.tx = static_cast<std::int16_t>(tx);
  FirstPart.ty = static_cast<std::int16_t>(ty);
  FirstPart.tz = static_cast<std::int16_t>(tz);
  FirstPart.angleX = static_cast<std::int16_t>(angleX);
  FirstPart.angleY = static_cast<std::int16_t>(angleY);
  FirstPart.angleZ = static_cast<std::int16_t>(angleZ);
  currentTexture = ObjectTexture;
}

void BM_TransformObject(benchmark::State& state) {
  PlaceObject(100, 50, -300, 30, -40, 311);
  for (auto _ : state) {
    TransformObject();
    benchmark::DoNotOptimize(FaceTable.depthKey[0]);
  }
}
BENCHMARK(BM_TransformObject);

// One frame of the fly-by without its retrace wait: clear, transform, sort,
// fill and present.
void Frame() {
  ClearBand();
  TransformObject();
  SortFaces();
  DrawObject();
  PresentBand();
}

void BM_FlyByFirstFrame(benchmark::State& state) {
  // Wholly below the screen: every face is walked, no row is filled.
  PlaceObject(390, 310, 0, 0, 0, 0);
  for (auto _ : state) Frame();
  bench_floor::ReportLookupPasses(state);
}
BENCHMARK(BM_FlyByFirstFrame)->ComputeStatistics("min", bench_floor::Least);

void BM_FlyByFrameInView(benchmark::State& state) {
  // Early in the fly-by, the object wholly in view at the fly-by's depth.
  PlaceObject(250, 200, 0, 0, 0, 320);
  for (auto _ : state) Frame();
  bench_floor::ReportLookupPasses(state);
}
BENCHMARK(BM_FlyByFrameInView)->ComputeStatistics("min", bench_floor::Least);

void BM_FrameNearest(benchmark::State& state) {
  // The object at its largest, as it ends its approach, turned.
  PlaceObject(3, -18, -1000, 200, -500, 1111);
  for (auto _ : state) Frame();
  bench_floor::ReportLookupPasses(state);
}
BENCHMARK(BM_FrameNearest)->ComputeStatistics("min", bench_floor::Least);

void BM_FrameNearestFullBand(benchmark::State& state) {
  PlaceObject(3, -18, -1000, 200, -500, 1111);
  fullBandMode = FULL_BAND_ON;
  for (auto _ : state) Frame();
  fullBandMode = 0;
  bench_floor::ReportLookupPasses(state);
}
BENCHMARK(BM_FrameNearestFullBand)->ComputeStatistics("min", bench_floor::Least);

}  // namespace
