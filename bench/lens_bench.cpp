/*
 * Times the table builds, the map build and a drawn and moved frame of the lens effect. The frame
 * benchmark sets up the tables and the window size, then the map, before its loop, because
 * DrawLens reads the finished map.
 */
#include <benchmark/benchmark.h>

#include "assets/shared_state.h"
#include "bench/floor.h"
#include "effects/effect_map_buffer.h"
#include "effects/lens.h"
#include "effects/lens_tables.h"
#include "platform/video_memory.h"

namespace {

void BM_BuildDistanceTable(benchmark::State& state) {
  for (auto _ : state) {
    BuildDistanceTable();
    benchmark::DoNotOptimize(DistanceTable[0]);
  }
}
BENCHMARK(BM_BuildDistanceTable);

void BM_BuildAngleTable(benchmark::State& state) {
  for (auto _ : state) {
    BuildAngleTable();
    benchmark::DoNotOptimize(AngleTable[0]);
  }
}
BENCHMARK(BM_BuildAngleTable)->ComputeStatistics("min", bench_floor::Least);

// DrawLens walks lensWidth by lensHeight pixels, so this window costs 148 * 148 = 21,904 pixels a
// frame.
void UseTimelineWindow() {
  BuildAngleTable();
  BuildDistanceTable();
  lensWidth = 148;
  lensHeight = 148;
}

void BM_BuildLensMap(benchmark::State& state) {
  UseTimelineWindow();
  for (auto _ : state) {
    BuildLensMap();
    benchmark::DoNotOptimize(LensMap.Word(LENS_MAP_END));
  }
}
BENCHMARK(BM_BuildLensMap);

// One lens frame without its retrace wait. The bounce starts over every 800
// frames, as often as the scene runs it, so the lens stays where the scene
// takes it.
void BM_LensFrame(benchmark::State& state) {
  UseTimelineWindow();
  BuildLensMap();
  // MoveLens changes these globals, so they are saved on entry for the restarts; the accelerations
  // are left out because it only reads them.
  const float startPosX = lensPosX, startPosY = lensPosY, startVelX = lensVelX, startVelY = lensVelY;
  const std::int16_t startX = lensScreenX, startY = lensScreenY;
  int frame = 0;
  for (auto _ : state) {
    if (frame++ % 800 == 0) {
      lensPosX = startPosX;
      lensPosY = startPosY;
      lensVelX = startVelX;
      lensVelY = startVelY;
      // With both flags at 0, MoveLens adds the velocities to the position instead of subtracting
      // them.
      lensReturningX = lensReturningY = 0;
      lensScreenX = startX;
      lensScreenY = startY;
    }
    // DrawLens places its box by lensX and lensY but reads the magnified picture from textX and
    // textY, so both pairs follow the last move.
    lensX = textX = lensScreenX;
    lensY = textY = lensScreenY;
    DrawLens();
    MoveLens();
    benchmark::DoNotOptimize(ScreenMemory[0]);
  }
  bench_floor::ReportLookupPasses(state);
}
BENCHMARK(BM_LensFrame)->ComputeStatistics("min", bench_floor::Least);

}  // namespace
