#pragma once
// The band: the rows of BackBuffer that the object covers. Only these rows
// are cleared before a frame and, joined with the last frame's band, copied
// to the screen after it. Bottoms are exclusive; all values are signed words.
// Only the routines below write them.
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

// The three steps of a 3D frame's band, in the order the frame takes them.
// Keeps the band as the last band and starts a new one: rows 0 to 199 in full
// band mode, otherwise an empty one (top 200, bottom 0).
void RestartBand();
// Widens the band to take in `row`.
void WidenBand(std::int16_t row);
// Clamps the band into rows 0 to 199, so that row 199 never belongs to it,
// and sets the present band: this band joined with the last one.
void SettleBand();

// Zeros the band's rows of BackBuffer.
void ClearBand();
// The picture's 200 rows into BackBuffer.
void CopyBackground();
// The present band's rows of BackBuffer to the screen.
void PresentBand();
