#pragma once
// The first three scenes: the opening captions, the fly-by and the reveal,
// with their constants and tables.
#include <cstdint>

void OpeningCaptions();
void FlyBy();
void PictureReveal();

// The fly-by rocks the bug about z: angleZ = round(sin(animPhase / 5) * 10 + 320).
constexpr std::int16_t FLY_WOBBLE_DIVISOR = 5;
constexpr std::int16_t FLY_WOBBLE_AMPLITUDE = 10;
constexpr std::int16_t FLY_WOBBLE_CENTRE = 320;
// The fly-by caption is drawn in every frame that begins with at most this
// many frames left.
constexpr std::int32_t CAPTION_FRAMES = 70;

// The fade's targets: 32 triples of 64 - 2k, read backwards by the fade.
constexpr int FADE_TARGET_TABLE_SIZE = 96;
extern std::uint8_t FadeTargetTable[FADE_TARGET_TABLE_SIZE];
// The targets of the palette entry a fade step is working on.
extern std::uint8_t fadeTarget[3];

// The fly-by's angle for an animation phase (a signed 16-bit value).
std::int16_t FlyWobbleAngle(std::uint16_t phase);
