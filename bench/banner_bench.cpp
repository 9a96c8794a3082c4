#include <benchmark/benchmark.h>

#include <cstdint>

#include "assets/shared_state.h"
#include "render3d/render3d.h"
#include "text/font.h"
#include "text/text_styles.h"
#include "text/text_table.h"
#include "text/texture_buffer.h"

namespace {

// Frame k of a credits line.
void PlaceBanner(int k) {
  animPhase = static_cast<std::uint16_t>(5 * k);
  cornerPhase = static_cast<std::int16_t>(2 * k);
  bannerTop = static_cast<std::int16_t>(155 - 8 * k);
}

void BM_BuildTextQuad(benchmark::State& state) {
  int k = 0;
  for (auto _ : state) {
    PlaceBanner(k);
    k = (k + 1) % 32;
    BuildTextQuad();
    benchmark::DoNotOptimize(PolygonBuffer.Word(BANNER_RECORD_OFFSET + 2));
  }
}
BENCHMARK(BM_BuildTextQuad);

// The banner over the first credits line, built and filled, at a frame where
// it lies wholly on the screen.
void BM_BannerOnScreen(benchmark::State& state) {
  glyphColour = 31;
  CaptureFont();
  textCursor = TEXT_CREDITS;
  ClearTextBand();
  DrawTextToTexture();
  currentTexture = TextureBuffer;
  PlaceBanner(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    BuildTextQuad();
    DrawTransparentPolygon(BANNER_RECORD_OFFSET);
    benchmark::DoNotOptimize(BackBuffer[32000]);
  }
}
BENCHMARK(BM_BannerOnScreen)->Arg(10)->Arg(16);

}  // namespace
