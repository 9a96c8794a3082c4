#pragma once
// The texture buffer: 64 KB seen as rows of TEXTURE_WIDTH bytes. Rows 0 to 63
// hold the glyphs, rows 95 to 134 the text band with the credits line; the
// banner quad samples it as a texture.
#include <cstdint>

#include "platform/buffer64k.h"

constexpr std::uint16_t TEXTURE_WIDTH = 256;

// GlyphBuffer: 256 glyphs of 8x8 bytes from offset 0.
constexpr std::uint16_t GLYPH_BUFFER_SIZE = 16384;

// TextBand: rows 95 to 134, emptied before each credits line.
constexpr std::uint16_t TEXT_BAND_FIRST_ROW = 95;
constexpr std::uint16_t TEXT_BAND_ROWS = 40;
constexpr std::uint16_t TEXT_BAND_OFFSET = TEXT_BAND_FIRST_ROW * TEXTURE_WIDTH;  // 24,320
constexpr std::uint16_t TEXT_BAND_SIZE = TEXT_BAND_ROWS * TEXTURE_WIDTH;         // 10,240

// The credits line's top row within the band.
constexpr std::uint16_t BANNER_TEXT_ROW = 100;

// All zero at program start.
extern const Buffer64K TextureBuffer;
