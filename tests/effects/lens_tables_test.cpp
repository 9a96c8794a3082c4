#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "assets/shared_buffers.h"
#include "assets/shared_state.h"
#include "effects/effect_map_buffer.h"
#include "effects/lens_tables.h"

namespace {

struct TablePixel {
  int x, y;
  int value;
};

void ExpectTable(const Buffer64K& table, const char* name, std::initializer_list<TablePixel> pixels) {
  for (const TablePixel& p : pixels)
    EXPECT_EQ(table[Offset320(p.x, p.y)], p.value) << name << " at (" << p.x << ", " << p.y << ")";
}

TEST(BuildDistanceTable, MeasuresFromTheOffCentrePoint) {
  BuildDistanceTable();
  ExpectTable(DistanceTable, "DistanceTable",
              {{161, 101, 0}, {159, 99, 3}, {160, 99, 2}, {158, 99, 4}, {0, 0, 189}, {319, 0, 187},
               {0, 199, 188}, {319, 199, 185},
               // 127.5 exactly: the tie goes to the even 128.
               {33, 101, 128}, {289, 101, 128}});
}

TEST(BuildAngleTable, TurnsAroundTheScreenCentre) {
  BuildAngleTable();
  ExpectTable(AngleTable, "AngleTable",
              {{160, 99, 0}, {158, 99, 128}, {159, 98, 192}, {159, 100, 64}, {159, 99, 0}, {160, 100, 32},
               {158, 98, 160}, {160, 98, 224}, {158, 100, 96}, {319, 199, 23}, {319, 0, 233}, {0, 0, 151},
               {0, 199, 105},
               // a rounds to 0 on both sides of row 99: 256 - 0 is stored as 0.
               {319, 98, 0}, {319, 100, 0}, {0, 98, 128}, {0, 100, 128}});
}

TEST(BuildAngleTable, CoversOnlyThePictureSizedStartOfTheTextureBuffer) {
  for (int offset = 63990; offset < 65536; ++offset) TextureBuffer[static_cast<std::uint16_t>(offset)] = 0xA5;
  BuildAngleTable();
  EXPECT_EQ(TextureBuffer[63999], AngleTable[Offset320(319, 199)]);
  for (int offset = 64000; offset < 65536; ++offset)
    ASSERT_EQ(TextureBuffer[static_cast<std::uint16_t>(offset)], 0xA5) << offset;
}

// Where the map entry of window pixel (i, j) lies: the bottom-right pixel's
// at LENS_MAP_END, the rest in raster order below it.
std::uint16_t MapEntryOffset(int i, int j) {
  const int entries = lensWidth * lensHeight;
  return static_cast<std::uint16_t>(LENS_MAP_END - 2 * (entries - 1) + 2 * (j * lensWidth + i));
}
std::uint16_t MapEntry(int i, int j) { return LensMap.Word(MapEntryOffset(i, j)); }

class TimelineLensMap : public testing::Test {
 protected:
  void SetUp() override {
    std::memset(EffectMapBuffer.Bytes(), 0xEE, Buffer64K::SIZE);
    BuildAngleTable();
    BuildDistanceTable();
    lensWidth = 148;
    lensHeight = 148;
    BuildLensMap();
  }
};

TEST_F(TimelineLensMap, EntriesShowThePictureMagnifiedAroundTheCentre) {
  struct Case {
    int i, j;
    int entry;
  };
  const Case cases[] = {
      // The angle centre, the distance centre and their neighbours: the point (74, 74).
      {73, 73, 74 * 320 + 74}, {74, 74, 74 * 320 + 74}, {73, 74, 74 * 320 + 74}, {75, 75, 74 * 320 + 74},
      // Corners of the box, outside the circle.
      {0, 0, 0}, {147, 147, 0}, {147, 0, 0}, {0, 147, 0},
      // d = 50, a = 191: xr = -61 floors to xs = -1, not 0.
      {72, 25, 34 * 320 + 73},
      // The rim.
      {7, 75, 75 * 320 + 1}, {143, 75, 75 * 320 + 146}, {75, 7, 320 + 75}, {75, 143, 146 * 320 + 75},
  };
  for (const Case& c : cases) EXPECT_EQ(MapEntry(c.i, c.j), c.entry) << "window pixel (" << c.i << ", " << c.j << ")";
  EXPECT_EQ(lensRadius, 68);
}

TEST_F(TimelineLensMap, LeavesTheLastInLensProductsInTheTextOrigin) {
  EXPECT_EQ(textX, -9);
  EXPECT_EQ(textY, -72);
}

TEST_F(TimelineLensMap, CircleLeavesAPlainBorderOfSevenAndFour) {
  int smallest = 65536;
  for (int j = 0; j < 148; ++j) {
    for (int i = 0; i < 148; ++i) {
      const std::uint16_t entry = MapEntry(i, j);
      const bool border = i < 7 || j < 7 || i > 143 || j > 143;
      if (border) {
        EXPECT_EQ(entry, 0) << "window pixel (" << i << ", " << j << ")";
      }
      if (entry != 0 && entry < smallest) smallest = entry;
    }
  }
  EXPECT_EQ(smallest, 388);
  // The circle touches all four sides of the inner block.
  EXPECT_NE(MapEntry(7, 75), 0);
  EXPECT_NE(MapEntry(143, 75), 0);
  EXPECT_NE(MapEntry(75, 7), 0);
  EXPECT_NE(MapEntry(75, 143), 0);
}

TEST_F(TimelineLensMap, RunsPastTheBufferEndAndOnFromItsStart) {
  const std::uint16_t first = MapEntryOffset(0, 0);
  EXPECT_EQ(first, 65536 - 11806);
  // The entries cover [first, 65,535] and [0, LENS_MAP_END + 1]; the bytes in
  // between keep what they held.
  for (int offset = LENS_MAP_END + 2; offset < first; ++offset)
    ASSERT_EQ(EffectMapBuffer[static_cast<std::uint16_t>(offset)], 0xEE) << offset;
  EXPECT_EQ(EffectMapBuffer[static_cast<std::uint16_t>(first - 1)], 0xEE);
  EXPECT_NE(EffectMapBuffer.Word(LENS_MAP_END), 0xEEEE);
  // The window row that straddles the end of the buffer.
  const int straddling = (65536 - first) / 2 / 148;
  for (int i = 0; i < 148; ++i)
    ASSERT_NE(MapEntry(i, straddling), 0xEEEE) << i;
}

// A small window over hand-made tables: hw = 15, hh = 4, lensRadius = 9; the
// window covers table columns 144 to 174 and rows 95 to 103.
class SmallLensMap : public testing::Test {
 protected:
  static constexpr int LEFT = 144, TOP = 95;
  void SetUp() override {
    std::memset(DistanceTable.Bytes(), 255, Buffer64K::SIZE);
    lensWidth = 31;
    lensHeight = 9;
  }
  static void Place(int i, int j, int distance, int angle) {
    DistanceTable[Offset320(LEFT + i, TOP + j)] = static_cast<std::uint8_t>(distance);
    AngleTable[Offset320(LEFT + i, TOP + j)] = static_cast<std::uint8_t>(angle);
  }
};

TEST_F(SmallLensMap, PlacesTheWindowByTheHalvedSizeRoundedDown) {
  struct Case {
    int i, j, distance, angle;
    int entry;
  };
  const Case cases[] = {
      {0, 0, 9, 64, 5 * 320 + 15},    // at the radius, downwards: ys = 81 >> 6 = 1
      {1, 0, 8, 128, 4 * 320 + 14},   // xr = -64: xs = -1
      {2, 0, 8, 192, 3 * 320 + 15},   // yr = -64: ys = -1
      {3, 0, 9, 32, 4 * 320 + 15},    // 57.3 rounds to 57, shifted to 0
      {4, 0, 10, 0, 0},               // past the radius
      {5, 0, 8, 5, 4 * 320 + 16},     // xr = 63.52 rounds to 64: xs = 1
      {30, 8, 0, 0, 4 * 320 + 15},    // bottom-right pixel: the first written, at LENS_MAP_END
      {15, 4, 6, 0, 4 * 320 + 15},    // 36 >> 6 = 0
  };
  for (const Case& c : cases) Place(c.i, c.j, c.distance, c.angle);
  BuildLensMap();
  EXPECT_EQ(lensRadius, 9);
  for (const Case& c : cases) EXPECT_EQ(MapEntry(c.i, c.j), c.entry) << "window pixel (" << c.i << ", " << c.j << ")";
  EXPECT_EQ(MapEntryOffset(30, 8), LENS_MAP_END);
  // The scan ends on window pixel (0, 0): its shifted products stay behind.
  EXPECT_EQ(textX, 0);
  EXPECT_EQ(textY, 1);
}

TEST_F(SmallLensMap, NegativeRadiusLeavesNoLensAndTheScratchUntouched) {
  lensWidth = 10;  // lensRadius = 5 - 6 = -1: even distance 0 lies outside
  Place(0, 0, 0, 0);
  std::memset(EffectMapBuffer.Bytes(), 0xEE, Buffer64K::SIZE);
  textX = 123;
  textY = -45;
  BuildLensMap();
  EXPECT_EQ(lensRadius, -1);
  for (int j = 0; j < lensHeight; ++j)
    for (int i = 0; i < lensWidth; ++i) EXPECT_EQ(MapEntry(i, j), 0) << i << ", " << j;
  EXPECT_EQ(textX, 123);
  EXPECT_EQ(textY, -45);
}

}  // namespace
