#include <gtest/gtest.h>

#include <cstdint>

#include "render3d/band.h"
#include "render3d/object_model.h"
#include "render3d/transform.h"
#include "tests/render3d/render3d_fixtures.h"

namespace {

// At camera depth -1024 the projection scale is exactly 1, so the screen
// position shows the rotated coordinates: screen = rotated + centre.
constexpr int UNIT_SCALE_TZ = -1024;

TEST(TransformVertices, RotationRoundsEachSumToEven) {
  struct Case {
    int x, y;
    int angleZ;
    int x1, y1;
  };
  // cos 60 = 0.5: 0.5, 1.5 and 2.5 round to the even 0, 2 and 2.
  const Case cases[] = {
      {1, 0, 60, 0, 1}, {3, 0, 60, 2, 3}, {5, 0, 60, 2, 4}, {-1, 0, 60, 0, -1},
      {0, 10, 90, -10, 0}, {10, 0, 180, -10, 0}, {7, -3, 0, 7, -3},
  };
  for (const Case& c : cases) {
    WriteSingleVertexModel(c.x, c.y, 0, {.tz = UNIT_SCALE_TZ, .angleZ = c.angleZ});
    TransformObject();
    const Projected p = ProjectedAt(0);
    EXPECT_EQ(p.screenX - 159, c.x1) << "(" << c.x << ", " << c.y << ") at angleZ " << c.angleZ;
    EXPECT_EQ(p.screenY - 99, c.y1) << "(" << c.x << ", " << c.y << ") at angleZ " << c.angleZ;
  }
}

TEST(TransformVertices, ProjectionTruncatesTowardZero) {
  // At depth 0 the scale is one half: rows 100 and 98 lie one row from the
  // centre and 1024 / 2048 truncates to 0 either way.
  for (int x : {1, -1}) {
    WriteSingleVertexModel(x, 0, 0, {.angleZ = 60});
    TransformObject();
    const Projected p = ProjectedAt(0);
    EXPECT_EQ(p.screenX, 159) << x;
    EXPECT_EQ(p.screenY, 99) << x;
    EXPECT_EQ(p.depth, 0) << x;
    EXPECT_EQ(p.shade, 27) << x;
  }
  // Twice the scale at depth -1024, and -3 * 1024 / 1648 = -1.86 gives -1.
  WriteSingleVertexModel(-3, 40, 0, {.tz = -400});
  TransformObject();
  EXPECT_EQ(ProjectedAt(0).screenX, 158);
  EXPECT_EQ(ProjectedAt(0).screenY, 99 + 40 * 1024 / 1648);
}

TEST(TransformVertices, AngleXTurnsRowsIntoDepth) {
  WriteSingleVertexModel(0, 50, 0, {.tz = 7, .angleX = 90});
  TransformObject();
  const Projected p = ProjectedAt(0);
  EXPECT_EQ(p.depth, 57);
  EXPECT_EQ(p.screenY, 99);
  // About y: x turns into depth as well, z into -x.
  WriteSingleVertexModel(20, 0, 3, {.tz = UNIT_SCALE_TZ, .angleY = 90});
  TransformObject();
  EXPECT_EQ(ProjectedAt(0).depth, UNIT_SCALE_TZ + 20);
  EXPECT_EQ(ProjectedAt(0).screenX, 159 - 2);  // -3 * 1024 / 1044 = -2.94
}

TEST(TransformVertices, TranslationIsAddedAfterTheTurn) {
  WriteSingleVertexModel(10, 0, 0, {.tx = 30, .ty = -20, .tz = UNIT_SCALE_TZ, .angleZ = 90});
  TransformObject();
  const Projected p = ProjectedAt(0);
  EXPECT_EQ(p.screenX, 159 + 30);
  EXPECT_EQ(p.screenY, 99 + 10 - 20);
}

TEST(TransformVertices, ShadeFollowsDepthAndIsClamped) {
  struct Case {
    int depth, shade;
  };
  const Case cases[] = {{-441, 0}, {-440, 0}, {-425, 0}, {-424, 1}, {0, 27}, {567, 62}, {568, 63}, {1000, 63}};
  for (const Case& c : cases) {
    WriteSingleVertexModel(0, 0, 0, {.tz = c.depth});
    TransformObject();
    EXPECT_EQ(ProjectedAt(0).depth, c.depth);
    EXPECT_EQ(ProjectedAt(0).shade, c.shade) << "depth " << c.depth;
  }
}

// One four-cornered face (n = 5) on vertices at the given depths.
void WriteDepthQuad(int z0, int z1, int z2, int z3) {
  WriteModel({1, 4, 1, 0, 0, 0, 0, 0, 0,                     //
              -10, -10, z0, 10, -10, z1, 10, 10, z2, -10, 10, z3,  //
              4, 5, 1, 0, 0, 2, 20, 0, 3, 20, 20, 4, 0, 20, 1, 0, 0});
}

TEST(BuildPolygon, DepthKeyIsTheFlooredMeanOverAllEntries) {
  WriteDepthQuad(10, 20, 30, 40);  // the first corner counts twice: 110 / 5
  TransformObject();
  EXPECT_EQ(FaceTable.depthKey[0], static_cast<std::uint32_t>(DEPTH_KEY_OFFSET + 22));

  WriteDepthQuad(-1, 0, 0, 0);  // a mean of -0.4 rounds down
  TransformObject();
  EXPECT_EQ(FaceTable.depthKey[0], static_cast<std::uint32_t>(DEPTH_KEY_OFFSET - 1));
}

TEST(BuildPolygon, RecordCarriesBiasedUAndQuarterShade) {
  WriteModel({1, 3, 1, 0, 0, 0, 0, 0, 0,  //
              0, 0, 0, 50, 0, 0, 0, 50, 100,
              4, 4, 1, 5, 6, 2, 70, 8, 3, 9, 130, 1, 15, 6});  // closing u 10 from the first
  TransformObject();
  const std::uint16_t entries = 3 * ProjectedVertex::SIZE + PolygonRecord::ENTRIES;
  auto entry = [entries](int k, std::uint16_t field) {
    return PolygonBuffer.SignedWord(static_cast<std::uint16_t>(entries + k * PolygonRecord::ENTRY_SIZE + field));
  };
  EXPECT_EQ(PolygonBuffer.SignedWord(3 * ProjectedVertex::SIZE + PolygonRecord::KIND), 4);
  EXPECT_EQ(PolygonBuffer.SignedWord(3 * ProjectedVertex::SIZE + PolygonRecord::ENTRY_COUNT), 4);
  EXPECT_EQ(entry(0, PolygonRecord::U), 5 + TEXTURE_U_BIAS);
  EXPECT_EQ(entry(1, PolygonRecord::V), 8);
  EXPECT_EQ(entry(3, PolygonRecord::U), 15 + TEXTURE_U_BIAS);
  EXPECT_EQ(entry(3, PolygonRecord::V), 6);
  // Vertex 3 lies at depth 100: shade (540 >> 4) = 33, a quarter of it 8.
  EXPECT_EQ(entry(2, PolygonRecord::SHADE), 8);
  EXPECT_EQ(entry(0, PolygonRecord::SHADE), 6);
  EXPECT_EQ(entry(2, PolygonRecord::SCREEN_X), ProjectedAt(2).screenX);
  EXPECT_EQ(entry(1, PolygonRecord::SCREEN_Y), ProjectedAt(1).screenY);
}

TEST(TransformObject, BandRestartsEmptyAndWidensByEveryEntry) {
  // Rows 10 and 250 at scale 1; the face visits the lower vertex only in
  // its middle entry.
  WriteModel({1, 2, 1, 0, 0, UNIT_SCALE_TZ, 0, 0, 0, 0, 10 - 99, 0, 0, 250 - 99, 0,  //
              4, 3, 1, 0, 0, 2, 0, 0, 1, 0, 0});
  bandTop = 50;
  bandBottom = 60;
  TransformObject();
  EXPECT_EQ(lastBandTop, 50);
  EXPECT_EQ(lastBandBottom, 60);
  EXPECT_EQ(bandTop, 10);
  EXPECT_EQ(bandBottom, 250);
}

TEST(TransformObject, FullBandModeStartsFromTheWholeFrame) {
  WriteModel({1, 2, 1, 0, 0, UNIT_SCALE_TZ, 0, 0, 0, 0, 20 - 99, 0, 0, 150 - 99, 0,  //
              4, 3, 1, 0, 0, 2, 0, 0, 1, 0, 0});
  struct Case {
    int mode, top, bottom;
  };
  for (const Case& c : {Case{1, 0, 199}, Case{2, 20, 150}, Case{0, 20, 150}}) {
    fullBandMode = static_cast<std::int16_t>(c.mode);
    TransformObject();
    EXPECT_EQ(bandTop, c.top) << "mode " << c.mode;
    EXPECT_EQ(bandBottom, c.bottom) << "mode " << c.mode;
  }
}

TEST(TransformObject, FacesFillTheTableFromItsStart) {
  WriteModel({2,                                                                //
              1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4, 2, 1, 0, 0, 1, 0, 0,          // part 1
              2, 2, 0, 0, 0, 0, 0, 0, 1, 1, 1, 2, 2, 2, 4, 3, 1, 0, 0, 2, 0, 0, 1, 0, 0,  // part 2
              4, 2, 2, 0, 0, 2, 0, 0});
  faceTableStart = 7;
  TransformObject();
  EXPECT_EQ(faceCount, 3);
  // Part 1: one vertex (8 bytes), one record of 2 entries (24 bytes); part 2
  // follows directly with its two vertices and its records.
  EXPECT_EQ(FaceTable.recordOffset[7], 8);
  EXPECT_EQ(FaceTable.recordOffset[8], 8 + 24 + 16);
  EXPECT_EQ(FaceTable.recordOffset[9], 8 + 24 + 16 + 34);
  // Part 2's face on its own vertex 2 (model (2, 2, 2) at depth 2).
  EXPECT_EQ(FaceTable.depthKey[9], static_cast<std::uint32_t>(DEPTH_KEY_OFFSET + 2));
}

TEST(TransformObject, ModelHeaderIsReadAtEveryCall) {
  WriteSingleVertexModel(0, 0, 0, {.tz = UNIT_SCALE_TZ});
  TransformObject();
  EXPECT_EQ(ProjectedAt(0).screenX, 159);
  FirstPart.tx = 25;
  FirstPart.ty -= 4;
  TransformObject();
  EXPECT_EQ(ProjectedAt(0).screenX, 184);
  EXPECT_EQ(ProjectedAt(0).screenY, 95);
}

TEST(FirstPart, WordsAreTheHeaderOfTheModelsFirstPart) {
  FirstPart.tx = 390;
  FirstPart.angleZ = -2;
  FirstPart.angleZ += 8;
  FirstPart.ty = FirstPart.tx;
  EXPECT_EQ(ObjectModel.SignedWord(6), 390);
  EXPECT_EQ(ObjectModel.SignedWord(8), 390);
  EXPECT_EQ(ObjectModel.SignedWord(16), 6);
  FirstPart.angleX = 32767;
  FirstPart.angleX += 1;  // wraps as a 16-bit sum
  EXPECT_EQ(static_cast<std::int16_t>(FirstPart.angleX), -32768);
  // Read as signed words, as the timeline compares them.
  EXPECT_TRUE(FirstPart.tx >= -190);
  FirstPart.tx = -200;
  EXPECT_FALSE(FirstPart.tx >= -190);
}

}  // namespace
