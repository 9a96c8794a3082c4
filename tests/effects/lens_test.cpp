#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "assets/data_segment.h"
#include "assets/shared_state.h"
#include "effects/effect_map_buffer.h"
#include "effects/lens.h"
#include "effects/lens_tables.h"
#include "platform/video_memory.h"

namespace {

struct Point {
  int x, y;
};

Point MoveLensOnce() {
  MoveLens();
  return {lensScreenX, lensScreenY};
}

TEST(MoveLens, FirstStepsFromTheStoredStart) {
  // The fourth and fifth: 41.5 and 42.5 both round to the even 42.
  const Point expected[] = {{44, 40}, {48, 40}, {51, 41}, {55, 42}, {59, 42}, {63, 44},
                            {67, 45}, {70, 47}, {74, 49}, {78, 51}, {82, 49}};
  for (int call = 1; call <= 11; ++call) {
    const Point p = MoveLensOnce();
    const Point& e = expected[call - 1];
    EXPECT_EQ(p.x, e.x) << "call " << call;
    EXPECT_EQ(p.y, e.y) << "call " << call;
    if (call == 10) {
      // Over the floor at 51.25: the flag turns and the speed stays.
      EXPECT_EQ(lensPosY, 51.25f);
      EXPECT_EQ(lensReturningY, 1);
      EXPECT_EQ(lensVelY, 2.25f);
    }
  }
  EXPECT_EQ(lensPosY, 49.0f);
  EXPECT_EQ(lensVelY, 2.0f);
  EXPECT_EQ(lensReturningX, 0);
}

TEST(MoveLens, TurnsRoundPastTheRightBound) {
  for (int call = 1; call <= 36; ++call) MoveLens();
  EXPECT_EQ(lensReturningX, 0);
  EXPECT_EQ(MoveLensOnce().x, 181);  // 180.6
  EXPECT_EQ(lensReturningX, 1);
  EXPECT_EQ(MoveLensOnce().x, 177);
  EXPECT_EQ(lensVelX, 3.8f);
}

// The positions the timeline draws in the 800 frames of the scene: the start,
// then each MoveLens result but the last.
std::vector<Point> ScenePositions() {
  std::vector<Point> drawn{{lensScreenX, lensScreenY}};
  for (int call = 1; call < 800; ++call) drawn.push_back(MoveLensOnce());
  MoveLens();
  return drawn;
}

TEST(MoveLens, SceneStaysInItsBoundsAndRisesAboveTheScreen36Times) {
  const std::vector<Point> drawn = ScenePositions();
  int above = 0, minX = 1000, maxX = -1000, minY = 1000, maxY = -1000;
  for (const Point& p : drawn) {
    above += p.y < 0;
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  }
  EXPECT_EQ(above, 36);
  EXPECT_EQ(minX, 6);
  EXPECT_EQ(maxX, 181);
  EXPECT_EQ(minY, -6);
  EXPECT_EQ(maxY, 51);
  // The first rise of more than the 4 rows the lens border repaints: between
  // the 479th and the 480th frame.
  int firstBigRise = 0;
  for (std::size_t frame = 1; frame < drawn.size() && firstBigRise == 0; ++frame)
    if (drawn[frame - 1].y - drawn[frame].y > 4) firstBigRise = static_cast<int>(frame) + 1;
  EXPECT_EQ(firstBigRise, 480);
}

TEST(MoveLens, BouncesOnTheFloorEverHigherAndTurnsEvery92Frames) {
  std::vector<float> highest{lensPosY};  // the start, at rest
  std::vector<int> turnCalls, turnXs;
  float before = lensPosY, last = lensPosY;
  for (int call = 1; call <= 800; ++call) {
    const std::uint16_t returningX = lensReturningX, returningY = lensReturningY;
    MoveLens();
    if (lensReturningX != returningX) {
      turnCalls.push_back(call);
      turnXs.push_back(lensScreenX);
    }
    if (lensReturningY != returningY) {
      EXPECT_EQ(lensPosY, 51.25f) << "call " << call;
    }
    if (last < before && last <= lensPosY) highest.push_back(last);
    before = last;
    last = lensPosY;
  }
  const std::vector<float> expected = {40,   40,   37.5f, 37.5f, 34.75f, 34.75f, 31.75f, 31.75f, 28.5f,
                                       28.5f, 25,  25,    21.25f, 21.25f, 17.25f, 17.25f, 13,  13,
                                       8.5f, 8.5f, 3.75f, 3.75f, -1.25f, -1.25f, -6.5f, -6.5f};
  EXPECT_EQ(highest, expected);
  ASSERT_EQ(turnCalls.size(), 17u);
  for (std::size_t k = 0; k < turnCalls.size(); ++k) {
    EXPECT_EQ(turnXs[k], k % 2 == 0 ? 181 : 6) << "turn " << k;
    if (k >= 2) {
      EXPECT_EQ(turnCalls[k] - turnCalls[k - 2], 92) << "turn " << k;
    }
  }
}

// --- DrawLens over a hand-made map -------------------------------------------

std::uint16_t MapEntryOffset(int i, int j) {
  const int entries = lensWidth * lensHeight;
  return static_cast<std::uint16_t>(LENS_MAP_END - 2 * (entries - 1) + 2 * (j * lensWidth + i));
}

// What window pixel (i, j) must show: the picture at its own place outside the
// circle, the point the map names from the picture origin inside it.
std::uint8_t ExpectedPixel(int i, int j) {
  const std::uint16_t entry = LensMap.Word(MapEntryOffset(i, j));
  const std::uint16_t own = Offset320(lensX + 1 + i, lensY + 1 + j);
  if (entry == 0) return PictureBuffer[own];
  return static_cast<std::uint8_t>(PictureBuffer[static_cast<std::uint16_t>(Offset320(textX, textY) + entry)] + 0x40);
}

// A picture in which every byte of the buffer differs from its neighbours.
void FillPicture() {
  for (int offset = 0; offset < 65536; ++offset)
    PictureBuffer[static_cast<std::uint16_t>(offset)] = static_cast<std::uint8_t>(offset * 7 + offset / 320 * 13);
}

class HandMadeLens : public testing::Test {
 protected:
  void SetUp() override {
    FillPicture();
    std::memset(ScreenMemory.Bytes(), 0xEE, Buffer64K::SIZE);
    lensWidth = 5;
    lensHeight = 3;
    // Window rows: plain, lens, lens; the last offset wraps to base - 1.
    const std::uint16_t entries[3][5] = {{0, 0, 0, 0, 0}, {0, 1, 320, 74 * 320 + 74, 0}, {7, 0, 65535, 2, 0}};
    for (int j = 0; j < 3; ++j)
      for (int i = 0; i < 5; ++i) LensMap.SetWord(MapEntryOffset(i, j), entries[j][i]);
  }

