#include "render3d/edge_table.h"

#include <algorithm>
#include <bit>
#include <cstddef>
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

// An edge's four accumulators, x, u, v and shade in that order, in 10.22
// fixed point: one lane each, added in 32-bit arithmetic that wraps.
using EdgeLanes = std::uint32_t __attribute__((vector_size(16)));
using SignedEdgeLanes = std::int32_t __attribute__((vector_size(16)));
using EdgeWords = std::int16_t __attribute__((vector_size(16)));
using EdgeQuads = std::uint64_t __attribute__((vector_size(16)));

// A crossing travels as its four words in one 64-bit value, laid out as the
// Crossing is in memory (x in the low word), so that it moves from the
// vector to the table whole instead of word by word.
using PackedCrossing = std::uint64_t;
static_assert(sizeof(Crossing) == sizeof(PackedCrossing) && offsetof(Crossing, x) == 0,
              "a crossing is four words, x first, in lane order");

// The whole parts of the four lanes as a crossing. A lane's whole part is
// its top 10 bits, so seen as two words the lane's upper word shifted right
// by 6 is that part, sign and all; the four upper words are then gathered
// into the low half, in lane order, by two word shuffles and a lane shuffle.
// (The casts between vector types of one size keep the bits; lane k's upper
// word is word 2k + 1 in this machine's byte order.)
static_assert(EDGE_FRACTION_BITS == 16 + 6, "a lane's whole part is its upper word's top 10 bits");
PackedCrossing ToCrossing(EdgeLanes lanes) {
  const EdgeWords whole = (EdgeWords)lanes >> (EDGE_FRACTION_BITS - 16);
  const EdgeWords paired = __builtin_shufflevector(whole, whole, 1, 3, 1, 3, 5, 7, 5, 7);
  const SignedEdgeLanes gathered = __builtin_shufflevector((SignedEdgeLanes)paired, (SignedEdgeLanes)paired, 0, 2, 0, 2);
  return ((EdgeQuads)gathered)[0];
}

// A crossing goes to slot 0 if it is left of slot 0 or slot 0 is empty (an
// x of 0), pushing slot 0 into slot 1; otherwise it replaces slot 1.
void InsertCrossing(EdgeTableEntry& entry, PackedCrossing crossing) {
  PackedCrossing first;
  std::memcpy(&first, &entry.slot[0], sizeof first);
  const auto x = static_cast<std::int16_t>(crossing);
  const auto firstX = static_cast<std::int16_t>(first);
  if (x < firstX || firstX == 0) {
    std::memcpy(&entry.slot[1], &first, sizeof first);
    std::memcpy(&entry.slot[0], &crossing, sizeof crossing);
  } else {
    std::memcpy(&entry.slot[1], &crossing, sizeof crossing);
  }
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
