/*
 * Checks the built-in object model and texture against fixed figures, then what TransformObject
 * makes of the model. ReadModel decodes the words in ObjectModel into vectors, from which the
 * tests check sizes, planes, outlines and texture ranges. The later tests run TransformObject and
 * read its results from shared globals: projected vertices, FaceTable, PolygonBuffer and the band
 * limits. The model numbers its vertices and faces from 1, these results count from 0, so face f +
 * 1 is table entry f.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "assets/builtin_data.h"
#include "assets/data_segment.h"
#include "render3d/band.h"
#include "render3d/object_model.h"
#include "render3d/transform.h"
#include "tests/render3d/render3d_fixtures.h"
#include "tools/make-model/model_text.h"

namespace {

struct Entry {
  int vertex, u, v;
};
struct Face {
  int kind;
  std::vector<Entry> entries;
};
struct Vertex {
  int x, y, z;
};

// The built-in model as the show finds it in ObjectModel.
struct Model {
  int parts, vertexCount, faceCount;
  std::vector<int> motion;
  std::vector<Vertex> vertices;  // from index 1
  std::vector<Face> faces;       // from index 1
  std::size_t bytes;
};

// Takes a header of 9 words, 3 words per vertex, then for a face its kind, its entry count and 3
// words per entry. The cursor ends just past the last entry and so gives the model's length: 18 +
// 98 * 6 + 90 * 4 + 466 * 6 = 3762 bytes.
Model ReadModel() {
  std::uint16_t at = 0;
  auto word = [&at] {
    const int w = ObjectModel.SignedWord(at);
    at = static_cast<std::uint16_t>(at + 2);
    return w;
  };
  Model m{};
  m.parts = word();
  m.vertexCount = word();
  m.faceCount = word();
  for (int i = 0; i < 6; ++i) m.motion.push_back(word());
  m.vertices.push_back({});
  // word() moves the cursor, so the order of the calls matters. A braced list evaluates its
  // elements from left to right, which the arguments of an ordinary function call would not
  // promise.
  for (int i = 0; i < m.vertexCount; ++i) m.vertices.push_back({word(), word(), word()});
  m.faces.push_back({});
  for (int f = 0; f < m.faceCount; ++f) {
    Face face{word(), {}};
    const int n = word();
    for (int k = 0; k < n; ++k) face.entries.push_back({word(), word(), word()});
    m.faces.push_back(face);
  }
  m.bytes = at;
  return m;
}

TEST(BuiltInModel, HasTheDescribedSizesAndPlanes) {
  const Model m = ReadModel();
  EXPECT_EQ(m.bytes, OBJECT_MODEL_SIZE);
  EXPECT_EQ(m.parts, 1);
  EXPECT_EQ(m.vertexCount, 98);
  EXPECT_EQ(m.faceCount, 90);
  EXPECT_EQ(m.motion, std::vector<int>(6, 0));
  EXPECT_EQ(ObjectModel[1519], 0);  // PictureBuffer's last byte

  int minX = 999, maxX = -999, minY = 999, maxY = -999;
  for (int i = 1; i <= 49; ++i) {
    const Vertex& front = m.vertices[i];
    const Vertex& back = m.vertices[i + 49];
    EXPECT_EQ(front.z, -5) << i;
    EXPECT_EQ(back.z, 5) << i;
    EXPECT_EQ(back.x, front.x) << i;
    EXPECT_EQ(back.y, front.y) << i;
    EXPECT_LE(std::hypot(front.x, front.y, front.z), 76.0) << i;
    minX = std::min(minX, front.x);
    maxX = std::max(maxX, front.x);
    minY = std::min(minY, front.y);
    maxY = std::max(maxY, front.y);
  }
  EXPECT_EQ(minX, -70);
  EXPECT_EQ(maxX, 70);
  EXPECT_EQ(minY, -71);
  EXPECT_EQ(maxY, 70);
}

TEST(BuiltInModel, FacesAreGroupedByPlaneWithTheDescribedCounts) {
  const Model m = ReadModel();
  std::set<int> used;
  std::vector<int> counts[3];  // entry counts of front, back and rim faces
  int total = 0;
  for (int f = 1; f <= 90; ++f) {
    const Face& face = m.faces[f];
    EXPECT_EQ(face.kind, 4) << f;
    const int group = f <= 21 ? 0 : (f <= 42 ? 1 : 2);
    counts[group].push_back(static_cast<int>(face.entries.size()));
    total += static_cast<int>(face.entries.size());
    int front = 0, back = 0;
    std::set<int> corners;
    // The closing entry is left out so that the corner it repeats counts once. corners is a set,
    // so its size falls short of front + back as soon as a vertex comes twice.
    for (std::size_t k = 0; k + 1 < face.entries.size(); ++k) {
      const int i = face.entries[k].vertex;
      used.insert(i);
      corners.insert(i);
      (i <= 49 ? front : back) += 1;
    }
    EXPECT_EQ(face.entries.back().vertex, face.entries.front().vertex) << "face " << f << " is not closed";
    EXPECT_EQ(static_cast<int>(corners.size()), front + back) << "face " << f << " repeats a corner";
    if (group == 0) {
      EXPECT_EQ(back, 0) << f;
    }
    if (group == 1) {
      EXPECT_EQ(front, 0) << f;
    }
    if (group == 2) {
      EXPECT_EQ(front, 2) << f;
      EXPECT_EQ(back, 2) << f;
    }
  }
  // Front and back have 2 * 4 + 12 * 5 + 4 * 6 + 3 * 7 = 113 entries apiece and the rim has 48 * 5
  // = 240, closing entries included: 2 * 113 + 240 = 466.
  EXPECT_EQ(total, 466);
  auto tally = [](const std::vector<int>& c, int n) { return std::count(c.begin(), c.end(), n); };
  for (int group : {0, 1}) {
    EXPECT_EQ(tally(counts[group], 4), 2) << group;
    EXPECT_EQ(tally(counts[group], 5), 12) << group;
    EXPECT_EQ(tally(counts[group], 6), 4) << group;
    EXPECT_EQ(tally(counts[group], 7), 3) << group;
  }
  EXPECT_EQ(tally(counts[2], 5), 48);
  // Vertices 39 and 88 are a front and back pair (88 = 39 + 49) that no face refers to.
  EXPECT_EQ(used.size(), 96u);
  EXPECT_EQ(used.count(39), 0u);
  EXPECT_EQ(used.count(88), 0u);
}

TEST(BuiltInModel, TextureCoordinatesLieInTheDescribedRanges) {
  const Model m = ReadModel();
  struct Range {
    int minU = 999, maxU = -999, minV = 999, maxV = -999;
    void Add(const Entry& e) {
      minU = std::min(minU, e.u), maxU = std::max(maxU, e.u);
      minV = std::min(minV, e.v), maxV = std::max(maxV, e.v);
    }
  };
  Range front, back, all;
  int seamBands = 0, closedWhole = 0, skewed = 0;
  for (int f = 1; f <= 90; ++f) {
    const Face& face = m.faces[f];
    Range own;
    for (const Entry& e : face.entries) {
      own.Add(e);
      all.Add(e);
      if (f <= 21) front.Add(e);
      if (f > 21 && f <= 42) back.Add(e);
    }
    if (f > 42) {
      const bool seam = own.minV == 165 && own.maxV == 175;
      seamBands += seam;
      if (!seam) {
        EXPECT_EQ(own.minV, 145) << f;
        EXPECT_EQ(own.maxV, 157) << f;
      }
    }
    const Entry& first = face.entries.front();
    const Entry& last = face.entries.back();
    // A closing entry repeats the first vertex but not necessarily its u. The two counters
    // together cover all 90 faces: 86 close on the same u and v, 4 with u shifted by 10. The
    // closing u can therefore not be taken from the first entry.
    if (last.u == first.u && last.v == first.v) ++closedWhole;
    if (std::abs(last.u - first.u) == 10 && last.v == first.v) ++skewed;
  }
  EXPECT_EQ(seamBands, 1);
  EXPECT_EQ(closedWhole, 86);
  EXPECT_EQ(skewed, 4);
  EXPECT_EQ(std::vector<int>({all.minU, all.maxU, all.minV, all.maxV}), std::vector<int>({0, 189, 0, 175}));
  EXPECT_EQ(std::vector<int>({front.minU, front.maxU, front.minV, front.maxV}), std::vector<int>({0, 159, 0, 140}));
  EXPECT_EQ(std::vector<int>({back.minU, back.maxU, back.minV, back.maxV}), std::vector<int>({70, 189, 0, 140}));
}

TEST(BuiltInModel, IsTheConversionOfItsReadableSource) {
  std::string text, error;
  TextModel model;
  ASSERT_TRUE(ReadTextFile(std::string(INTRO_SOURCE_DIR) + "/assets/object_model.txt", text, error)) << error;
  ASSERT_TRUE(ParseModelText(text, model, error)) << error;
  const std::vector<std::uint8_t> words = ModelWords(model);
  // The sizes must match first, because std::equal reads as many bytes from the built-in array as
  // words holds.
  ASSERT_EQ(words.size(), BuiltInObjectModel_SIZE);
  EXPECT_TRUE(std::equal(words.begin(), words.end(), BuiltInObjectModel))
      << "assets/object_model.bin is stale: run make-model";
}

// Palette ramps that no scene rewrites from the fly-by on (the lens and
// credits set-ups rewrite 0-31, 64-95, 128-159, 192-223; 240-255 go black).
bool InSteadyRamp(std::uint8_t index) {
  const int ramp = index >> 4;
  return ramp == 2 || ramp == 3 || ramp == 6 || ramp == 7 || ramp == 10 || ramp == 11 || ramp == 14;
}

TEST(BuiltInTexture, EveryTexelCanTakeTheDepthShadeWithinItsRamp) {
  ASSERT_EQ(BuiltInObjectTexture_SIZE, OBJECT_TEXTURE_SIZE);
  for (std::size_t i = 0; i < OBJECT_TEXTURE_SIZE; ++i) {
    const std::uint8_t texel = ObjectTexture[static_cast<std::uint16_t>(i)];
    ASSERT_TRUE(InSteadyRamp(texel)) << "texel " << i % 256 << ", " << i / 256 << " is " << int(texel);
    // The record shade of the bug is at most 6 in every scene.
    ASSERT_GE(texel & 15, 6) << "texel " << i % 256 << ", " << i / 256 << " is " << int(texel);
  }
}

TEST(BuiltInModel, TurnedAboutZOnlyEveryFaceKeepsItsPlanesDepthKey) {
  for (int angle : {0, 37, 311, -170}) {
    FirstPart.angleZ = static_cast<std::int16_t>(angle);
    TransformObject();
    for (int i = 0; i < 98; ++i) {
      ASSERT_EQ(std::abs(ProjectedAt(i).depth), 5) << i;
      ASSERT_EQ(ProjectedAt(i).shade, 27) << i;
    }
    for (int f = 0; f < 90; ++f) {
      // Front and back faces have a single depth. The rim's -1 fits a mean over all five entries
      // with a front vertex counted again as the closing one: (3 * -5 + 2 * 5) / 5 = -1.
      const std::int32_t expected = f < 21 ? -5 : (f < 42 ? 5 : -1);
      EXPECT_EQ(FaceTable.depthKey[f], static_cast<std::uint32_t>(DEPTH_KEY_OFFSET + expected))
          << "face " << f + 1 << " at angleZ " << angle;
      const std::uint16_t record = FaceTable.recordOffset[f];
      EXPECT_EQ(PolygonBuffer.SignedWord(static_cast<std::uint16_t>(record + PolygonRecord::ENTRIES + PolygonRecord::SHADE)), 6);
    }
  }
}

TEST(BuiltInModel, RecordsFollowTheVerticesBackToBack) {
  const Model m = ReadModel();
  TransformObject();
  EXPECT_EQ(faceCount, 90);
  // Records start right after the 98 projected vertices of 8 bytes. A record takes 4 bytes plus 10
  // per entry, so a face with 5 entries moves the next offset on by 54.
  std::uint16_t expected = 98 * ProjectedVertex::SIZE;
  EXPECT_EQ(expected, 784);
  for (int f = 0; f < 90; ++f) {
    ASSERT_EQ(FaceTable.recordOffset[f], expected) << "face " << f + 1;
    const auto& entries = m.faces[f + 1].entries;
    // The closing entry's u, stored whole, plus the bias.
    const std::uint16_t last = static_cast<std::uint16_t>(expected + PolygonRecord::ENTRIES +
                                                          (entries.size() - 1) * PolygonRecord::ENTRY_SIZE);
    EXPECT_EQ(PolygonBuffer.SignedWord(static_cast<std::uint16_t>(last + PolygonRecord::U)),
              entries.back().u + TEXTURE_U_BIAS)
        << "face " << f + 1;
    expected = static_cast<std::uint16_t>(expected + 4 + 10 * entries.size());
  }
}

TEST(BuiltInModel, FirstFlyByFrameLiesBelowTheScreen) {
  FirstPart.tx = 390;
  FirstPart.ty = 310;
  TransformObject();
  // At this stage the bottom is not clamped to the screen's 200 rows. The top reads 200 although
  // the highest vertex in use is at row 218.
  EXPECT_EQ(bandTop, 200);
  EXPECT_EQ(bandBottom, 289);
  int lowest = 999;
  // Indices 38 and 87 are vertices 39 and 88, which belong to no face.
  for (int i = 0; i < 98; ++i)
    if (i != 38 && i != 87) lowest = std::min(lowest, ProjectedAt(i).screenY);
  EXPECT_EQ(lowest, 218);

  fullBandMode = 1;
  TransformObject();
  EXPECT_EQ(bandTop, 0);
  EXPECT_EQ(bandBottom, 289);
}

}  // namespace
