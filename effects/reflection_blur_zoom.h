#pragma once
// The last scenes' effects: the mirrored reflection under the credits banner,
// the blur that spreads the credits line, the copy of the screen into the
// picture, and the zoom into that picture.
#include <cstdint>

// Added to every reflected byte on its own (no carry into the next byte), so
// the reflection shows colours 0..127 in 128..255 and the other way round.
constexpr std::uint8_t REFLECTION_COLOUR_OFFSET = 0x80;

// BackBuffer rows 149, 147, …, 53 become rows 150, 151, …, 198, each pair of
// pixels swapped and every byte moved by REFLECTION_COLOUR_OFFSET. Rows 0 to
// 149 and 199 are left alone.
void ReflectBackBuffer();

// One in-place pass over TextureBuffer rows 98 to 233, four bytes at a time in
// ascending order: each byte becomes a quarter of the 8-bit sum of its
// neighbours below, left, right and above, as they stand before its group of
// four is written. Rows 97 and 234 are read, not written.
void BlurTextBand();

// The first 64,000 bytes of ScreenMemory into PictureBuffer.
void SaveScreenToPicture();

// The zoom's source rectangle in picture columns and rows. zoomLeft and
// zoomTop are the words textX and textY under other names. ZoomPicture takes
// any values, inside-out ones included.
extern std::int16_t& zoomLeft;
extern std::int16_t& zoomTop;
extern std::int16_t zoomRight;
extern std::int16_t zoomBottom;

// Scales the rectangle onto ScreenMemory offsets 1 to 64,000 in 16.16 steps,
// from the last offset backwards. The rows land about five lower than a plain
// scaling would put them, so it reads picture bytes before the rectangle and
// past the picture's end: PictureBuffer bytes 64,000 on must be 0.
void ZoomPicture();
