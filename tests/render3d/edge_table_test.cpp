#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "render3d/edge_table.h"
#include "render3d/rasterizer.h"
#include "tests/render3d/render3d_fixtures.h"

namespace {

struct ExpectedCrossing {
  int row, x, u, v, s;
};

struct CrossingCase {
  std::string name;
  RecordEntry from, to;
  std::vector<ExpectedCrossing> crossings;  // every row the edge records, in slot 0
};

// One edge per case, so every row it reaches takes its crossing into the
// empty slot 0, with all four words as the accumulators' whole parts: these
// are negative, start from a corner value that wraps in 10.22, or reach the
// accumulator's sign bit, which the crossing must keep as the word's sign.
TEST(WalkOutline, CrossingsAreTheWholePartsOfAllFourAccumulators) {
  const CrossingCase cases[] = {
      {"negative steps and a wrapped corner",
       {10, 20, -8, 600, 0},
       {2, 24, 8, 600, -512},
       {{20, 10, -8, -424, 0}, {21, 8, -4, -424, -128}, {22, 6, 0, -424, -256}, {23, 4, 4, -424, -384}}},
      {"half steps floor, a shade reaching the sign bit",
       {0, 50, 1, -1, 511},
       {-3, 52, 0, 2, -511},
       {{50, 0, 1, -1, 511}, {51, -2, 0, 0, -512}}},
      {"upward edge",
       {300, 103, 255, 0, 100},
       {303, 100, 252, 0, 97},
       {{103, 300, 255, 0, 100}, {102, 301, 254, 0, 99}, {101, 302, 253, 0, 98}}},
  };
  for (const CrossingCase& c : cases) {
    SCOPED_TRACE(c.name);
    WriteRecord(0, {c.from, c.to});
    WalkOutline(0);
    for (const ExpectedCrossing& e : c.crossings) {
      const Crossing& got = EdgeTable[e.row].slot[0];
      EXPECT_EQ((std::vector<int>{got.x, got.u, got.v, got.s}), (std::vector<int>{e.x, e.u, e.v, e.s}))
          << "row " << e.row;
    }
  }
}

}  // namespace

namespace {

// Every shifted difference (a word's difference matters by its low ten bits)
// over every height an edge can have, four lanes at a time.
TEST(EdgeSteps, AreEachLanesFixedStepForEveryDifferenceAndHeight) {
  constexpr int MAX_HEIGHT = 32768;
  long mismatches = 0;
  for (int height = 1; height <= MAX_HEIGHT; ++height) {
    for (int k = -512; k < 512; k += 4) {
      EdgeLanes differences;
      for (int lane = 0; lane < 4; ++lane) {
        differences[lane] = static_cast<std::uint32_t>(ShiftLeft32(k + lane, EDGE_FRACTION_BITS));
      }
      const EdgeLanes steps = EdgeSteps(differences, height);
      for (int lane = 0; lane < 4; ++lane) {
        const std::uint32_t expected =
            FixedStep(static_cast<std::int16_t>(k + lane), EDGE_FRACTION_BITS, height);
        if (steps[lane] == expected) continue;
        if (++mismatches <= 5) {
          ADD_FAILURE() << "difference " << k + lane << " over " << height << " rows: " << steps[lane]
                        << ", not " << expected;
        }
      }
    }
  }
  EXPECT_EQ(mismatches, 0);
}

}  // namespace
