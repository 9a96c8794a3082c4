#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "assets/shared_buffers.h"
#include "platform/headless.h"
#include "platform/interrupts.h"
#include "platform/machine_testing.h"
#include "render3d/edge_table.h"
#include "render3d/rasterizer.h"
#include "render3d/span_step.h"
#include "render3d/transform.h"
#include "tests/render3d/render3d_fixtures.h"

namespace {

// A texture of the tests' own, so that every texel is known.
std::uint8_t testTextureBytes[Buffer64K::SIZE];
const Buffer64K TestTexture{testTextureBytes};

void UseTexture(std::uint8_t fill) {
  FillBuffer(TestTexture, fill);
  currentTexture = TestTexture;
}

void SetTexel(int u, int v, std::uint8_t value) { TestTexture[static_cast<std::uint16_t>(v * 256 + u)] = value; }

// The rows a fill wrote, with the first and last written column of each.
struct WrittenRow {
  int row, first, last, count;
};
std::vector<WrittenRow> WrittenRows() {
  std::vector<WrittenRow> rows;
  for (int y = 0; y < 200; ++y) {
    WrittenRow r{y, -1, -1, 0};
    for (int x = 0; x < 320; ++x) {
      if (BackPixel(x, y) == 0) continue;
      if (r.first < 0) r.first = x;
      r.last = x;
      ++r.count;
    }
    if (r.count > 0) rows.push_back(r);
  }
  return rows;
}

// Closes an outline by repeating its first corner.
std::vector<RecordEntry> Closed(std::vector<RecordEntry> corners) {
  corners.push_back(corners.front());
  return corners;
}

struct Span {
  int row, first, last;
};

struct CoverageCase {
  std::string name;
  std::vector<RecordEntry> record;
  int firstRow, lastRow;          // rows written; firstRow -1 when none
  int firstColumn, lastColumn;    // on every written row, when not -1
  std::vector<Span> spans;        // rows whose extent is checked one by one
};

TEST(DrawShadedPolygon, CoversRowsAndColumnsByTheFillRules) {
  const CoverageCase cases[] = {
      {"triangle", Closed({{100, 10}, {150, 30}, {50, 20}}), 11, 29, -1, -1, {{11, 95, 101}, {29, 140, 146}}},
      {"rectangle clockwise", Closed({{50, 10}, {150, 10}, {150, 30}, {50, 30}}), 11, 29, 50, 149, {}},
      {"rectangle anticlockwise", Closed({{50, 10}, {50, 30}, {150, 30}, {150, 10}}), 11, 29, 50, 149, {}},
      {"column 0 walked first", Closed({{0, 10}, {0, 30}, {100, 30}, {100, 10}}), -1, -1, -1, -1, {}},
      {"column 0 walked last", Closed({{0, 10}, {100, 10}, {100, 30}, {0, 30}}), 11, 29, 0, 99, {}},
      {"long edge downward", Closed({{100, -200}, {100, 250}, {200, 0}}), -1, -1, -1, -1, {}},
      {"long edge upward", Closed({{100, -200}, {200, 0}, {100, 250}}), 0, 198, -1, -1, {{0, 100, 199}}},
      {"span of 330 columns", Closed({{-10, 10}, {320, 10}, {320, 30}, {-10, 30}}), -1, -1, -1, -1, {}},
      {"span of 320 columns", Closed({{-1, 10}, {319, 10}, {319, 30}, {-1, 30}}), 11, 29, 0, 318, {}},
      {"rows below the screen", Closed({{50, 200}, {150, 200}, {150, 230}, {50, 230}}), -1, -1, -1, -1, {}},
      {"rows above the screen", Closed({{50, -50}, {150, -50}, {150, 30}, {50, 30}}), 0, 29, 50, 149, {}},
      {"bottom beyond the screen", Closed({{50, 180}, {150, 180}, {150, 260}, {50, 260}}), 181, 198, 50, 149, {}},
      {"bottom on row 199", Closed({{50, 180}, {150, 180}, {150, 199}, {50, 199}}), 181, 198, 50, 149, {}},
      {"two equal entries", {{50, 50}, {50, 50}}, -1, -1, -1, -1, {}},
      {"corner at column 600", Closed({{300, 10}, {600, 10}, {600, 30}, {300, 30}}), -1, -1, -1, -1, {}},
  };
  for (const CoverageCase& c : cases) {
    SCOPED_TRACE(c.name);
    FillBuffer(BackBuffer, 0);
    UseTexture(7);
    WriteRecord(0, c.record);
    DrawShadedPolygon(0);
    EXPECT_TRUE(InterruptsEnabled());

    const std::vector<WrittenRow> rows = WrittenRows();
    if (c.firstRow < 0) {
      EXPECT_TRUE(rows.empty()) << rows.size() << " rows written, the first " << rows.front().row;
      continue;
    }
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(c.lastRow - c.firstRow + 1));
    EXPECT_EQ(rows.front().row, c.firstRow);
    EXPECT_EQ(rows.back().row, c.lastRow);
    for (const WrittenRow& r : rows) {
      EXPECT_EQ(r.count, r.last - r.first + 1) << "gap in row " << r.row;
      if (c.firstColumn < 0) continue;
      EXPECT_EQ(r.first, c.firstColumn) << "row " << r.row;
      EXPECT_EQ(r.last, c.lastColumn) << "row " << r.row;
    }
    for (const Span& s : c.spans) {
      const WrittenRow& r = rows[s.row - c.firstRow];
      EXPECT_EQ(r.first, s.first) << "row " << s.row;
      EXPECT_EQ(r.last, s.last) << "row " << s.row;
    }
  }
}

