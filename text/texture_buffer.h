#pragma once
// The text writer's parts of TextureBuffer: the glyphs and the text band.
#include <cstdint>

#include "assets/shared_buffers.h"

// GlyphBuffer: 256 glyphs of 8x8 bytes from offset 0.
constexpr std::uint16_t GLYPH_BUFFER_SIZE = 16384;

// TextBand: rows 95 to 134, emptied before each credits line.
constexpr std::uint16_t TEXT_BAND_FIRST_ROW = 95;
constexpr std::uint16_t TEXT_BAND_ROWS = 40;
constexpr std::uint16_t TEXT_BAND_OFFSET = TEXT_BAND_FIRST_ROW * TEXTURE_WIDTH;  // 24,320
constexpr std::uint16_t TEXT_BAND_SIZE = TEXT_BAND_ROWS * TEXTURE_WIDTH;         // 10,240
