#pragma once
// The text styles. Each draws the TextTable string under textCursor from
// GlyphBuffer, one block of destination pixels for every non-zero glyph
// byte, and leaves textCursor on the next string. Offsets wrap at 65,536 and
// nothing is clipped: a block past the end of a row goes on in the next row.
#include <cstdint>

#include "assets/shared_state.h"  // textX, textY: the top-left pixel of an on-screen text

// Empties the TextBand (TextureBuffer rows 95 to 134).
void ClearTextBand();

// Draws into TextureBuffer from row BANNER_TEXT_ROW, column 0, in 3x4 blocks
// of the glyph byte; textX and textY are not used.
void DrawTextToTexture();

// Draw into ScreenMemory in 2x2 or 3x4 blocks of the glyph byte, each block
// then softened in place from what the screen holds around it.
void DrawTextSmooth2x2();
void DrawTextSmooth3x4();

// Draw into ScreenMemory one pixel a glyph pixel, in colour 16 or 8.
void DrawTextSmall();
void DrawTextSmallDim();