TEST(DrawShadedPolygon, MasksInterruptsForEveryEdgeAndEveryRow) {
  struct Case {
    std::string name;
    std::vector<RecordEntry> record;
    std::uint32_t masks;
  };
  const Case cases[] = {
      // 3 edges and rows 10 to 29, the top row included.
      {"triangle", Closed({{100, 10}, {150, 30}, {50, 20}}), 3 + 20},
      // Every row skipped for its width still masks.
      {"span of 330 columns", Closed({{-10, 10}, {320, 10}, {320, 30}, {-10, 30}}), 4 + 20},
      // Outline wholly below: rows 0 to 198 are scanned.
      {"rows below the screen", Closed({{50, 200}, {150, 200}, {150, 230}, {50, 230}}), 4 + 199},
      {"two equal entries", {{50, 50}, {50, 50}}, 1},
  };
  for (const Case& c : cases) {
    UseTexture(7);
    WriteRecord(0, c.record);
    const std::uint32_t before = InterruptMaskCount();
    DrawShadedPolygon(0);
    EXPECT_EQ(InterruptMaskCount() - before, c.masks) << c.name;
    EXPECT_TRUE(InterruptsEnabled()) << c.name;
  }
}

// A rectangle on rows 10 to 30 between two columns, with u, v and shade given
// at its left and right corners.
std::vector<RecordEntry> Band(int left, int right, int uLeft, int uRight, int v, int shadeLeft, int shadeRight) {
  return Closed({{left, 10, uLeft, v, shadeLeft},
                 {right, 10, uRight, v, shadeRight},
                 {right, 30, uRight, v, shadeRight},
                 {left, 30, uLeft, v, shadeLeft}});
}

std::vector<int> RowPixels(int y, int first, int last) {
  std::vector<int> pixels;
  for (int x = first; x <= last; ++x) pixels.push_back(BackPixel(x, y));
  return pixels;
}

TEST(DrawShadedPolygon, ClippedSpanKeepsTheTextureInPlace) {
  UseTexture(0);
  for (int u = 0; u < 256; ++u) SetTexel(u, 0, static_cast<std::uint8_t>(u + 1));
  WriteRecord(0, Band(-50, 100, 0, 150, 0, 0, 0));
  DrawShadedPolygon(0);
  EXPECT_EQ(BackPixel(0, 20), 50 + 1);
  EXPECT_EQ(BackPixel(99, 20), 149 + 1);
  EXPECT_EQ(BackPixel(100, 20), 0);
}

