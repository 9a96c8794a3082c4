#pragma once
// The magnifying lens: drawn straight onto the screen through the lens map,
// and moved by a bounce kept in single precision.
#include <cstdint>

#include "effects/lens_tables.h"

// Added, modulo 256, to every picture colour seen through the lens; the
// timeline makes palette entries 64 to 95 brightened copies of 0 to 31.
constexpr std::uint8_t LENS_COLOUR_OFFSET = 0x40;

// Screen position of the lens origin: the box covers columns lensX + 1 to
// lensX + lensWidth and rows lensY + 1 to lensY + lensHeight. The picture
// origin of the map's offsets is textX, textY.
extern std::int16_t lensX;
extern std::int16_t lensY;

// The bounce. A returning flag of 0 adds the speed to the position, any
// other value subtracts it.
extern float lensPosX;
extern float lensPosY;
extern float lensVelX;
extern float lensVelY;
extern float lensAccX;
extern float lensAccY;
extern std::uint16_t lensReturningX;
extern std::uint16_t lensReturningY;
// Bounds of the motion; lensMaxY is the floor the lens bounces on.
extern std::int16_t lensMinX;
extern std::int16_t lensMaxX;
extern std::int16_t lensMaxY;
// MoveLens's output: the position rounded to whole pixels.
extern std::int16_t lensScreenX;
extern std::int16_t lensScreenY;

// Paints the lensWidth x lensHeight box into ScreenMemory from PictureBuffer:
// the plain picture outside the lens circle, the magnified picture raised by
// LENS_COLOUR_OFFSET inside. Nothing is clipped; every offset wraps.
void DrawLens();

// One step of the bounce, into lensScreenX and lensScreenY.
void MoveLens();
