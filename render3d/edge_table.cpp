#include "render3d/edge_table.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>

#include "platform/interrupts.h"
#include "render3d/transform.h"

EdgeTableEntry EdgeTable[SCREEN_HEIGHT] = {};

namespace {

static_assert(PolygonRecord::ENTRY_SIZE == 10 && PolygonRecord::SCREEN_X == 0 &&
                  PolygonRecord::SCREEN_Y == 2 && PolygonRecord::U == 4 && PolygonRecord::V == 6 &&
                  PolygonRecord::SHADE == 8,
              "an entry is the five words x, y, u, v and shade in order");
static_assert(std::endian::native == std::endian::little,
              "the buffer's words are in this machine's byte order");

using EdgeWords = std::int16_t __attribute__((vector_size(16)));
using EdgeQuads = std::uint64_t __attribute__((vector_size(16)));

// A corner as the walk uses it: its row, and its x, u, v and shade in lane
// order as 10.22 values (the words shifted in 32 bits, their top bits lost).
struct EdgePoint {
  std::int16_t y;
  EdgeLanes lanes;
};

// An entry that runs into the buffer's last sixteen bytes, word by word
// (each word wrapping to the buffer's start where it must).
EdgeWords ReadEntryWordByWord(const Buffer64K& polygons, std::uint16_t entry) {
  EdgeWords words = {};
  for (int i = 0; i < PolygonRecord::ENTRY_SIZE / 2; ++i) {
    words[i] = polygons.SignedWord(static_cast<std::uint16_t>(entry + 2 * i));
  }
  return words;
}

// An entry's five words x, y, u, v and shade, then three words that are not
// used. An entry with sixteen bytes before the buffer's end (every one but
// those starting in its last sixteen) is loaded with them at once.
EdgeWords ReadEntryWords(const Buffer64K& polygons, std::uint16_t entry) {
  EdgeWords words;
  if (entry > Buffer64K::SIZE - sizeof words) [[unlikely]]
    return ReadEntryWordByWord(polygons, entry);
  std::memcpy(&words, polygons.Bytes() + entry, sizeof words);
  return words;
}

// The lane shuffle makes lanes of x and y, u and v, u and v again, and shade
// with an unused word; the word shuffle copies the third lane's upper word v
// into its lower half. Each lane's lower word is then x, u, v and shade in
// turn, and the shift leaves that word's low ten bits on top with zeros
// below: the word shifted in 32 bits.
EdgePoint ReadCorner(const Buffer64K& polygons, std::uint16_t entry) {
  const EdgeWords words = ReadEntryWords(polygons, entry);
  const SignedEdgeLanes pairs =
      __builtin_shufflevector((SignedEdgeLanes)words, (SignedEdgeLanes)words, 0, 1, 1, 2);
  const EdgeWords lows = __builtin_shufflevector((EdgeWords)pairs, (EdgeWords)pairs, 0, 1, 2, 3, 5, 5, 6, 6);
  return {words[PolygonRecord::SCREEN_Y / 2], (EdgeLanes)lows << EDGE_FRACTION_BITS};
}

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
  const SignedEdgeLanes gathered =
      __builtin_shufflevector((SignedEdgeLanes)paired, (SignedEdgeLanes)paired, 0, 2, 0, 2);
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
void WalkEdge(const EdgePoint& a, const EdgePoint& b) {
  const std::int16_t dy = Wrap16(b.y - a.y);
  if (dy == 0 || dy > MAX_EDGE_HEIGHT) return;
  // The direction's values are worked out by arithmetic on `upward` (0 or
  // 1), not by a branch: the direction changes from edge to edge in no
  // pattern a predictor could follow.
  const int upward = b.y <= a.y;
  const int rowStep = 1 - 2 * upward;
  // Not positive where the difference wrapped: no row is visited then.
  const int height = rowStep * dy;

  // Visited rows a.y + i·rowStep for i from 0 to height - 1; those on the
  // screen, whose first and past-the-last rows in the edge's direction are
  // nearRow (0 or 199) and farRow (200 or -1).
  const int nearRow = upward * (SCREEN_HEIGHT - 1);
  const int farRow = SCREEN_HEIGHT - upward * (SCREEN_HEIGHT + 1);
  const int first = std::max(0, rowStep * (nearRow - a.y));
  const int end = std::min(height, rowStep * (farRow - a.y));
  if (first >= end) return;

  // The lanes' difference is the words' 16-bit difference shifted as they
  // are, which is what each lane's step divides.
  const EdgeLanes step = EdgeSteps(b.lanes - a.lanes, height);
  EdgeLanes lanes = a.lanes;
  if (first > 0) lanes += static_cast<std::uint32_t>(first) * step;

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
    top = std::min(top, y);
    bottom = std::max(bottom, y);
  }
  const int firstRow = std::max<int>(top, 0);
  const int lastRow = std::min<int>(bottom, SCREEN_HEIGHT - 1);
  for (int row = firstRow; row <= lastRow; ++row) {
    EdgeTable[row].slot[0].x = 0;
    EdgeTable[row].slot[1].x = 0;
  }

  entry = firstEntry;
  EdgePoint a = ReadCorner(polygons, entry);
  for (int k = 0; k < entryCount - 1; ++k) {
    MaskInterrupts();
    entry = static_cast<std::uint16_t>(entry + PolygonRecord::ENTRY_SIZE);
    const EdgePoint b = ReadCorner(polygons, entry);
    WalkEdge(a, b);
    a = b;
    UnmaskInterrupts();
  }
  return {top, bottom, firstRow, lastRow};
}
