#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "assets/data_segment.h"
#include "assets/shared_buffers.h"
#include "assets/shared_state.h"
#include "effects/reflection_blur_zoom.h"
#include "platform/video_memory.h"

namespace {

std::uint16_t At(int offset) { return static_cast<std::uint16_t>(offset); }
std::uint16_t Pixel(int x, int y) { return At(y * SCREEN_WIDTH + x); }
std::uint16_t Texel(int column, int row) { return At(row * TEXTURE_WIDTH + column); }

// A byte that differs from its neighbours' in every direction, so a read from
// the wrong offset shows.
std::uint8_t Scrambled(int offset) { return static_cast<std::uint8_t>((offset * 2654435761U) >> 24); }
void Scramble(const Buffer64K& buffer) {
  for (int i = 0; i < 65536; ++i) buffer[At(i)] = Scrambled(i);
}
std::vector<std::uint8_t> Copy(const Buffer64K& buffer) {
  return std::vector<std::uint8_t>(buffer.Bytes(), buffer.Bytes() + Buffer64K::SIZE);
}

TEST(ReflectBackBuffer, SwapsPairsAndMovesEachByteOnItsOwn) {
  const std::uint8_t row149[] = {0x01, 0x02, 0xF3, 0x84};
  std::memcpy(BackBuffer.Bytes() + 149 * SCREEN_WIDTH, row149, sizeof row149);
  ReflectBackBuffer();
  const std::uint8_t row150[] = {0x82, 0x81, 0x04, 0x73};
  for (int x = 0; x < 4; ++x) EXPECT_EQ(BackBuffer[Pixel(x, 150)], row150[x]) << "column " << x;
}

TEST(ReflectBackBuffer, EverySecondRowUpsideDownBelowRow150) {
  Scramble(BackBuffer);
  const std::vector<std::uint8_t> before = Copy(BackBuffer);
  ReflectBackBuffer();
  for (int i = 0; i < 49; ++i) {
    const int from = 149 - 2 * i;
    for (int x = 0; x < SCREEN_WIDTH; ++x) {
      const auto expected = static_cast<std::uint8_t>(before[Pixel(x ^ 1, from)] + REFLECTION_COLOUR_OFFSET);
      ASSERT_EQ(BackBuffer[Pixel(x, 150 + i)], expected) << "row " << 150 + i << " column " << x << " from row " << from;
    }
  }
  for (int o = 0; o < 65536; ++o) {
    if (o >= 150 * SCREEN_WIDTH && o < 199 * SCREEN_WIDTH) continue;
    ASSERT_EQ(BackBuffer[At(o)], before[o]) << "offset " << o;
  }
}

using Texels = std::map<std::pair<int, int>, int>;  // (row, column) -> value

// One pass over an all-zero buffer holding a single byte: what it spreads to.
TEST(BlurTextBand, SpreadOfOneByte) {
  const struct {
    std::string name;
    int row, column, value;
    Texels after;
  } cases[] = {
      {"a group's first byte", 110, 40, 31,
       {{{109, 40}, 7}, {{110, 39}, 7}, {{110, 40}, 3}, {{110, 41}, 7}, {{111, 39}, 1}, {{111, 40}, 1}, {{111, 41}, 1}}},
      {"a group's last byte", 110, 43, 31,
       {{{109, 43}, 7}, {{109, 44}, 1}, {{110, 42}, 7}, {{110, 43}, 1}, {{111, 42}, 1}}},
      // Neighbours are linear offsets: column 255 lies left of the next row's column 0.
      {"the last column", 120, 255, 40,
       {{{119, 255}, 10}, {{120, 0}, 2}, {{120, 254}, 10}, {{120, 255}, 2}, {{121, 0}, 1}, {{121, 254}, 2}}},
      // Row 134, the text band's last, takes row 135 as its lower neighbour.
      {"below the text band", 135, 10, 40,
       {{{134, 10}, 10}, {{135, 9}, 10}, {{135, 10}, 2}, {{135, 11}, 10}, {{135, 12}, 2}, {{136, 9}, 2}, {{136, 11}, 2},
        {{136, 12}, 1}}},
  };
  for (const auto& c : cases) {
    std::memset(TextureBuffer.Bytes(), 0, Buffer64K::SIZE);
    TextureBuffer[Texel(c.column, c.row)] = static_cast<std::uint8_t>(c.value);
    BlurTextBand();
    Texels after;
    for (int o = 0; o < 65536; ++o)
      if (TextureBuffer[At(o)] != 0) after[{o / TEXTURE_WIDTH, o % TEXTURE_WIDTH}] = TextureBuffer[At(o)];
    EXPECT_EQ(after, c.after) << c.name;
  }
}

TEST(BlurTextBand, SumsWrapAt256) {
  for (int row = 97; row <= 99; ++row)
    for (int column = 0; column < TEXTURE_WIDTH; ++column) TextureBuffer[Texel(column, row)] = 100;
  BlurTextBand();
  EXPECT_EQ(TextureBuffer[Texel(0, 98)], 36);  // (400 mod 256) / 4
}

TEST(BlurTextBand, RewritesRows98To233Only) {
  Scramble(TextureBuffer);
  const std::vector<std::uint8_t> before = Copy(TextureBuffer);
  BlurTextBand();
  for (int o = 0; o < 65536; ++o) {
    if (o >= 98 * TEXTURE_WIDTH && o < 234 * TEXTURE_WIDTH)
      ASSERT_LE(TextureBuffer[At(o)], 63) << "offset " << o;
    else
      ASSERT_EQ(TextureBuffer[At(o)], before[o]) << "offset " << o;
  }
}

// The blur as its groups of four go, each group computed from the bytes as
// they stand before it is written, over bytes that all differ.
TEST(BlurTextBand, MatchesTheGroupByGroupWalkOnEveryByte) {
  Scramble(TextureBuffer);
  std::vector<std::uint8_t> expected = Copy(TextureBuffer);
  for (int group = 98 * TEXTURE_WIDTH; group < 234 * TEXTURE_WIDTH; group += 4) {
    std::uint8_t quarters[4];
    for (int i = 0; i < 4; ++i) {
      const int o = group + i;
      const auto sum = static_cast<std::uint8_t>(expected[o + TEXTURE_WIDTH] + expected[o - 1] + expected[o + 1] +
                                                 expected[o - TEXTURE_WIDTH]);
      quarters[i] = static_cast<std::uint8_t>(sum >> 2);
    }
    std::memcpy(expected.data() + group, quarters, sizeof quarters);
  }
  BlurTextBand();
  for (int o = 0; o < 65536; ++o) {
    ASSERT_EQ(TextureBuffer[At(o)], expected[o]) << "row " << o / TEXTURE_WIDTH << " column " << o % TEXTURE_WIDTH;
  }
}

TEST(SaveScreenToPicture, CopiesTheVisibleFrameOnly) {
  Scramble(ScreenMemory);
  std::memset(PictureBuffer.Bytes() + PICTURE_SIZE, 0x77, Buffer64K::SIZE - PICTURE_SIZE);
  SaveScreenToPicture();
  for (int o = 0; o < 65536; ++o)
    ASSERT_EQ(PictureBuffer[At(o)], o < PICTURE_SIZE ? Scrambled(o) : 0x77) << "offset " << o;
}

TEST(ZoomRectangle, CornerIsTheTextOriginAndStartsAsTheWholePicture) {
  EXPECT_EQ(&zoomLeft, &textX);
  EXPECT_EQ(&zoomTop, &textY);
  EXPECT_EQ(zoomLeft, 0);
  EXPECT_EQ(zoomTop, 0);
  EXPECT_EQ(zoomRight, 319);
  EXPECT_EQ(zoomBottom, 199);
}

void Zoom(int left, int top, int right, int bottom) {
  zoomLeft = static_cast<std::int16_t>(left);
  zoomTop = static_cast<std::int16_t>(top);
  zoomRight = static_cast<std::int16_t>(right);
  zoomBottom = static_cast<std::int16_t>(bottom);
  ZoomPicture();
}

constexpr std::uint8_t UNWRITTEN = 0xC3;

// The whole picture: the rows land five lower, with the last row twice; the
// top rows read the picture's last bytes and past its end.
TEST(ZoomPicture, WholePicture) {
  Scramble(PictureBuffer);
  std::memset(ScreenMemory.Bytes(), UNWRITTEN, Buffer64K::SIZE);
  Zoom(0, 0, 319, 199);
  for (int y = 0; y < SCREEN_HEIGHT; ++y) {
    for (int x = 0; x < SCREEN_WIDTH; ++x) {
      if (x == 0 && y == 0) continue;
      const int pictureRow = (y == 199 && x >= 1) ? 193 : y - 5;
      ASSERT_EQ(ScreenMemory[Pixel(x, y)], PictureBuffer[At(pictureRow * SCREEN_WIDTH + x)])
          << "screen (" << x << ", " << y << ") from picture row " << pictureRow;
    }
  }
  EXPECT_EQ(ScreenMemory[0], UNWRITTEN);
  EXPECT_EQ(ScreenMemory[64000], PictureBuffer[194 * SCREEN_WIDTH]);
  for (int o = 64001; o < 65536; ++o) ASSERT_EQ(ScreenMemory[At(o)], UNWRITTEN) << "offset " << o;
}

// Frame 81 of the zoom: one column wide, inside out. Each row repeats one
// byte of picture column 160; the rows run from 75 to 114.
TEST(ZoomPicture, InsideOutByOneColumn) {
  for (int o = 0; o < 65536; ++o) PictureBuffer[At(o)] = 0xFF;
  for (int row = 0; row < SCREEN_HEIGHT; ++row) PictureBuffer[Pixel(160, row)] = static_cast<std::uint8_t>(row);
  Zoom(160, 80, 159, 119);
  int last = 75;
  for (int y = 0; y < SCREEN_HEIGHT; ++y) {
    const int shown = ScreenMemory[Pixel(1, y)];
    for (int x = 2; x < SCREEN_WIDTH; ++x) ASSERT_EQ(ScreenMemory[Pixel(x, y)], shown) << "screen (" << x << ", " << y << ")";
    EXPECT_GE(shown, last) << "screen row " << y;
    EXPECT_LE(shown, last + 1) << "screen row " << y;
    last = shown;
  }
  EXPECT_EQ(ScreenMemory[Pixel(1, 0)], 75);
  EXPECT_EQ(ScreenMemory[Pixel(1, 199)], 114);
}

// Frames 101 on: inside out both ways. One picture byte everywhere, except the
// last row, which takes the byte one row up.
TEST(ZoomPicture, InsideOutBothWays) {
  Scramble(PictureBuffer);
  PictureBuffer[Pixel(160, 94)] = 0xA0;
  PictureBuffer[Pixel(160, 93)] = 0x93;
  std::memset(ScreenMemory.Bytes(), UNWRITTEN, Buffer64K::SIZE);
  Zoom(160, 100, 159, 99);
  for (int o = 1; o < PICTURE_SIZE; ++o) {
    const bool lastRow = o > 199 * SCREEN_WIDTH;
    ASSERT_EQ(ScreenMemory[At(o)], lastRow ? 0x93 : 0xA0) << "offset " << o;
  }
  EXPECT_EQ(ScreenMemory[0], UNWRITTEN);
}

}  // namespace
