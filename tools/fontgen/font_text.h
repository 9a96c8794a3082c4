#pragma once
// The 8x8 font in its text-art form: one block a character, in code order
// 0x00 to 0xFF. A block is a header line, "0x41 A" (the code, then a label
// for the reader), followed by 8 rows of 8 cells, top row first, '#' set and
// '.' clear. Blank lines may stand between blocks. Column 7 must be clear:
// the font capture drops it, so a pixel there would silently vanish.
#include <array>
#include <cstddef>
#include <cstdint>
#include <istream>
#include <string>

constexpr int FONT_CHARACTERS = 256;
constexpr int FONT_GLYPH_ROWS = 8;
constexpr std::size_t FONT_BYTES = FONT_CHARACTERS * FONT_GLYPH_ROWS;

struct FontText {
  // 8 row bytes a character, top row first, bit 7 the leftmost pixel.
  std::array<std::uint8_t, FONT_BYTES> bytes{};
  // What each header says after the code (the character itself, or a name).
  std::array<std::string, FONT_CHARACTERS> labels;
};

struct FontTextError {
  int line = 0;  // 1-based; one past the last line for a file that ends early
  std::string message;
};

// Reads a whole font. Returns false at the first fault, with its line.
bool ParseFontText(std::istream& in, FontText& font, FontTextError& error);
