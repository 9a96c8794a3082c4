#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>

#include "platform/headless.h"
#include "platform/interrupts.h"
#include "platform/machine_testing.h"
#include "platform/video_bios.h"
#include "text/font.h"
#include "text/texture_buffer.h"

namespace {

constexpr std::uint8_t FULL_BLOCK = 0xDB;

std::uint8_t FontRow(int code, int row) { return VideoBiosGetFont8x8()[8 * code + row]; }

std::array<std::uint8_t, 8> GlyphRow(int code, int row) {
  std::array<std::uint8_t, 8> bytes{};
  for (int k = 0; k < 8; ++k) bytes[k] = GlyphBuffer[static_cast<std::uint16_t>(64 * code + 8 * row + k)];
  return bytes;
}

// The platform font leaves bit 0 clear in every row (its glyphs are drawn
// for a seven-pixel cell), so the full block shows the widest row there is.
TEST(CaptureFont, FullBlockGivesSevenColouredPixelsAndAnEmptyLastColumn) {
  ASSERT_EQ(FontRow(FULL_BLOCK, 0) & 0xFE, 0xFE) << "the font's full block should fill its rows";
  CaptureFont();
  const std::array<std::uint8_t, 8> expected{32, 32, 32, 32, 32, 32, 32, 0};
  for (int row = 0; row < 8; ++row) EXPECT_EQ(GlyphRow(FULL_BLOCK, row), expected) << "row " << row;
}

// Every glyph byte of every character follows its own font bit: pixel k of
// row r of code c is bit 7 - k of font byte 8·c + r; column 7 stays empty.
TEST(CaptureFont, EveryGlyphPixelFollowsItsFontBit) {
  glyphColour = 31;
  CaptureFont();
  for (int code = 0; code < 256; ++code) {
    for (int row = 0; row < 8; ++row) {
      const std::uint8_t font = FontRow(code, row);
      const std::array<std::uint8_t, 8> glyph = GlyphRow(code, row);
      for (int k = 0; k < 7; ++k) {
        EXPECT_EQ(glyph[k], (font & (0x80 >> k)) ? 31 : 0) << "code " << code << " row " << row << " column " << k;
      }
      EXPECT_EQ(glyph[7], 0) << "code " << code << " row " << row << " (font byte " << int(font) << ")";
    }
  }
}

TEST(CaptureFont, CaptionLettersOutsideAsciiAreDrawn) {
  CaptureFont();
  for (int code : {0x84, 0x94, 0xEA}) {
    int set = 0;
    for (int i = 0; i < 64; ++i) set += GlyphBuffer[static_cast<std::uint16_t>(64 * code + i)] != 0;
    EXPECT_GT(set, 0) << "code " << code << " has an empty glyph";
  }
}

TEST(CaptureFont, LaterColourChangeLeavesGlyphsAlone) {
  glyphColour = 31;
  CaptureFont();
  std::array<std::uint8_t, GLYPH_BUFFER_SIZE> captured{};
  std::memcpy(captured.data(), TextureBuffer.Bytes(), captured.size());
  glyphColour = 7;
  EXPECT_EQ(std::memcmp(captured.data(), TextureBuffer.Bytes(), captured.size()), 0);
}

// The lens scene leaves its angle table in the texture; a capture rewrites
// the glyph rows whole and nothing after them.
TEST(CaptureFont, RewritesTheGlyphRowsOnly) {
  std::memset(TextureBuffer.Bytes(), 0xAB, Buffer64K::SIZE);
  CaptureFont();
  for (std::uint32_t i = 0; i < Buffer64K::SIZE; ++i) {
    const std::uint8_t byte = TextureBuffer[static_cast<std::uint16_t>(i)];
    if (i < GLYPH_BUFFER_SIZE) {
      ASSERT_TRUE(byte == 0 || byte == 32) << "glyph byte " << i << " is " << int(byte);
    } else {
      ASSERT_EQ(byte, 0xAB) << "texture byte " << i;
    }
  }
}

TEST(CaptureFont, MasksInterruptsAndLeavesThemEnabled) {
  MaskInterrupts();
  const std::uint32_t masks = InterruptMaskCount();
  CaptureFont();
  EXPECT_TRUE(InterruptsEnabled());
  EXPECT_EQ(InterruptMaskCount(), masks + 1);
}

}  // namespace
