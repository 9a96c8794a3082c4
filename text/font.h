#pragma once
// The glyphs every text style draws from, captured from the video BIOS font.
#include <cstdint>

#include "platform/buffer64k.h"
#include "text/texture_buffer.h"

// The colour that CaptureFont gives every set glyph pixel (32 at start).
extern std::uint8_t glyphColour;

// The first GLYPH_BUFFER_SIZE bytes of TextureBuffer (the same window): glyph
// c at 64·c, its row r at 64·c + 8·r, one byte a pixel, leftmost first; each
// byte 0 (transparent) or the glyphColour of the capture. Column 7 is always 0.
extern const Buffer64K& GlyphBuffer;

// Rebuilds all of GlyphBuffer from the 8x8 BIOS font in glyphColour, with
// interrupts masked throughout; they are enabled on return.
void CaptureFont();