TEST(DrawShadedPolygon, UPastTheRowEndReadsTheNextRow) {
  UseTexture(0);
  for (int u = 250; u < 256; ++u) SetTexel(u, 5, static_cast<std::uint8_t>(100 + u - 250));
  for (int u = 0; u < 4; ++u) SetTexel(u, 6, static_cast<std::uint8_t>(200 + u));
  WriteRecord(0, Band(20, 30, 250, 260, 5, 0, 0));
  DrawShadedPolygon(0);
  EXPECT_EQ(RowPixels(20, 20, 29), (std::vector<int>{100, 101, 102, 103, 104, 105, 200, 201, 202, 203}));
}

TEST(DrawShadedPolygon, ShadeSubtractsItsFloorAndWraps) {
  struct Case {
    std::string name;
    std::uint8_t texel;
    int width, shadeLeft, shadeRight;
    std::vector<int> row;
  };
  const Case cases[] = {
      {"shade 5 under texel 3 wraps", 3, 4, 5, 5, {254, 254, 254, 254}},
      {"quarters floor to 0", 100, 4, 0, 1, {100, 100, 100, 100}},
      {"one step per column", 100, 8, 0, 8, {100, 99, 98, 97, 96, 95, 94, 93}},
      {"texel 0 is written too", 0, 2, 2, 2, {254, 254}},
  };
  for (const Case& c : cases) {
    FillBuffer(BackBuffer, 0);
    UseTexture(c.texel);
    WriteRecord(0, Band(40, 40 + c.width, 0, 0, 0, c.shadeLeft, c.shadeRight));
    DrawShadedPolygon(0);
    EXPECT_EQ(RowPixels(20, 40, 40 + c.width - 1), c.row) << c.name;
    EXPECT_EQ(BackPixel(40 + c.width, 20), 0) << c.name;
  }
}

TEST(DrawTransparentPolygon, KeepsThePixelBehindTexelZero) {
  // Odd columns of the texture hold 0; the shade is ignored.
  UseTexture(9);
  for (int v = 0; v < 256; ++v)
    for (int u = 1; u < 256; u += 2) SetTexel(u, v, 0);
  FillBuffer(BackBuffer, 77);
  WriteRecord(0, Band(10, 16, 0, 6, 3, 4, 4));
  DrawTransparentPolygon(0);
  EXPECT_EQ(RowPixels(20, 9, 16), (std::vector<int>{77, 9, 77, 9, 77, 9, 77, 77}));
  EXPECT_TRUE(InterruptsEnabled());

  // The shaded twin writes texel 0 as (0 - shade).
  DrawShadedPolygon(0);
  EXPECT_EQ(RowPixels(20, 10, 15), (std::vector<int>{5, 252, 5, 252, 5, 252}));
}

TEST(DrawShadedPolygon, ColumnZeroCrossingIsTakenForAnEmptyEntry) {
  // Both crossings of a row at column 0 and 10; the one at 0 arrives first
  // and is pushed into slot 1 by the next, so the row runs from 10 to 0 and
  // draws nothing. Arriving second, the 0 takes slot 0 and the row is drawn.
  UseTexture(7);
  FillBuffer(BackBuffer, 0);
  WriteRecord(0, Closed({{0, 10}, {0, 30}, {10, 30}, {10, 10}}));
  DrawShadedPolygon(0);
  EXPECT_TRUE(WrittenRows().empty());
  EXPECT_EQ(EdgeTable[20].slot[0].x, 10);
  EXPECT_EQ(EdgeTable[20].slot[1].x, 0);

  WriteRecord(0, Closed({{0, 10}, {10, 10}, {10, 30}, {0, 30}}));
  DrawShadedPolygon(0);
  EXPECT_EQ(WrittenRows().size(), 19u);
  EXPECT_EQ(EdgeTable[20].slot[0].x, 0);
  EXPECT_EQ(EdgeTable[20].slot[1].x, 10);
}

