#pragma once
// The credits banner: a four-cornered outline that narrows with animPhase and
// whose corners wobble with cornerPhase, written as one PolygonRecord (no
// kind word) at the start of PolygonBuffer for DrawTransparentPolygon to fill
// from the TextureBuffer.
#include <cstdint>

// Phase of the four corner wobbles; never reset, so the corners move on
// without a jump from one credits line to the next.
extern std::int16_t cornerPhase;
// The banner's top row before the wobbles.
extern std::int16_t bannerTop;

// w = round(cos(animPhase / BANNER_NARROWING_DIVISOR) * BANNER_HALF_WIDTH).
constexpr float BANNER_NARROWING_DIVISOR = 200.0f;
constexpr float BANNER_HALF_WIDTH = 129.0f;
// Rows from the top corners to the bottom corners before the wobbles.
constexpr std::int16_t BANNER_HEIGHT = 80;
// Texture rows across the banner: from BANNER_TEXT_ROW (the credits line's
// top row) down to BANNER_TEXT_ROW + BANNER_TEXT_HEIGHT.
constexpr std::int16_t BANNER_TEXT_HEIGHT = 32;

// Where the banner's record starts (at its entry count) and its size: four
// corners and the closing repeat of the first.
constexpr std::uint16_t BANNER_RECORD_OFFSET = 0;
constexpr std::int16_t BANNER_ENTRY_COUNT = 5;

// One corner wobble: round(sin(cornerPhase / divisor) * amplitude).
struct CornerWobble {
  float divisor;
  float amplitude;
};
// Wobbles a, b, c and d, in that order.
constexpr int CORNER_WOBBLE_COUNT = 4;
extern const CornerWobble CornerWobbleTable[CORNER_WOBBLE_COUNT];

// Writes the banner for the current animPhase, cornerPhase and bannerTop at
// BANNER_RECORD_OFFSET of PolygonBuffer. Nothing is clipped.
void BuildTextQuad();
