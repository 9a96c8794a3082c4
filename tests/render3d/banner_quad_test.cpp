#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "assets/shared_buffers.h"
#include "assets/shared_state.h"
#include "render3d/banner_quad.h"
#include "render3d/rasterizer.h"
#include "render3d/transform.h"
#include "tests/render3d/render3d_fixtures.h"
#include "text/font.h"
#include "text/text_styles.h"
#include "text/text_table.h"
#include "text/texture_buffer.h"

namespace {

struct Point {
  int x, y;
  bool operator==(const Point&) const = default;
};

struct BannerInputs {
  int animPhase, cornerPhase, bannerTop;
};

void BuildBanner(const BannerInputs& in) {
  animPhase = static_cast<std::uint16_t>(in.animPhase);
  cornerPhase = static_cast<std::int16_t>(in.cornerPhase);
  bannerTop = static_cast<std::int16_t>(in.bannerTop);
  BuildTextQuad();
}

std::int16_t RecordWord(int entry, std::uint16_t field) {
  return PolygonBuffer.SignedWord(static_cast<std::uint16_t>(BANNER_RECORD_OFFSET + 2 +
                                                             entry * PolygonRecord::ENTRY_SIZE + field));
}

struct QuadCase {
  std::string name;
  BannerInputs in;
  Point corners[4];  // top left, top right, bottom right, bottom left
};

TEST(BuildTextQuad, WritesTheFourCornersAndClosesTheOutline) {
  const QuadCase cases[] = {
      {"first credits frame", {0, 0, 155}, {{30, 155}, {288, 155}, {288, 235}, {30, 235}}},
      // w 129; a, b, c, d = 7, 9, 6, 8.
      {"second frame", {5, 2, 147}, {{37, 141}, {297, 155}, {294, 220}, {38, 236}}},
      // w 92; a, b, c, d = 28, -25, 17, -12; rows above the screen as computed.
      {"last frame of the first line", {155, 62, -93}, {{95, -110}, {226, -105}, {268, -41}, {55, -38}}},
      // The wobbles are odd in the phase: a, b, c, d = -7, -9, -6, -8.
      {"negative corner phase", {5, -2, 147}, {{23, 153}, {279, 139}, {282, 234}, {22, 218}}},
      {"w 0 at phase 314", {314, 0, 0}, {{159, 0}, {159, 0}, {159, 80}, {159, 80}}},
      // w -54: the left corners lie right of the centre column.
      {"mirrored at phase 400", {400, 0, 0}, {{213, 0}, {105, 0}, {105, 80}, {213, 80}}},
      // Read as the signed word -1, so w is 129 (as an unsigned 65535 it would be 75).
      {"phase 65535 is -1", {65535, 0, 0}, {{30, 0}, {288, 0}, {288, 80}, {30, 80}}},
      // w -111 and a -24 only with the quotients in double (in single: -112, -25).
      {"far phases keep the quotient in double", {-30893, -30870, 0}, {{246, -20}, {23, -14}, {68, 104}, {256, 55}}},
      {"bottom rows wrap at 16 bits", {0, 0, 32760}, {{30, 32760}, {288, 32760}, {288, -32696}, {30, -32696}}},
  };
  for (const QuadCase& c : cases) {
    SCOPED_TRACE(c.name);
    BuildBanner(c.in);
    EXPECT_EQ(PolygonBuffer.SignedWord(BANNER_RECORD_OFFSET), 5);
    const int u[5] = {0, 255, 255, 0, 0};
    const int v[5] = {100, 100, 132, 132, 100};
    for (int e = 0; e < 5; ++e) {
      SCOPED_TRACE("entry " + std::to_string(e + 1));
      const Point expected = c.corners[e % 4];
      EXPECT_EQ((Point{RecordWord(e, PolygonRecord::SCREEN_X), RecordWord(e, PolygonRecord::SCREEN_Y)}), expected);
      EXPECT_EQ(RecordWord(e, PolygonRecord::U), u[e]);
      EXPECT_EQ(RecordWord(e, PolygonRecord::V), v[e]);
      EXPECT_EQ(RecordWord(e, PolygonRecord::SHADE), 0);
    }
  }
}

TEST(BuildTextQuad, LeavesTheRestOfPolygonBufferAlone) {
  FillBuffer(PolygonBuffer, 0xAB);
  BuildBanner({155, 62, -93});
  const int recordBytes = 2 + 5 * PolygonRecord::ENTRY_SIZE;
  for (int i = recordBytes; i < 65536; ++i) {
    ASSERT_EQ(PolygonBuffer[static_cast<std::uint16_t>(i)], 0xAB) << "byte " << i;
  }
}

TEST(CornerWobbleTable, HoldsTheNearestSingles) {
  const double expected[4][2] = {{8.19999980926513671875, 29.0},
                                 {5.5, 26.0},
                                 {7.25, 22.2687397003173828125},
                                 {6.25, 24.28170013427734375}};
  for (int i = 0; i < CORNER_WOBBLE_COUNT; ++i) {
    EXPECT_EQ(static_cast<double>(CornerWobbleTable[i].divisor), expected[i][0]) << i;
    EXPECT_EQ(static_cast<double>(CornerWobbleTable[i].amplitude), expected[i][1]) << i;
  }
}

// The banner over the first credits line, as the credits draw it.
constexpr std::uint8_t BACKGROUND = 77;
constexpr std::uint8_t CREDITS_COLOUR = 31;

void PrepareCreditsLine() {
  glyphColour = CREDITS_COLOUR;
  CaptureFont();
  textCursor = TEXT_CREDITS;
  ClearTextBand();
  DrawTextToTexture();
  FillBuffer(BackBuffer, BACKGROUND);
  currentTexture = TextureBuffer;
}

void DrawBanner(const BannerInputs& in) {
  BuildBanner(in);
  DrawTransparentPolygon(BANNER_RECORD_OFFSET);
}

TEST(BuildTextQuad, UnwobbledBannerMapsTheWholeLineOntoItsRectangle) {
  PrepareCreditsLine();
  // w 129, no wobble: corners at columns 30 and 288, rows 60 and 140.
  DrawBanner({0, 0, 60});

  // Each row from 61 to 139 runs from its left crossing (column 30, u 0) up
  // to its right one (column 288, u 255), with the span's 18.14 u step; down
  // the edges v runs from 100 to 132 in 80 rows, in 10.22.
  const std::int32_t uStep = (255 << 14) / 258;
  const std::int32_t vStep = (32 << 22) / 80;
  std::vector<bool> rowSeen(256, false), columnSeen(256, false);
  int textPixels = 0;
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) {
      std::uint8_t expected = BACKGROUND;
      if (y >= 61 && y <= 139 && x >= 30 && x <= 287) {
        const int u = ((x - 30) * uStep) >> 14;
        const int v = ((100 << 22) + (y - 60) * vStep) >> 22;
        rowSeen[v] = true;
        columnSeen[u] = true;
        const std::uint8_t texel = TextureBuffer[static_cast<std::uint16_t>(v * 256 + u)];
        if (texel != 0) expected = texel;
      }
      ASSERT_EQ(BackPixel(x, y), expected) << "x " << x << " y " << y;
      if (expected == CREDITS_COLOUR) ++textPixels;
    }
  }
  // The banner's rows show all 32 rows of the line and its columns every
  // texture column but the last.
  for (int v = 0; v < 256; ++v) EXPECT_EQ(rowSeen[v], v >= 100 && v <= 131) << "texture row " << v;
  for (int u = 0; u < 256; ++u) EXPECT_EQ(columnSeen[u], u <= 254) << "texture column " << u;
  EXPECT_GT(textPixels, 0);
}

