#pragma once
// The band: the rows of BackBuffer that the object covers. Only these rows
// are cleared before a frame and, joined with the last frame's band, copied
// to the screen after it. Bottoms are exclusive; all values are signed words.
#include <cstdint>

extern std::int16_t bandTop;
extern std::int16_t bandBottom;
extern std::int16_t bandHeight;
extern std::int16_t lastBandTop;
extern std::int16_t lastBandBottom;
extern std::int16_t presentTop;
extern std::int16_t presentBottom;
extern std::int16_t presentHeight;
// 1: the band is rows 0 to 198 in every frame; any other value: it follows
// the object.
extern std::int16_t fullBandMode;
constexpr std::int16_t FULL_BAND_ON = 1;

// TransformObject restarts the band at these rows.
constexpr std::int16_t EMPTY_BAND_TOP = 200;
constexpr std::int16_t EMPTY_BAND_BOTTOM = 0;
constexpr std::int16_t FULL_BAND_TOP = 0;
constexpr std::int16_t FULL_BAND_BOTTOM = 199;
// DrawObject clamps the band into these rows, so row 199 never belongs to it.
constexpr std::int16_t BAND_MIN_ROW = 0;
constexpr std::int16_t BAND_MAX_ROW = 199;

// Zeros the band's rows of BackBuffer.
void ClearBand();
// The picture's 200 rows into BackBuffer.
void CopyBackground();
// The present band's rows of BackBuffer to the screen.
void PresentBand();