  // Draws at the given box and picture origins and checks every window
  // pixel, and that nothing outside the box changed.
  void DrawAndCheck(int x, int y, int pictureX, int pictureY) {
    lensX = static_cast<std::int16_t>(x);
    lensY = static_cast<std::int16_t>(y);
    textX = static_cast<std::int16_t>(pictureX);
    textY = static_cast<std::int16_t>(pictureY);
    DrawLens();
    std::vector<bool> inBox(65536, false);
    for (int j = 0; j < lensHeight; ++j) {
      for (int i = 0; i < lensWidth; ++i) {
        const std::uint16_t o = Offset320(x + 1 + i, y + 1 + j);
        inBox[o] = true;
        EXPECT_EQ(ScreenMemory[o], ExpectedPixel(i, j)) << "box at (" << x << ", " << y << "), window pixel (" << i
                                                        << ", " << j << ") at offset " << o;
      }
    }
    for (int o = 0; o < 65536; ++o) {
      if (!inBox[o]) {
        ASSERT_EQ(ScreenMemory[static_cast<std::uint16_t>(o)], 0xEE) << "offset " << o;
      }
    }
  }
};

TEST_F(HandMadeLens, PaintsTheBoxBelowRightOfTheOriginFromThePictureOrigin) {
  // Picture origin apart from the box origin, so a map offset taken from
  // the wrong one shows.
  DrawAndCheck(100, 50, 20, 10);
  // Spot checks of the rule: a plain pixel, and one read through the map.
  EXPECT_EQ(ScreenMemory[Offset320(101, 51)], PictureBuffer[Offset320(101, 51)]);
  EXPECT_EQ(ScreenMemory[Offset320(103, 52)], static_cast<std::uint8_t>(PictureBuffer[Offset320(20, 11)] + 0x40));
}

TEST_F(HandMadeLens, ColourOffsetWrapsAt256) {
  PictureBuffer[Offset320(21, 10)] = 0xC5;
  lensX = 100;
  lensY = 50;
  textX = 20;
  textY = 10;
  DrawLens();
  EXPECT_EQ(ScreenMemory[Offset320(102, 52)], 0x05);
}

TEST_F(HandMadeLens, WrapsPastTheRowEndAndAboveTheScreen) {
  const Point boxes[] = {
      {317, 60},    // the last columns land at the start of the next row
      {10, -2},     // the top row lands near the end of the screen window
      {318, -3},    // both, and the picture read wraps too
      {-3, 198},    // before the first column, past the last row
  };
  for (const Point& b : boxes) {
    SCOPED_TRACE(testing::Message() << "box at (" << b.x << ", " << b.y << ")");
    std::memset(ScreenMemory.Bytes(), 0xEE, Buffer64K::SIZE);
    DrawAndCheck(b.x, b.y, b.x, b.y);
  }
  // Window pixel (2, 0) of a box at (317, 60) is screen (320, 61): row 62, column 0.
  std::memset(ScreenMemory.Bytes(), 0xEE, Buffer64K::SIZE);
  DrawAndCheck(317, 60, 317, 60);
  EXPECT_EQ(ScreenMemory[Offset320(0, 62)], PictureBuffer[Offset320(0, 62)]);
  EXPECT_EQ(ScreenMemory[Offset320(319, 61)], PictureBuffer[Offset320(319, 61)]);
}

// --- DrawLens over the timeline's tables and the photograph --------------------

class TimelineLens : public testing::Test {
 protected:
  void SetUp() override {
    BuildAngleTable();
    BuildDistanceTable();
    lensWidth = 148;
    lensHeight = 148;
    BuildLensMap();
    std::memcpy(ScreenMemory.Bytes(), PictureBuffer.Bytes(), Buffer64K::SIZE);
  }
  static void DrawAt(int x, int y) {
    lensX = textX = static_cast<std::int16_t>(x);
    lensY = textY = static_cast<std::int16_t>(y);
    DrawLens();
  }
};

TEST_F(TimelineLens, CentreShowsThePictureAtItsOwnPlaceRaised) {
  const Point positions[] = {{40, 40}, {181, 51}, {6, -6}, {6, 51}, {181, -6}};
  for (const Point& p : positions) {
    DrawAt(p.x, p.y);
    const std::uint16_t centre = Offset320(p.x + 74, p.y + 74);
    EXPECT_EQ(ScreenMemory[centre], static_cast<std::uint8_t>(PictureBuffer[centre] + LENS_COLOUR_OFFSET))
        << "lens at (" << p.x << ", " << p.y << ")";
  }
}

TEST_F(TimelineLens, AboveTheScreenReadsBeyondThePicture) {
  FillPicture();  // bytes past the picture that differ from each other
  DrawAt(6, -6);
  // The circle's top pixel, window (75, 7), shows picture row -5.
  const std::uint16_t source = static_cast<std::uint16_t>(Offset320(6, -6) + 320 + 75);
  EXPECT_GE(source, PICTURE_SIZE);
  EXPECT_EQ(ScreenMemory[Offset320(6 + 76, -6 + 8)], static_cast<std::uint8_t>(PictureBuffer[source] + 0x40));
  // Box rows -5 to -1 are plain pixels, written near the end of the window
  // from the picture buffer at the same offsets.
  for (int row = -5; row <= -1; ++row) {
    for (int column : {7, 80, 154}) {
      const std::uint16_t o = Offset320(column, row);
      EXPECT_EQ(ScreenMemory[o], PictureBuffer[o]) << "(" << column << ", " << row << ")";
    }
  }
}

// A second lens drawn after the first leaves what the second alone leaves
// when the move is within the plain border: at most 4 left or up and at most
// 7 right or down.
TEST_F(TimelineLens, BorderWipesThePreviousLensWithinItsReach) {
  struct Move {
    int dx, dy;
    bool wiped;
  };
  const Move moves[] = {{-4, -4, true}, {7, 7, true}, {-4, 7, true}, {7, -4, true}, {0, 0, true},
                        {0, -5, false}, {-5, 0, false}, {8, 0, false}, {0, 8, false}};
  const Point from{60, 30};
  for (const Move& m : moves) {
    std::memcpy(ScreenMemory.Bytes(), PictureBuffer.Bytes(), Buffer64K::SIZE);
    DrawAt(from.x + m.dx, from.y + m.dy);
    const std::vector<std::uint8_t> alone(ScreenMemory.Bytes(), ScreenMemory.Bytes() + Buffer64K::SIZE);
    std::memcpy(ScreenMemory.Bytes(), PictureBuffer.Bytes(), Buffer64K::SIZE);
    DrawAt(from.x, from.y);
    DrawAt(from.x + m.dx, from.y + m.dy);
    const bool same = std::memcmp(alone.data(), ScreenMemory.Bytes(), Buffer64K::SIZE) == 0;
    EXPECT_EQ(same, m.wiped) << "move (" << m.dx << ", " << m.dy << ")";
  }
}

}  // namespace
