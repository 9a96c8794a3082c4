// The whole work of one wobble frame and of one credits frame, as the scenes
// run them but without the retrace wait, each against the lookup-pass floor.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "assets/shared_buffers.h"
#include "assets/shared_state.h"
#include "bench/floor.h"
#include "effects/reflection_blur_zoom.h"
#include "effects/wobble.h"
#include "render3d/render3d.h"
#include "text/font.h"
#include "text/text_styles.h"
#include "text/text_table.h"
#include "text/texture_buffer.h"
#include "timeline/credits_zoom_greetings.h"
#include "timeline/lens_object_wobble.h"

namespace {

// The object near, as the scene before the wobble leaves it; it turns every
// frame and starts over every 200 frames, as long as the wobble runs.
void PlaceNearObject() {
  FirstPart.tx = 0;
  FirstPart.ty = -20;
  FirstPart.tz = -1000;
  FirstPart.angleX = 0;
  FirstPart.angleY = 0;
  FirstPart.angleZ = 0;
  currentTexture = ObjectTexture;
  fullBandMode = FULL_BAND_ON;
}

// The object's part of every 3D frame, after the frame's first step.
void DrawTheObject() {
  TransformObject();
  SortFaces();
  DrawObject();
}

void BM_WobbleFrame(benchmark::State& state) {
  BuildSineTable();
  animPhase = 1000;
  int frame = 0;
  for (auto _ : state) {
    if (frame++ % 200 == 0) PlaceNearObject();
    CopyBackground();
    DrawTheObject();
    PresentWobbled();
    TurnObject();
    animPhase = static_cast<std::uint16_t>(animPhase + 8);
    benchmark::ClobberMemory();
  }
  bench_floor::ReportLookupPasses(state);
}
BENCHMARK(BM_WobbleFrame)->ComputeStatistics("min", bench_floor::Least);

// The banner samples the text band; the object's texture is the one in use
// between frames.
void DrawBanner() {
  BuildTextQuad();
  currentTexture = TextureBuffer;
  DrawTransparentPolygon(BANNER_RECORD_OFFSET);
  currentTexture = ObjectTexture;
}

void StartLine() {
  ClearTextBand();
  DrawTextToTexture();
  bannerTop = BANNER_START_TOP;
  animPhase = 0;
}

// Every line's frames from its first to its last, the next line drawn into
// the text band after the last, and the blur in every frame.
void BM_CreditsFrame(benchmark::State& state) {
  glyphColour = 31;
  CaptureFont();
  PlaceNearObject();
  int frame = 0;
  for (auto _ : state) {
    if (frame % LINE_FRAMES == 0) {
      if (frame % (4 * LINE_FRAMES) == 0) {
        textCursor = TEXT_CREDITS;
        PlaceNearObject();
      }
      StartLine();
    }
    ++frame;
    ClearBand();
    DrawTheObject();
    DrawBanner();
    ReflectBackBuffer();
    PresentBand();
    TurnObject();
    animPhase = static_cast<std::uint16_t>(animPhase + 5);
    cornerPhase = static_cast<std::int16_t>(cornerPhase + 2);
    BlurTextBand();
    bannerTop = static_cast<std::int16_t>(bannerTop - BANNER_RISE);
    benchmark::ClobberMemory();
  }
  bench_floor::ReportLookupPasses(state);
}
BENCHMARK(BM_CreditsFrame)->ComputeStatistics("min", bench_floor::Least);

// The face sort alone, over the tables of the object as it turns in those
// frames: one turn's tables are built once, and every iteration copies the
// next one in and sorts it, so the order of the keys changes from sort to sort
// as it does in the show.
void BM_SortTurningFaces(benchmark::State& state) {
  struct Table {
    std::uint16_t offsets[FACE_TABLE_CAPACITY];
    std::uint32_t keys[FACE_TABLE_CAPACITY];
  };
  constexpr int TURN_FRAMES = 200;
  std::vector<Table> tables(TURN_FRAMES);
  PlaceNearObject();
  for (Table& table : tables) {
    TransformObject();
    std::memcpy(table.offsets, FaceTable.recordOffset + faceTableStart, faceCount * sizeof table.offsets[0]);
    std::memcpy(table.keys, FaceTable.depthKey + faceTableStart, faceCount * sizeof table.keys[0]);
    TurnObject();
  }
  std::size_t next = 0;
  for (auto _ : state) {
    const Table& table = tables[next];
    next = next + 1 == tables.size() ? 0 : next + 1;
    std::memcpy(FaceTable.recordOffset + faceTableStart, table.offsets, faceCount * sizeof table.offsets[0]);
    std::memcpy(FaceTable.depthKey + faceTableStart, table.keys, faceCount * sizeof table.keys[0]);
    SortFaces();
    benchmark::ClobberMemory();
  }
  bench_floor::ReportLookupPasses(state);
}
BENCHMARK(BM_SortTurningFaces)->ComputeStatistics("min", bench_floor::Least);

}  // namespace