// Rows and columns that a draw changed in BackBuffer.
struct Extent {
  int top = 200, bottom = -1, left = 320, right = -1;
  bool otherColour = false;
};
Extent WrittenExtent() {
  Extent e;
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) {
      const std::uint8_t pixel = BackPixel(x, y);
      if (pixel == BACKGROUND) continue;
      if (pixel != CREDITS_COLOUR) e.otherColour = true;
      e.top = std::min(e.top, y);
      e.bottom = std::max(e.bottom, y);
      e.left = std::min(e.left, x);
      e.right = std::max(e.right, x);
    }
  }
  return e;
}

TEST(BuildTextQuad, FirstCreditsFrameShowsTheLineFromRow156ToRow198) {
  PrepareCreditsLine();
  DrawBanner({0, 0, 155});
  const Extent e = WrittenExtent();
  EXPECT_FALSE(e.otherColour);
  // Row 155 is the banner's top row, row 199 is never drawn; texture rows
  // 100 to 117 reach the screen, and each holds part of "The".
  EXPECT_EQ(e.top, 156);
  EXPECT_EQ(e.bottom, 198);
  EXPECT_GE(e.left, 30);
  EXPECT_LE(e.right, 287);
}

TEST(BuildTextQuad, EveryFrameOfTheFirstLineDrawsInsideItsOutline) {
  PrepareCreditsLine();
  for (int k = 0; k < 32; ++k) {
    SCOPED_TRACE("frame " + std::to_string(k));
    FillBuffer(BackBuffer, BACKGROUND);
    DrawBanner({5 * k, 2 * k, 155 - 8 * k});
    int top = RecordWord(0, PolygonRecord::SCREEN_Y), bottom = top;
    int left = RecordWord(0, PolygonRecord::SCREEN_X), right = left;
    for (int e = 1; e < 4; ++e) {
      top = std::min<int>(top, RecordWord(e, PolygonRecord::SCREEN_Y));
      bottom = std::max<int>(bottom, RecordWord(e, PolygonRecord::SCREEN_Y));
      left = std::min<int>(left, RecordWord(e, PolygonRecord::SCREEN_X));
      right = std::max<int>(right, RecordWord(e, PolygonRecord::SCREEN_X));
    }
    const Extent written = WrittenExtent();
    EXPECT_FALSE(written.otherColour);
    // The line is seen in frames 0 to 27, until the outline leaves the top
    // of the screen.
    EXPECT_EQ(written.bottom >= 0, bottom > 0) << "outline rows " << top << " to " << bottom;
    if (written.bottom < 0) continue;
    EXPECT_GT(written.top, top);
    EXPECT_LT(written.bottom, bottom);
    EXPECT_GE(written.left, left);
    EXPECT_LT(written.right, right);
  }
}

}  // namespace
