#include "render3d/edge_table.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "platform/interrupts.h"
#include "render3d/transform.h"

EdgeTableEntry EdgeTable[SCREEN_HEIGHT] = {};

namespace {

struct Corner {
  std::int16_t x, y, u, v, shade;
};

static_assert(sizeof(Corner) == PolygonRecord::ENTRY_SIZE && PolygonRecord::SCREEN_X == 0 &&
                  PolygonRecord::SCREEN_Y == 2 && PolygonRecord::U == 4 && PolygonRecord::V == 6 &&
                  PolygonRecord::SHADE == 8,
              "a corner is an entry's five words in order");
static_assert(std::endian::native == std::endian::little, "the buffer's words are in this machine's byte order");

Corner ReadCorner(const Buffer64K& polygons, std::uint16_t entry) {
  // An entry that ends inside the buffer (every entry but one that starts in
  // its last ten bytes) is its five words as they lie, copied at once.
  if (entry <= Buffer64K::SIZE - PolygonRecord::ENTRY_SIZE) {
    Corner corner;
    std::memcpy(&corner, polygons.Bytes() + entry, sizeof corner);
    return corner;
  }
  auto field = [&polygons, entry](std::uint16_t offset) {
    return polygons.SignedWord(static_cast<std::uint16_t>(entry + offset));
  };
  return {field(PolygonRecord::SCREEN_X), field(PolygonRecord::SCREEN_Y), field(PolygonRecord::U),
          field(PolygonRecord::V), field(PolygonRecord::SHADE)};
}

// A crossing goes to slot 0 if it is left of slot 0 or slot 0 is empty (an
// x of 0), pushing slot 0 into slot 1; otherwise it replaces slot 1.
void InsertCrossing(EdgeTableEntry& entry, const Crossing& crossing) {
  if (crossing.x < entry.slot[0].x || entry.slot[0].x == 0) {
    entry.slot[1] = entry.slot[0];
    entry.slot[0] = crossing;
  } else {
    entry.slot[1] = crossing;
  }
}

// An edge's four accumulators, x, u, v and shade in that order, in 10.22
// fixed point: one lane each, added in 32-bit arithmetic that wraps.
using EdgeLanes = std::uint32_t __attribute__((vector_size(16)));
using SignedEdgeLanes = std::int32_t __attribute__((vector_size(16)));
static_assert(sizeof(Crossing) == 8, "a crossing is four words, in lane order");

// The whole parts of the four lanes as four words. The arithmetic shift
// leaves values of 10 bits, so each word is its lane's value as it is. (The
// cast between vector types of one size keeps the bits.)
Crossing ToCrossing(EdgeLanes lanes) {
  const SignedEdgeLanes whole = (SignedEdgeLanes)lanes >> EDGE_FRACTION_BITS;
  return {static_cast<std::int16_t>(whole[0]), static_cast<std::int16_t>(whole[1]),
          static_cast<std::int16_t>(whole[2]), static_cast<std::int16_t>(whole[3])};
}

// Records the crossings of the edge from a to b, one per row from a's row
// towards b's, b's own row excluded. Rows off the screen record nothing, so
// the walk starts at the first row on the screen and stops after the last:
// adding a step k times in 32-bit arithmetic is adding k times the step, so
// the accumulators reach each row with the values a row-by-row walk gives.
void WalkEdge(const Corner& a, const Corner& b) {
  const std::int16_t dy = Wrap16(b.y - a.y);
  if (dy == 0 || dy > MAX_EDGE_HEIGHT) return;
  const bool downward = b.y > a.y;
  // Not positive where the difference wrapped: no row is visited then.
  const int height = downward ? dy : -dy;
  const int rowStep = downward ? 1 : -1;

  // Visited rows a.y + i·rowStep for i from 0 to height - 1; those on the screen.
  const int first = downward ? std::max(0, -a.y) : std::max(0, a.y - (SCREEN_HEIGHT - 1));
  const int end = downward ? std::min(height, SCREEN_HEIGHT - a.y) : std::min(height, a.y + 1);
  if (first >= end) return;

  const EdgeLanes step = {FixedStep(Wrap16(b.x - a.x), EDGE_FRACTION_BITS, height),
                          FixedStep(Wrap16(b.u - a.u), EDGE_FRACTION_BITS, height),
                          FixedStep(Wrap16(b.v - a.v), EDGE_FRACTION_BITS, height),
                          FixedStep(Wrap16(b.shade - a.shade), EDGE_FRACTION_BITS, height)};
  const EdgeLanes start = {static_cast<std::uint32_t>(ShiftLeft32(a.x, EDGE_FRACTION_BITS)),
                           static_cast<std::uint32_t>(ShiftLeft32(a.u, EDGE_FRACTION_BITS)),
                           static_cast<std::uint32_t>(ShiftLeft32(a.v, EDGE_FRACTION_BITS)),
                           static_cast<std::uint32_t>(ShiftLeft32(a.shade, EDGE_FRACTION_BITS))};
  EdgeLanes lanes = start + static_cast<std::uint32_t>(first) * step;

  EdgeTableEntry* entry = EdgeTable + a.y + first * rowStep;
  for (int i = first; i < end; ++i) {
    InsertCrossing(*entry, ToCrossing(lanes));
    lanes += step;
    entry += rowStep;
  }
}

}  // namespace

// Walks the record's n - 1 edges. Only the rows between the outline's top
// and bottom can receive a crossing, and only those are read back by the
// fill, so only those entries are emptied first.
RowSpan WalkOutline(std::uint16_t recordOffset) {
  const Buffer64K polygons = PolygonBuffer;
  const std::int16_t entryCount = polygons.SignedWord(recordOffset);
  const auto firstEntry = static_cast<std::uint16_t>(recordOffset + 2);

  std::uint16_t entry = firstEntry;
  std::int16_t top = polygons.SignedWord(static_cast<std::uint16_t>(entry + PolygonRecord::SCREEN_Y));
  std::int16_t bottom = top;
  for (int k = 0; k < entryCount - 1; ++k) {
    entry = static_cast<std::uint16_t>(entry + PolygonRecord::ENTRY_SIZE);
    const std::int16_t y = polygons.SignedWord(static_cast<std::uint16_t>(entry + PolygonRecord::SCREEN_Y));
    if (y < top) {
      top = y;
    } else if (y > bottom) {
      bottom = y;
    }
  }
  const int firstRow = std::max<int>(top, 0);
  const int lastRow = std::min<int>(bottom, SCREEN_HEIGHT - 1);
  for (int row = firstRow; row <= lastRow; ++row) {
    EdgeTable[row].slot[0].x = 0;
    EdgeTable[row].slot[1].x = 0;
  }

  entry = firstEntry;
  Corner a = ReadCorner(polygons, entry);
  for (int k = 0; k < entryCount - 1; ++k) {
    MaskInterrupts();
    entry = static_cast<std::uint16_t>(entry + PolygonRecord::ENTRY_SIZE);
    const Corner b = ReadCorner(polygons, entry);
    WalkEdge(a, b);
    a = b;
    UnmaskInterrupts();
  }
  return {top, bottom, firstRow, lastRow};
}
