#include "text/font.h"

#include "platform/interrupts.h"
#include "platform/video_bios.h"

std::uint8_t glyphColour = 32;
const Buffer64K& GlyphBuffer = TextureBuffer;

namespace {

constexpr std::uint16_t FONT_BYTES = 2048;  // 256 characters of 8 rows
constexpr std::uint16_t GLYPH_COLUMNS = 8;
// The font's rightmost column (bit 0) is never drawn: it keeps the
// characters of a text apart.
constexpr std::uint16_t DRAWN_COLUMNS = 7;

}  // namespace

void CaptureFont() {
  MaskInterrupts();
  const std::uint8_t* font = VideoBiosGetFont8x8();
  std::uint16_t glyphByte = 0;
  for (std::uint16_t fontByte = 0; fontByte < FONT_BYTES; ++fontByte) {
    const std::uint8_t row = font[fontByte];
    for (std::uint16_t column = 0; column < GLYPH_COLUMNS; ++column) {
      const bool set = column < DRAWN_COLUMNS && ((row >> (7 - column)) & 1) != 0;
      GlyphBuffer[glyphByte++] = set ? glyphColour : 0;
    }
  }
  UnmaskInterrupts();
}
