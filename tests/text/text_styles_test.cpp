#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/video_memory.h"
#include "text/font.h"
#include "text/text_styles.h"
#include "text/text_table.h"
#include "text/texture_buffer.h"

namespace {

using Rows = std::vector<std::vector<int>>;

struct Style {
  const char* name;
  void (*draw)();
  int width;   // block size
  int height;
};

const Style SMOOTH_2X2{"DrawTextSmooth2x2", DrawTextSmooth2x2, 2, 2};
const Style SMOOTH_3X4{"DrawTextSmooth3x4", DrawTextSmooth3x4, 3, 4};
const Style SMALL{"DrawTextSmall", DrawTextSmall, 1, 1};
const Style SMALL_DIM{"DrawTextSmallDim", DrawTextSmallDim, 1, 1};
const Style TO_TEXTURE{"DrawTextToTexture", DrawTextToTexture, 3, 4};
const Style ALL_STYLES[] = {SMOOTH_2X2, SMOOTH_3X4, SMALL, SMALL_DIM, TO_TEXTURE};

// "Hö.": three characters whose glyphs the tests set pixel by pixel (every
// glyph is empty at program start).
constexpr std::uint16_t HOE = 231;
constexpr int H = 'H';

void SetGlyphPixel(int code, int row, int column, std::uint8_t value) {
  GlyphBuffer[static_cast<std::uint16_t>(64 * code + 8 * row + column)] = value;
}

std::uint16_t ScreenOffset(int x, int y) { return static_cast<std::uint16_t>(y * 320 + x); }

void Draw(const Style& style, std::uint16_t cursor, int x, int y) {
  textCursor = cursor;
  textX = static_cast<std::int16_t>(x);
  textY = static_cast<std::int16_t>(y);
  style.draw();
}

Rows ScreenRows(int x, int y, int width, int height) {
  Rows rows(height, std::vector<int>(width));
  for (int r = 0; r < height; ++r)
    for (int c = 0; c < width; ++c) rows[r][c] = ScreenMemory[ScreenOffset(x + c, y + r)];
  return rows;
}

// Offsets of the screen whose byte differs from `before`.
std::vector<int> ChangedOffsets(const std::vector<std::uint8_t>& before, const Buffer64K& window) {
  std::vector<int> changed;
  for (int i = 0; i < 65536; ++i)
    if (window[static_cast<std::uint16_t>(i)] != before[i]) changed.push_back(i);
  return changed;
}

std::vector<std::uint8_t> Copy(const Buffer64K& window) {
  return std::vector<std::uint8_t>(window.Bytes(), window.Bytes() + Buffer64K::SIZE);
}

std::vector<int> BlockOffsets(int x, int y, int width, int height) {
  std::vector<int> offsets;
  for (int r = 0; r < height; ++r)
    for (int c = 0; c < width; ++c) offsets.push_back(ScreenOffset(x + c, y + r));
  return offsets;
}

// A background in which neighbouring pixels differ, so that a term taken
// from the wrong neighbour shows.
std::uint8_t Background(int x, int y) { return static_cast<std::uint8_t>((x * 7 + y * 13) & 63); }
void FillBackground() {
  for (int y = 0; y < 205; ++y)
    for (int x = 0; x < 320; ++x) ScreenMemory[ScreenOffset(x, y)] = Background(x, y);
}

struct BlockCase {
  const Style* style;
  std::uint8_t value;
  bool background;
  Rows expected;
};

// One set glyph pixel (row 2, column 3 of 'H') drawn at (100, 50): its block,
// softened, and nothing else on the screen changed.
TEST(TextStyles, SmoothedSinglePixelBlocks) {
  const std::vector<BlockCase> cases{
      {&SMOOTH_2X2, 32, false, {{8, 8}, {12, 12}}},
      {&SMOOTH_2X2, 31, false, {{7, 7}, {11, 11}}},
      {&SMOOTH_3X4, 32, false, {{8, 2, 0}, {2, 10, 8}, {11, 13, 12}, {8, 10, 11}}},
      {&SMOOTH_3X4, 31, false, {{7, 1, 0}, {2, 9, 8}, {10, 12, 12}, {7, 10, 10}}},
      {&SMOOTH_2X2, 32, true, {{25, 30}, {29, 34}}},
      {&SMOOTH_3X4, 32, true, {{32, 37, 43}, {39, 36, 28}, {39, 33, 27}, {22, 36, 38}}},
  };
  for (const BlockCase& c : cases) {
    SCOPED_TRACE(std::string(c.style->name) + " value " + std::to_string(c.value) +
                 (c.background ? " on the background" : " on black"));
    std::memset(ScreenMemory.Bytes(), 0, Buffer64K::SIZE);
    if (c.background) FillBackground();
    const std::vector<std::uint8_t> before = Copy(ScreenMemory);
    SetGlyphPixel(H, 2, 3, c.value);
    Draw(*c.style, HOE, 100, 50);
    const int x = 100 + 3 * c.style->width, y = 50 + 2 * c.style->height;
    EXPECT_EQ(ScreenRows(x, y, c.style->width, c.style->height), c.expected);
    for (int offset : ChangedOffsets(before, ScreenMemory)) {
      const std::vector<int> block = BlockOffsets(x, y, c.style->width, c.style->height);
      EXPECT_NE(std::find(block.begin(), block.end(), offset), block.end()) << "wrote offset " << offset;
    }
  }
}

// Blocks of one string read the blocks drawn before them, as they were
// left: an L of three pixels at glyph (0,0), (0,1) and (1,0).
TEST(TextStyles, SmoothingReadsEarlierBlocksOfTheSameString) {
  SetGlyphPixel(H, 0, 0, 32);
  SetGlyphPixel(H, 0, 1, 32);
  SetGlyphPixel(H, 1, 0, 32);
  Draw(SMOOTH_2X2, HOE, 100, 50);
  const Rows expected{{8, 8, 8, 8}, {12, 12, 14, 12}, {14, 17, 0, 0}, {15, 15, 0, 0}};
  EXPECT_EQ(ScreenRows(100, 50, 4, 4), expected);
}

TEST(TextStyles, SmoothingSumsWrapAtEightBits) {
  for (const Style* style : {&SMOOTH_2X2, &SMOOTH_3X4}) {
    SCOPED_TRACE(style->name);
    std::memset(ScreenMemory.Bytes(), 0, Buffer64K::SIZE);
    for (int x = 99; x <= 101; ++x) ScreenMemory[ScreenOffset(x, 49)] = 100;
    SetGlyphPixel(H, 0, 0, 200);
    Draw(*style, HOE, 100, 50);
    EXPECT_EQ(ScreenMemory[ScreenOffset(100, 50)], 61);  // (200 + 3 × 100) mod 256, shifted right by 2
  }
}

// At textY 0 the row above the text is the end of the 64 KB window.
TEST(TextStyles, SmoothedTextOnTheTopRowReadsTheEndOfTheWindow) {
  struct Case {
    const Style* style;
    std::vector<int> firstRow;
  };
  for (const Case& c : {Case{&SMOOTH_2X2, {38, 38}}, Case{&SMOOTH_3X4, {38, 39, 39}}}) {
    SCOPED_TRACE(c.style->name);
    std::memset(ScreenMemory.Bytes(), 0, Buffer64K::SIZE);
    std::memset(ScreenMemory.Bytes() + 64000, 40, Buffer64K::SIZE - 64000);
    SetGlyphPixel(H, 0, 0, 32);
    Draw(*c.style, HOE, 10, 0);
    EXPECT_EQ(ScreenRows(10, 0, c.style->width, 1)[0], c.firstRow);
    for (int i = 64000; i < 65536; ++i) ASSERT_EQ(ScreenMemory[static_cast<std::uint16_t>(i)], 40) << i;
  }
}

TEST(TextStyles, SmallStylesWriteTheirOwnColourWhateverTheGlyphByte) {
  struct Case {
    const Style* style;
    int colour;
  };
  for (const Case& c : {Case{&SMALL, 16}, Case{&SMALL_DIM, 8}}) {
    SCOPED_TRACE(c.style->name);
    FillBackground();
    const std::vector<std::uint8_t> before = Copy(ScreenMemory);
    SetGlyphPixel(H, 0, 0, 1);
    SetGlyphPixel(H, 0, 6, 31);
    SetGlyphPixel(H, 7, 2, 200);
    Draw(*c.style, HOE, 10, 180);
    const std::vector<int> written{ScreenOffset(10, 180), ScreenOffset(16, 180), ScreenOffset(12, 187)};
    EXPECT_EQ(ChangedOffsets(before, ScreenMemory), written);
    for (int offset : written) EXPECT_EQ(ScreenMemory[static_cast<std::uint16_t>(offset)], c.colour);
  }
}

// Offsets are linear and wrap at 65,536: nothing is clipped.
TEST(TextStyles, PixelsPastARowOrTheWindowWrap) {
  struct Case {
    int x, y, row, column;
    int offset;
  };
  const std::vector<Case> cases{
      {318, 10, 0, 3, 11 * 320 + 1},      // past the right edge: next row
      {0, 204, 0, 0, 65280},              // below the frame, inside the window
      {0, 204, 1, 0, 64},                 // past the end of the window: from offset 0
      {-9, -72, 0, 0, 65536 - 72 * 320 - 9},  // negative positions read as unsigned
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("at (" + std::to_string(c.x) + ", " + std::to_string(c.y) + ") glyph pixel (" +
                 std::to_string(c.row) + ", " + std::to_string(c.column) + ")");
    std::memset(ScreenMemory.Bytes(), 0, Buffer64K::SIZE);
    std::memset(TextureBuffer.Bytes(), 0, GLYPH_BUFFER_SIZE);
    SetGlyphPixel(H, c.row, c.column, 32);
    Draw(SMALL, HOE, c.x, c.y);
    EXPECT_EQ(ChangedOffsets(std::vector<std::uint8_t>(65536, 0), ScreenMemory), std::vector<int>{c.offset});
  }
}

// Each character of "Hö." gets its glyph's pixel (0, 0) set; the cells stand
// side by side, 8 block widths apart.
TEST(TextStyles, CharactersStandSideBySide) {
  for (const Style& style : ALL_STYLES) {
    SCOPED_TRACE(style.name);
    std::memset(ScreenMemory.Bytes(), 0, Buffer64K::SIZE);
    for (int code : {int('H'), 0x94, int('.')}) SetGlyphPixel(code, 0, 0, 32);
    Draw(style, HOE, 20, 30);
    const bool texture = style.draw == DrawTextToTexture;
    const Buffer64K& window = texture ? TextureBuffer : ScreenMemory;
    const int origin = texture ? BANNER_TEXT_ROW * TEXTURE_WIDTH : ScreenOffset(20, 30);
    for (int i = 0; i <= 3; ++i) {
      const std::uint8_t first = window[static_cast<std::uint16_t>(origin + 8 * style.width * i)];
      if (i < 3) {
        EXPECT_NE(first, 0) << "cell " << i;
      } else {
        EXPECT_EQ(first, 0) << "a fourth cell";
      }
    }
  }
}

// Whatever the style draws, the cursor ends on the next string's length
// byte, blank strings and the last one included.
TEST(TextStyles, EveryStyleMovesTheCursorOnByLengthPlusOne) {
  for (const Style& style : ALL_STYLES) {
    SCOPED_TRACE(style.name);
    std::vector<int> visited;
    textCursor = 0;
    while (textCursor < TEXT_TABLE_SIZE) {
      const std::uint16_t start = textCursor;
      Draw(style, start, 10, 10);
      EXPECT_EQ(textCursor, start + 1 + TextTable[start]);
      visited.push_back(textCursor);
    }
    EXPECT_EQ(visited.size(), 29u);
    EXPECT_EQ(visited[11], TEXT_CREDITS_END - 6);  // the first blank string starts at 119
    EXPECT_EQ(visited[12], TEXT_CREDITS_END);
    EXPECT_EQ(visited[13], TEXT_CAPTIONS);
    EXPECT_EQ(visited.back(), TEXT_TABLE_SIZE);
  }
}

TEST(TextStyles, TextureTextIgnoresTheScreenPositionAndDrawsTheGlyphByte) {
  std::memset(TextureBuffer.Bytes() + GLYPH_BUFFER_SIZE, 0x5A, Buffer64K::SIZE - GLYPH_BUFFER_SIZE);
  const std::vector<std::uint8_t> before = Copy(TextureBuffer);
  const std::vector<std::uint8_t> screen = Copy(ScreenMemory);
  SetGlyphPixel(H, 1, 2, 200);
  Draw(TO_TEXTURE, HOE, 123, 45);
  std::vector<int> expected;
  for (int y = 104; y < 108; ++y)
    for (int x = 6; x < 9; ++x) expected.push_back(y * TEXTURE_WIDTH + x);
  std::vector<int> changed = ChangedOffsets(before, TextureBuffer);
  std::erase_if(changed, [](int offset) { return offset < GLYPH_BUFFER_SIZE; });
  EXPECT_EQ(changed, expected);
  for (int offset : expected) EXPECT_EQ(TextureBuffer[static_cast<std::uint16_t>(offset)], 200);
  EXPECT_TRUE(ChangedOffsets(screen, ScreenMemory).empty());
}

// "Other bugs:" is 11 cells of 24 columns: the colon's cell spans columns
// 240 to 263, and its columns from 256 on land at the left edge one row lower.
TEST(TextStyles, LongCreditsLineSpillsIntoTheNextTextureRow) {
  constexpr std::uint16_t OTHER_BUGS = 78;
  SetGlyphPixel(':', 0, 5, 31);  // columns 255 to 257
  SetGlyphPixel(':', 7, 6, 31);  // columns 258 to 260, glyph row 7
  Draw(TO_TEXTURE, OTHER_BUGS, 0, 0);
  std::vector<std::pair<int, int>> set;  // (row, column)
  for (int i = GLYPH_BUFFER_SIZE; i < 65536; ++i)
    if (TextureBuffer[static_cast<std::uint16_t>(i)] != 0) set.emplace_back(i / 256, i % 256);
  std::vector<std::pair<int, int>> expected;
  for (int row = 100; row <= 132; ++row) {
    if (row >= 101 && row <= 104) {
      expected.emplace_back(row, 0);
      expected.emplace_back(row, 1);
    }
    if (row >= 129) {
      for (int column = 2; column <= 4; ++column) expected.emplace_back(row, column);
    }
    if (row <= 103) expected.emplace_back(row, 255);
  }
  EXPECT_EQ(set, expected);
  EXPECT_EQ(textCursor, 90);
}

TEST(TextStyles, ClearTextBandEmptiesRows95To134Only) {
  std::memset(TextureBuffer.Bytes(), 0xCD, Buffer64K::SIZE);
  ClearTextBand();
  for (int i = 0; i < 65536; ++i) {
    const bool band = i >= 95 * 256 && i < 135 * 256;
    ASSERT_EQ(TextureBuffer[static_cast<std::uint16_t>(i)], band ? 0 : 0xCD) << "row " << i / 256;
  }
}

}  // namespace
