#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>

#include "platform/headless.h"
#include "platform/interrupts.h"
#include "platform/machine_testing.h"
#include "platform/video_bios.h"
#include "platform/video_bios_testing.h"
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

// Fonts of the tests' own, handed out by the font query in place of the
// platform font, which never sets bit 0 of a row.
std::array<std::uint8_t, 2048> fixtureFont{};

void UseFixtureFont(std::uint8_t (*byte)(int index)) {
  for (int i = 0; i < 2048; ++i) fixtureFont[i] = byte(i);
  VideoBiosUseFont8x8(fixtureFont.data());
}

std::uint8_t AllSet(int) { return 0xFF; }

// Every row of its own, bit 0 set in about half of them; character c and
// c + 128 differ, so a glyph taken from the wrong half of the font shows.
std::uint8_t Scrambled(int index) { return static_cast<std::uint8_t>((index * 2654435761U) >> 24); }

// The platform font leaves bit 0 clear in every row (its glyphs are drawn
// for a seven-pixel cell), so the full block shows the widest row there is.
TEST(CaptureFont, FullBlockGivesSevenColouredPixelsAndAnEmptyLastColumn) {
  ASSERT_EQ(FontRow(FULL_BLOCK, 0) & 0xFE, 0xFE) << "the font's full block should fill its rows";
  CaptureFont();
  const std::array<std::uint8_t, 8> expected{32, 32, 32, 32, 32, 32, 32, 0};
  for (int row = 0; row < 8; ++row) EXPECT_EQ(GlyphRow(FULL_BLOCK, row), expected) << "row " << row;

  // Rows of 0xFF, bit 0 included: column 7 still stays empty.
  UseFixtureFont(AllSet);
  CaptureFont();
  for (int code : {0, int(FULL_BLOCK), 255}) {
    for (int row = 0; row < 8; ++row) EXPECT_EQ(GlyphRow(code, row), expected) << "code " << code << " row " << row;
  }
}

// Every glyph byte of every character follows its own font bit: pixel k of
// row r of code c is bit 7 - k of font byte 8·c + r; column 7 stays empty.
// On the platform font and on one that sets bit 0.
TEST(CaptureFont, EveryGlyphPixelFollowsItsFontBit) {
  glyphColour = 31;
  for (const bool fixture : {false, true}) {
    SCOPED_TRACE(fixture ? "scrambled font" : "platform font");
    if (fixture) UseFixtureFont(Scrambled);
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
}

TEST(CaptureFont, CaptionLettersOutsideAsciiAreDrawn) {
  CaptureFont();
  for (int code : {0x84, 0x94, 0xEA}) {
    int set = 0;
    for (int i = 0; i < 64; ++i) set += GlyphBuffer[static_cast<std::uint16_t>(64 * code + i)] != 0;
    EXPECT_GT(set, 0) << "code " << code << " has an empty glyph";
  }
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
