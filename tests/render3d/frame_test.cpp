/*
 * Checks the steps from a transformed model to a finished screen, which pass their data through
 * globals. TransformObject fills FaceTable and the band, SortFaces orders the table, DrawObject
 * paints in that order and clamps the band, and PresentBand and ClearBand work on the rows it
 * leaves, so a frame needs the calls in this order. SortFaces and DrawObject are also compared
 * with plain references, an exchange sort and a loop over single polygons, on data from fixed
 * random seeds.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "assets/builtin_data.h"
#include "assets/data_segment.h"
#include "assets/shared_buffers.h"
#include "platform/interrupts.h"
#include "platform/machine_testing.h"
#include "platform/video_memory.h"
#include "render3d/band.h"
#include "render3d/draw_object.h"
#include "render3d/object_model.h"
#include "render3d/rasterizer.h"
#include "render3d/transform.h"
#include "tests/render3d/render3d_fixtures.h"

namespace {

struct SortCase {
  std::string name;
  std::vector<std::uint32_t> keys;
  std::vector<int> order;  // which original entries end where
};

TEST(SortFaces, LargestKeyFirstAndNotStable) {
  // In the first case entry 0 is swapped with entry 2, which gives {2, 1, 1}; the equal keys are
  // then left alone, so the original entries end as 2, 1, 0. In the last case 70000 must stay
  // ahead of 65535: cut to 16 bits it would be 4464 and sort behind.
  const SortCase cases[] = {
      {"equal keys change their order", {1, 1, 2}, {2, 1, 0}},
      {"rising keys reverse", {1, 2, 3}, {2, 1, 0}},
      {"equal keys stay", {5, 5, 5, 5}, {0, 1, 2, 3}},
      {"single entry", {9}, {0}},
      {"falling keys stay", {70000, 65535, 3}, {0, 1, 2}},
  };
  for (const SortCase& c : cases) {
    faceTableStart = 3;
    faceCount = static_cast<std::uint16_t>(c.keys.size());
    for (std::size_t i = 0; i < c.keys.size(); ++i) {
      FaceTable.recordOffset[3 + i] = static_cast<std::uint16_t>(100 + i);
      FaceTable.depthKey[3 + i] = c.keys[i];
    }
    FaceTable.depthKey[3 + c.keys.size()] = 1000000;  // past faceCount: never read
    SortFaces();
    for (std::size_t i = 0; i < c.order.size(); ++i) {
      EXPECT_EQ(FaceTable.recordOffset[3 + i], 100 + c.order[i]) << c.name << ", position " << i;
      EXPECT_EQ(FaceTable.depthKey[3 + i], c.keys[c.order[i]]) << c.name << ", position " << i;
    }
  }
}

// The exchange sort written out plainly, one exchange at a time, on copies of
// the table.
void ExchangeSort(std::vector<std::uint32_t>& keys, std::vector<std::uint16_t>& offsets) {
  for (std::size_t i = 0; i < keys.size(); ++i) {
    for (std::size_t j = i; j < keys.size(); ++j) {
      // Keys compare as signed, so 0xFFFFFFFF counts as -1 and sorts behind 0. The strict
      // comparison does not exchange equal keys, but a swap with a larger key can still carry one
      // past its equal.
      if (static_cast<std::int32_t>(keys[i]) < static_cast<std::int32_t>(keys[j])) {
        std::swap(keys[i], keys[j]);
        std::swap(offsets[i], offsets[j]);
      }
    }
  }
}

struct KeyPattern {
  std::string name;
  // index counts from the start of the sorted range, so it is negative for entries before it.
  std::function<std::uint32_t(int index, std::mt19937& random)> key;
};

struct TablePlace {
  int start, count;
};

// The whole FaceTable after SortFaces must be what the plain exchange sort
// makes of the sorted range, and untouched outside it: keys and offsets, ties
// in the sort's own order.
TEST(SortFaces, MatchesThePlainExchangeSortOnEveryTable) {
  const std::uint32_t extremes[] = {0x80000000u, 0x80000001u, 0xFFFFFFFFu, 0, 1, 0x7FFFFFFFu};
  const KeyPattern patterns[] = {
      {"few keys, many ties", [](int, std::mt19937& r) { return 64530u + r() % 4 * 5; }},
      {"some ties", [](int, std::mt19937& r) { return r() % 40; }},
      {"all equal", [](int, std::mt19937&) { return 64534u; }},
      {"ascending", [](int i, std::mt19937&) { return static_cast<std::uint32_t>(i); }},
      {"ascending in runs", [](int i, std::mt19937&) { return static_cast<std::uint32_t>(i / 3); }},
      {"descending", [](int i, std::mt19937&) { return static_cast<std::uint32_t>(1000 - i); }},
      {"sawtooth", [](int i, std::mt19937&) { return static_cast<std::uint32_t>(i % 5); }},
      {"signed around zero", [](int, std::mt19937& r) { return static_cast<std::uint32_t>(r() % 7) - 3u; }},
      {"any 32 bits", [](int, std::mt19937& r) { return static_cast<std::uint32_t>(r()); }},
      {"the signed extremes", [&extremes](int, std::mt19937& r) { return extremes[r() % std::size(extremes)]; }},
  };
  // Counts of 0 and 1 leave nothing to exchange, 7 to 9 and 15 to 17 lie around 8 and 16, and the
  // last two places run to the end of the table.
  const TablePlace places[] = {{0, 0},  {0, 1},  {4, 1},   {0, 2},  {9, 3},  {0, 7},   {3, 8},  {0, 9},
                               {1, 15}, {0, 16}, {2, 17},  {0, 90}, {7, 91}, {13, 93}, {0, FACE_TABLE_CAPACITY},
                               {10, FACE_TABLE_CAPACITY - 10}};
  // One generator with a fixed seed feeds all the tables, so a failure repeats exactly. Adding or
  // moving a pattern or a place can change the random keys that follow it.
  std::mt19937 random(1994);
  for (const KeyPattern& pattern : patterns) {
    for (const TablePlace& place : places) {
      std::vector<std::uint32_t> keys(FACE_TABLE_CAPACITY);
      std::vector<std::uint16_t> offsets(FACE_TABLE_CAPACITY);
      for (int i = 0; i < FACE_TABLE_CAPACITY; ++i) {
        keys[i] = pattern.key(i - place.start, random);
        // The offsets all differ, so entries with equal keys can still be told apart after the
        // sort.
        offsets[i] = static_cast<std::uint16_t>(1000 + 7 * i);
        FaceTable.depthKey[i] = keys[i];
        FaceTable.recordOffset[i] = offsets[i];
      }
      std::vector<std::uint32_t> sortedKeys(keys.begin() + place.start, keys.begin() + place.start + place.count);
      std::vector<std::uint16_t> sortedOffsets(offsets.begin() + place.start,
                                               offsets.begin() + place.start + place.count);
      ExchangeSort(sortedKeys, sortedOffsets);
      // The sorted range goes back among the untouched entries, so that comparing the whole table
      // also catches a write outside the range.
      std::copy(sortedKeys.begin(), sortedKeys.end(), keys.begin() + place.start);
      std::copy(sortedOffsets.begin(), sortedOffsets.end(), offsets.begin() + place.start);

      faceTableStart = static_cast<std::uint16_t>(place.start);
      faceCount = static_cast<std::uint16_t>(place.count);
      SortFaces();
      const std::string table =
          pattern.name + ", " + std::to_string(place.count) + " entries from " + std::to_string(place.start);
      for (int i = 0; i < FACE_TABLE_CAPACITY; ++i) {
        ASSERT_EQ(FaceTable.depthKey[i], keys[i]) << table << ": key at entry " << i;
        ASSERT_EQ(FaceTable.recordOffset[i], offsets[i]) << table << ": offset at entry " << i;
      }
    }
  }
}

// A one-face model: a rectangle at projection scale 1 between the given
// screen rows and columns.
void WriteRectangleModel(int left, int top, int right, int bottom) {
  // One part, four vertices, one face, then the motion, whose third value of -1024 gives scale 1.
  // The projection's origin is column 159, row 99, so left = 10 is stored as x = -149 and lands on
  // column 159 - 149 = 10. The fifth entry returns to vertex 1 to close the outline.
  WriteModel({1, 4, 1, 0, 0, -1024, 0, 0, 0,  //
              left - 159, top - 99, 0, right - 159, top - 99, 0, right - 159, bottom - 99, 0, left - 159, bottom - 99, 0,
              4, 5, 1, 0, 0, 2, 0, 0, 3, 0, 0, 4, 0, 0, 1, 0, 0});
}

void Frame() {
  TransformObject();
  SortFaces();
  DrawObject();
}

struct BandCase {
  std::string name;
  int left, top, right, bottom;  // the rectangle, on screen
  int lastTop, lastBottom;       // the band before the frame
  int bandTop, bandBottom, presentTop, presentBottom;
};

TEST(DrawObject, ClampsTheBandAndJoinsItWithTheLastOne) {
  const BandCase cases[] = {
      {"moved down", 10, 60, 100, 110, 50, 100, 60, 110, 50, 110},
      {"wholly above", 10, -80, 100, -20, 50, 100, 0, 0, 0, 100},
      {"wholly below", 10, 220, 100, 300, 50, 100, 199, 199, 50, 199},
      {"beside the screen", 330, 40, 400, 90, 40, 90, 40, 90, 40, 90},
      {"over the whole height", 10, -10, 100, 250, 50, 100, 0, 199, 0, 199},
  };
  for (const BandCase& c : cases) {
    WriteRectangleModel(c.left, c.top, c.right, c.bottom);
    // Before a frame these globals hold the previous band. The frame replaces it with its own and
    // joins the two for presenting: 50 to 100 and 60 to 110 give 50 to 110. A rectangle wholly
    // above the screen leaves the empty band 0 to 0, which still pulls presentTop up to row 0.
    bandTop = static_cast<std::int16_t>(c.lastTop);
    bandBottom = static_cast<std::int16_t>(c.lastBottom);
    Frame();
    EXPECT_EQ(bandTop, c.bandTop) << c.name;
    EXPECT_EQ(bandBottom, c.bandBottom) << c.name;
    EXPECT_EQ(bandHeight, c.bandBottom - c.bandTop) << c.name;
    EXPECT_EQ(presentTop, c.presentTop) << c.name;
    EXPECT_EQ(presentBottom, c.presentBottom) << c.name;
    EXPECT_EQ(presentHeight, c.presentBottom - c.presentTop) << c.name;
  }
}

// Rows of a buffer that hold `value` in every byte.
std::vector<int> RowsHolding(const Buffer64K& buffer, std::uint8_t value) {
  std::vector<int> rows;
  for (int y = 0; y < 200; ++y) {
    bool all = true;
    for (int x = 0; x < 320 && all; ++x) all = buffer[static_cast<std::uint16_t>(y * 320 + x)] == value;
    if (all) rows.push_back(y);
  }
  return rows;
}

std::vector<int> Rows(int first, int end) {
  std::vector<int> rows;
  for (int y = first; y < end; ++y) rows.push_back(y);
  return rows;
}

TEST(PresentBand, CopiesTheJoinedBandAndClearBandTheNewOne) {
  // Last band rows 50 to 99, this frame's 60 to 109, drawn beside the screen
  // so that the marks in BackBuffer stay.
  WriteRectangleModel(400, 60, 500, 110);
  bandTop = 50;
  bandBottom = 100;
  Frame();
  // The two fill values tell copied rows (5) from kept ones (9). Both bands are presented, so that
  // what the last frame showed in rows 50 to 59 is replaced too, while ClearBand wipes only this
  // frame's rows 60 to 109.
  FillBuffer(BackBuffer, 5);
  FillBuffer(ScreenMemory, 9);
  PresentBand();
  EXPECT_EQ(RowsHolding(ScreenMemory, 5), Rows(50, 110));
  EXPECT_EQ(RowsHolding(ScreenMemory, 9).size(), 200u - 60u);
  EXPECT_EQ(ScreenMemory[64000], 9);

  ClearBand();
  EXPECT_EQ(RowsHolding(BackBuffer, 0), Rows(60, 110));
  EXPECT_EQ(BackBuffer[64000], 5);
}

TEST(PresentBand, FullBandCoversRowsUpTo198Only) {
  struct Case {
    int mode;
    std::vector<int> rows;
  };
  for (const Case& c : {Case{1, Rows(0, 199)}, Case{2, Rows(40, 90)}}) {
    WriteRectangleModel(400, 40, 500, 90);
    // Mode 1 widens the band to 0 and 199, and as the bottom is exclusive, row 199 is left out.
    // Mode 2 keeps the rectangle's own rows 40 to 89. The last band is set equal to the new one,
    // so joining them adds no rows.
    fullBandMode = static_cast<std::int16_t>(c.mode);
    bandTop = 40;
    bandBottom = 90;
    Frame();
    FillBuffer(BackBuffer, 5);
    FillBuffer(ScreenMemory, 9);
    PresentBand();
    ClearBand();
    EXPECT_EQ(RowsHolding(ScreenMemory, 5), c.rows) << "mode " << c.mode;
    EXPECT_EQ(RowsHolding(BackBuffer, 0), c.rows) << "mode " << c.mode;
  }
}

TEST(DrawObject, NearerFacesPaintOverFartherOnes) {
  // Two overlapping squares; the first listed is the nearer one.
  WriteModel({1, 8, 2, 0, 0, -1024, 0, 0, 0,                              //
              -20, -20, -5, 20, -20, -5, 20, 20, -5, -20, 20, -5,           // near
              -10, -10, 5, 30, -10, 5, 30, 30, 5, -10, 30, 5,               // far
              4, 5, 1, 0, 0, 2, 0, 0, 3, 0, 0, 4, 0, 0, 1, 0, 0,
              4, 5, 5, 1, 0, 6, 1, 0, 7, 1, 0, 8, 1, 0, 5, 1, 0});
  FillBuffer(ObjectTexture, 0);  // never done by the show; the tests' own texels
  ObjectTexture[TEXTURE_U_BIAS] = 40;
  ObjectTexture[TEXTURE_U_BIAS + 1] = 50;
  Frame();
  // Both squares cover this point, so the nearer one must have been painted last although the
  // model lists it first. The next point, 25 from the centre, is outside the near square, which
  // ends at 20, and shows the far one.
  EXPECT_EQ(BackPixel(159 + 5, 99 + 5), 40);
  EXPECT_EQ(BackPixel(159 + 25, 99 + 25), 50);
}

// What a frame's DrawObject leaves: the back buffer, the EdgeTable and the
// interrupt flag's record.
struct DrawnState {
  std::vector<std::uint8_t> pixels;
  std::vector<std::uint8_t> edgeTable;
  std::uint32_t masks;
  bool enabled;
};

// Copies the buffers, because the next StartFrame overwrites them. The mask counter runs on
// between draws, so only the difference from masksBefore belongs to this one.
DrawnState Drawn(std::uint32_t masksBefore) {
  const auto* table = reinterpret_cast<const std::uint8_t*>(EdgeTable);
  return {std::vector<std::uint8_t>(BackBuffer.Bytes(), BackBuffer.Bytes() + Buffer64K::SIZE),
          std::vector<std::uint8_t>(table, table + sizeof EdgeTable), InterruptMaskCount() - masksBefore,
          InterruptsEnabled()};
}

// Transforms and sorts the model, with the back buffer and the EdgeTable
// holding the same scrambled bytes each time.
void StartFrame() {
  // Seeding afresh in each call gives both draws the same start. Scrambled bytes stay wherever a
  // draw writes nothing, so a pixel or edge slot that only one of them writes will nearly always
  // show as a difference.
  std::mt19937 scramble(7);
  for (std::size_t i = 0; i < Buffer64K::SIZE; ++i)
    BackBuffer[static_cast<std::uint16_t>(i)] = scramble() & 0xFF;
  auto* table = reinterpret_cast<std::uint8_t*>(EdgeTable);
  for (std::size_t i = 0; i < sizeof EdgeTable; ++i) table[i] = scramble() & 0xFF;
  TransformObject();
  SortFaces();
}

// DrawObject against every face drawn in table order with DrawShadedPolygon.
void ExpectDrawnAsFaceAfterFace(const std::string& scene) {
  StartFrame();
  std::uint32_t before = InterruptMaskCount();
  for (int i = 0; i < faceCount; ++i) {
    // The drawing call takes the address of the entry count, while FaceTable holds that of the
    // record.
    DrawShadedPolygon(
        static_cast<std::uint16_t>(FaceTable.recordOffset[faceTableStart + i] + PolygonRecord::ENTRY_COUNT));
  }
  SettleBand();
  const DrawnState expected = Drawn(before);

  StartFrame();
  before = InterruptMaskCount();
  DrawObject();
  const DrawnState got = Drawn(before);
  // Covers the whole buffer, so the bytes past the 64000 screen pixels are compared too.
  for (std::size_t i = 0; i < Buffer64K::SIZE; ++i) {
    ASSERT_EQ(got.pixels[i], expected.pixels[i]) << scene << ": pixel " << i % 320 << ", " << i / 320;
  }
  EXPECT_EQ(got.edgeTable, expected.edgeTable) << scene;
  EXPECT_EQ(got.masks, expected.masks) << scene;
  EXPECT_EQ(got.enabled, expected.enabled) << scene;
}

// The built-in object, its back faces hidden by its front ones: placed as the
// show places it and at random.
TEST(DrawObject, LeavesWhatDrawingTheFacesOneAfterAnotherLeaves) {
  std::copy(BuiltInObjectModel, BuiltInObjectModel + BuiltInObjectModel_SIZE, ObjectModel.Bytes());
  currentTexture = ObjectTexture;
  const std::pair<std::string, Motion> placements[] = {
      {"nearest", {3, -18, -1000, 200, -500, 1111}},
      {"in view", {250, 200, 0, 0, 0, 320}},
      {"wholly below", {390, 310, 0, 0, 0, 0}},
      {"across the left edge", {-150, 0, -600, 100, 300, 700}},
      {"across the right edge", {160, 40, -700, -300, 900, 50}},
      {"across the top", {0, -110, -800, 1500, 20, 400}},
      {"across the bottom", {-20, 100, -900, 600, -1200, 0}},
  };
  std::vector<std::pair<std::string, Motion>> scenes(std::begin(placements), std::end(placements));
  std::mt19937 random(26);
  // Both ends are included: within(-150, 150) adds a remainder of 0 to 300 to -150. The remainder
  // is unsigned and has to become an int before the addition, or a negative low would wrap.
  auto within = [&random](int low, int high) { return low + static_cast<int>(random() % (high - low + 1)); };
  for (int i = 0; i < 30; ++i) {
    // The braces fix the order of the within calls from left to right, so the seed gives the same
    // placements with any compiler.
    scenes.push_back({"random placement " + std::to_string(i),
                      {within(-250, 250), within(-150, 150), within(-1000, 300), within(-2048, 2047),
                       within(-2048, 2047), within(-2048, 2047)}});
  }
  for (const auto& [scene, m] : scenes) {
    // A scene sets all six values, so nothing of the previous placement carries over.
    FirstPart.tx = static_cast<std::int16_t>(m.tx);
    FirstPart.ty = static_cast<std::int16_t>(m.ty);
    FirstPart.tz = static_cast<std::int16_t>(m.tz);
    FirstPart.angleX = static_cast<std::int16_t>(m.angleX);
    FirstPart.angleY = static_cast<std::int16_t>(m.angleY);
    FirstPart.angleZ = static_cast<std::int16_t>(m.angleZ);
    ExpectDrawnAsFaceAfterFace(scene);
  }
}

// Large rectangles over one another at random depths and turns: spans wider
// than one window of taken columns, and columns off both sides of the screen.
TEST(DrawObject, OverlappingLargeFacesLeaveWhatFaceAfterFaceLeaves) {
  currentTexture = ObjectTexture;
  std::mt19937 random(1993);
  auto within = [&random](int low, int high) { return low + static_cast<int>(random() % (high - low + 1)); };
  for (int scene = 0; scene < 20; ++scene) {
    const int faces = within(2, 12);
    std::vector<int> model = {
        1, 4 * faces, faces, 0, 0, -1024, within(-300, 300), within(-300, 300), within(-2048, 2047)};
    for (int f = 0; f < faces; ++f) {
      const int x = within(-250, 250), y = within(-150, 150), z = within(-300, 300);
      // These are half sizes: a face can be 440 wide, more than the screen's 320 columns.
      const int w = within(10, 220), h = within(5, 100);
      for (const auto& [dx, dy] : {std::pair{-w, -h}, {w, -h}, {w, h}, {-w, h}}) {
        model.insert(model.end(), {x + dx, y + dy, z});
      }
    }
    for (int f = 0; f < faces; ++f) {
      model.insert(model.end(), {4, 5});
      // Face f has vertices 4f + 1 to 4f + 4 to itself; for f = 2 the entries name 9, 10, 11, 12
      // and 9 again. The closing entry draws its own u and v, so its texture position usually
      // differs from the first entry's.
      for (int corner : {0, 1, 2, 3, 0})
        model.insert(model.end(), {4 * f + corner + 1, within(0, 255), within(0, 255)});
    }
    // Words lie two bytes apart, negative ones in two's complement: -1024 is stored as 0xFC00.
    for (std::size_t i = 0; i < model.size(); ++i) {
      ObjectModel.SetWord(static_cast<std::uint16_t>(2 * i), static_cast<std::uint16_t>(model[i]));
    }
    ExpectDrawnAsFaceAfterFace("rectangles " + std::to_string(scene));
  }
}

TEST(CopyBackground, CopiesAllTwoHundredRows) {
  // The pattern repeats after 251 bytes, not after a row of 320, so neighbouring rows are 320 -
  // 251 = 69 steps apart and a copy shifted by a row would not match.
  for (int i = 0; i < 64000; ++i) PictureBuffer[static_cast<std::uint16_t>(i)] = static_cast<std::uint8_t>(i % 251);
  FillBuffer(BackBuffer, 3);
  CopyBackground();
  for (int i = 0; i < 64000; i += 997) ASSERT_EQ(BackBuffer[static_cast<std::uint16_t>(i)], i % 251) << i;
  EXPECT_EQ(BackBuffer[63999], 63999 % 251);
  EXPECT_EQ(BackBuffer[64000], 3);
}

}  // namespace