TEST(DrawShadedPolygon, ResultDoesNotDependOnEarlierCalls) {
  UseTexture(7);
  WriteRecord(0, Closed({{100, 10}, {150, 30}, {50, 20}}));
  FillBuffer(BackBuffer, 0);
  DrawShadedPolygon(0);
  const std::vector<WrittenRow> first = WrittenRows();

  WriteRecord(200, Closed({{10, 5}, {300, 5}, {300, 190}, {10, 190}}));
  DrawShadedPolygon(200);
  FillBuffer(BackBuffer, 0);
  DrawShadedPolygon(0);
  const std::vector<WrittenRow> again = WrittenRows();
  ASSERT_EQ(first.size(), again.size());
  for (std::size_t i = 0; i < first.size(); ++i) {
    EXPECT_EQ(first[i].first, again[i].first);
    EXPECT_EQ(first[i].last, again[i].last);
  }

  // An outline wholly below the screen scans rows 0 to 198, where the large
  // rectangle's crossings were left by the call before: none may be drawn.
  DrawShadedPolygon(200);
  FillBuffer(BackBuffer, 0);
  WriteRecord(400, Closed({{50, 200}, {150, 200}, {150, 230}, {50, 230}}));
  DrawShadedPolygon(400);
  EXPECT_TRUE(WrittenRows().empty());
}

}  // namespace

namespace {

TEST(DrawShadedPolygon, RecordThatWrapsAtTheBufferEndDrawsAsAnyOther) {
  // Entries are read whole where sixteen bytes lie before the buffer's end
  // and word by word nearer it: records starting a few bytes before the end
  // have their first entry cut by the wrap (or, at 65,534, their count); at
  // 65,520 the first two entries are read word by word without a wrap.
  UseTexture(0);
  for (int u = 0; u < 40; ++u) SetTexel(u, 3, static_cast<std::uint8_t>(20 + u));
  const std::vector<RecordEntry> outline = Closed({{10, 10, 0, 3, 2}, {60, 20, 30, 3, 2}, {10, 30, 0, 3, 2}});
  FillBuffer(BackBuffer, 0);
  WriteRecord(0, outline);
  DrawShadedPolygon(0);
  std::vector<std::uint8_t> expected(BackBuffer.Bytes(), BackBuffer.Bytes() + 64000);
  ASSERT_FALSE(WrittenRows().empty());

  for (std::uint16_t offset : {65530, 65526, 65534, 65520}) {
    FillBuffer(BackBuffer, 0);
    WriteRecord(offset, outline);
    DrawShadedPolygon(offset);
    EXPECT_EQ(std::vector<std::uint8_t>(BackBuffer.Bytes(), BackBuffer.Bytes() + 64000), expected) << offset;
  }
}

// The reciprocal steps against the division they stand for, for every
// difference a word can hold and every width a span can have, with both
// fraction widths the fill uses (the shade's wraps in its 32-bit shift).
TEST(SpanStep, EqualsTheTruncatedDivisionForEveryDifferenceAndWidth) {
  int wrong = 0;
  for (int width = 1; width <= SCREEN_WIDTH; ++width) {
    for (int d = INT16_MIN; d <= INT16_MAX; ++d) {
      const auto difference = static_cast<std::int16_t>(d);
      const std::uint32_t uv = FixedStep(difference, SPAN_UV_FRACTION_BITS, width);
      const std::uint32_t shade = FixedStep(difference, EDGE_FRACTION_BITS, width);
      wrong += SpanStep<SPAN_UV_FRACTION_BITS>(difference, width) != uv;
      wrong += SpanStep<EDGE_FRACTION_BITS>(difference, width) != shade;
    }
  }
  EXPECT_EQ(wrong, 0);
}

}  // namespace
