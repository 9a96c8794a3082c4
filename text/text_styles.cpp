#include "text/text_styles.h"

#include <array>
#include <cstddef>

#include "platform/video_memory.h"
#include "platform/word_math.h"
#include "text/font.h"
#include "text/text_table.h"
#include "text/texture_buffer.h"

namespace {

constexpr std::uint16_t SCREEN_ROW_BYTES = SCREEN_WIDTH;
constexpr std::uint16_t GLYPH_SIZE = 8;
constexpr std::uint8_t SMALL_TEXT_COLOUR = 16;
constexpr std::uint8_t DIM_TEXT_COLOUR = 8;

struct Block {
  std::uint16_t width;
  std::uint16_t height;
};

// Walks the string under textCursor: every non-zero byte g at glyph row r,
// column k of character i becomes `paint(offset, g)` for the block whose
// top-left is start + i·8·width + r·height·rowBytes + k·width. The first
// character is drawn before the length is looked at. Moves textCursor on.
template <typename Paint>
void DrawString(std::uint16_t start, std::uint16_t rowBytes, Block block, Paint paint) {
  const std::uint8_t length = TextTable[textCursor];
  std::uint16_t i = 0;
  do {
    const std::uint8_t code = TextTable[Wrap16(textCursor, 1 + i)];
    const std::uint16_t cell = Wrap16(start, i * GLYPH_SIZE * block.width);
    for (std::uint16_t r = 0; r < GLYPH_SIZE; ++r) {
      for (std::uint16_t k = 0; k < GLYPH_SIZE; ++k) {
        const std::uint8_t g = GlyphBuffer[static_cast<std::uint16_t>(code * 64 + r * GLYPH_SIZE + k)];
        if (g != 0) paint(Wrap16(cell, r * block.height * rowBytes + k * block.width), g);
      }
    }
  } while (++i < length);
  textCursor = Wrap16(textCursor, 1 + length);
}

void FillBlock(const Buffer64K& destination, std::uint16_t rowBytes, std::uint16_t at, Block block,
               std::uint8_t value) {
  for (std::uint16_t y = 0; y < block.height; ++y) {
    for (std::uint16_t x = 0; x < block.width; ++x) destination[Wrap16(at, y * rowBytes + x)] = value;
  }
}

// The terms of a smoothed pixel at q, as offsets from q on the screen.
constexpr int S = 0;
constexpr int U = -320;
constexpr int UL = -321;
constexpr int UR = -319;
constexpr int L = -1;
constexpr int D = 320;
constexpr int DL = 319;

using Stencil = std::array<int, 4>;

constexpr Stencil ABOVE{S, UL, UR, U};
constexpr Stencil LEFT_ABOVE{L, UL, UR, U};
constexpr Stencil BELOW{S, UL, DL, D};

// One stencil a block pixel, row by row, in the order they are replaced.
constexpr std::array<Stencil, 4> SMOOTH_2X2{ABOVE, ABOVE,
                                            ABOVE, ABOVE};
constexpr std::array<Stencil, 12> SMOOTH_3X4{ABOVE,      LEFT_ABOVE, LEFT_ABOVE,
                                             LEFT_ABOVE, ABOVE,      ABOVE,
                                             ABOVE,      ABOVE,      ABOVE,
                                             BELOW,      BELOW,      BELOW};

// Replaces the block's pixels one at a time by a quarter of an 8-bit sum of
// four screen bytes, each read as it stands at that moment, so the pixels
// replaced before feed the ones after.
template <std::size_t N>
void SmoothBlock(std::uint16_t at, Block block, const std::array<Stencil, N>& stencils) {
  for (std::size_t p = 0; p < N; ++p) {
    const std::uint16_t q = Wrap16(at, static_cast<int>(p / block.width * SCREEN_ROW_BYTES + p % block.width));
    std::uint8_t sum = 0;
    for (int term : stencils[p]) sum = static_cast<std::uint8_t>(sum + ScreenMemory[Wrap16(q, term)]);
    ScreenMemory[q] = static_cast<std::uint8_t>(sum >> 2);
  }
}

std::uint16_t ScreenStart() {
  return static_cast<std::uint16_t>(static_cast<std::uint16_t>(textY) * SCREEN_ROW_BYTES +
                                    static_cast<std::uint16_t>(textX));
}

template <std::size_t N>
void DrawSmoothed(Block block, const std::array<Stencil, N>& stencils) {
  DrawString(ScreenStart(), SCREEN_ROW_BYTES, block, [&](std::uint16_t at, std::uint8_t g) {
    FillBlock(ScreenMemory, SCREEN_ROW_BYTES, at, block, g);
    SmoothBlock(at, block, stencils);
  });
}

void DrawInColour(std::uint8_t colour) {
  DrawString(ScreenStart(), SCREEN_ROW_BYTES, {1, 1}, [&](std::uint16_t at, std::uint8_t) { ScreenMemory[at] = colour; });
}

}  // namespace

void ClearTextBand() {
  for (std::uint16_t i = 0; i < TEXT_BAND_SIZE; ++i) TextureBuffer[Wrap16(TEXT_BAND_OFFSET, i)] = 0;
}

void DrawTextToTexture() {
  constexpr Block block{3, 4};
  DrawString(BANNER_TEXT_ROW * TEXTURE_WIDTH, TEXTURE_WIDTH, block,
             [&](std::uint16_t at, std::uint8_t g) { FillBlock(TextureBuffer, TEXTURE_WIDTH, at, block, g); });
}

void DrawTextSmooth2x2() { DrawSmoothed({2, 2}, SMOOTH_2X2); }
void DrawTextSmooth3x4() { DrawSmoothed({3, 4}, SMOOTH_3X4); }
void DrawTextSmall() { DrawInColour(SMALL_TEXT_COLOUR); }
void DrawTextSmallDim() { DrawInColour(DIM_TEXT_COLOUR); }
