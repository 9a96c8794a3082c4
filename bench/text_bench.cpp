// The text styles on the longest string each of them draws in the show, and
// the font capture and band clear around them.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "platform/video_memory.h"
#include "text/font.h"
#include "text/text_styles.h"
#include "text/text_table.h"
#include "text/texture_buffer.h"

namespace {

void DrawLongest(benchmark::State& state, void (*style)(), std::uint16_t string, std::int16_t x, std::int16_t y) {
  CaptureFont();
  for (auto _ : state) {
    textCursor = string;
    textX = x;
    textY = y;
    style();
    benchmark::ClobberMemory();
  }
}

void CaptureTheFont(benchmark::State& state) {
  for (auto _ : state) {
    CaptureFont();
    benchmark::ClobberMemory();
  }
}

void ClearTheBand(benchmark::State& state) {
  for (auto _ : state) {
    ClearTextBand();
    benchmark::ClobberMemory();
  }
}

constexpr std::uint16_t THIS_INTRO_IS = TEXT_CAPTIONS;  // 16 characters
constexpr std::uint16_t WINDOWS_95 = 164;                // 12 characters, as long as any 3x4 caption
constexpr std::uint16_t OTHER_BUGS = 78;                 // 11 characters, the longest credits line

}  // namespace

BENCHMARK_CAPTURE(DrawLongest, Smooth2x2, DrawTextSmooth2x2, THIS_INTRO_IS, 10, 20);
BENCHMARK_CAPTURE(DrawLongest, Smooth3x4, DrawTextSmooth3x4, WINDOWS_95, 20, 120);
BENCHMARK_CAPTURE(DrawLongest, Small, DrawTextSmall, TEXT_REVEAL_CAPTION, 10, 10);
BENCHMARK_CAPTURE(DrawLongest, SmallDim, DrawTextSmallDim, TEXT_FLY_BY_CAPTION, 10, 180);
BENCHMARK_CAPTURE(DrawLongest, ToTexture, DrawTextToTexture, OTHER_BUGS, 0, 0);
BENCHMARK(CaptureTheFont);
BENCHMARK(ClearTheBand);
