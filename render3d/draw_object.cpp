#include "render3d/draw_object.h"

#include <algorithm>
#include <cstdint>

#include "render3d/band.h"
#include "render3d/edge_table.h"
#include "render3d/rasterizer.h"
#include "render3d/transform.h"

namespace {

// One FaceTable entry in a register: the depth key in the low half, so that a
// 32-bit comparison of two packed entries compares their keys and nothing
// else, and the record offset in the high half, so that one move carries the
// whole entry. The key's sign bit is flipped, which turns the signed order of
// the keys into the unsigned order of the low halves.
using PackedEntry = std::uint64_t;
constexpr std::uint32_t KEY_SIGN = 0x80000000u;

PackedEntry Pack(std::uint32_t key, std::uint16_t offset) {
  return (key ^ KEY_SIGN) | static_cast<PackedEntry>(offset) << 32;
}

void Unpack(PackedEntry entry, std::uint32_t& key, std::uint16_t& offset) {
  key = static_cast<std::uint32_t>(entry) ^ KEY_SIGN;
  offset = static_cast<std::uint16_t>(entry >> 32);
}

// One comparison of the exchange sort: the entry a pass holds meets the entry
// at the pass's current position, and they exchange when the held key is
// strictly less. The exchange is done with a mask, not a branch: in the tables
// of a turning object about a third of the comparisons exchange, in no
// pattern a branch predictor could learn. (Written as selects, the compiler
// turns it back into branches.)
void Compare(PackedEntry& held, PackedEntry& entry) {
  const PackedEntry exchange =
      PackedEntry{0} - PackedEntry{static_cast<std::uint32_t>(held) < static_cast<std::uint32_t>(entry)};
  const PackedEntry difference = (held ^ entry) & exchange;
  held ^= difference;
  entry ^= difference;
}

// PASSES consecutive passes of the sort, those for the positions first to
// first + PASSES - 1, made in one sweep over the table. Pass p holds its entry
// in held[p] and meets each later entry right after pass p - 1 has met it.
// Once past a position, pass p - 1 never writes it again (it writes only its
// own first position, at its end), so pass p meets the same entries in the
// same order as when the passes run one after another. Pass p starts with the
// entry the earlier passes leave at its first position, and its held entry
// goes there at the end. The passes' chains of comparisons depend on each
// other only through the entry handed on, so they overlap in the processor
// instead of each waiting for the one before. Needs first + PASSES <= count.
template <int PASSES>
void SortPasses(std::uint32_t* keys, std::uint16_t* offsets, int first, int count) {
  PackedEntry held[PASSES];
#pragma GCC unroll 16
  for (int pass = 0; pass < PASSES; ++pass) {
    PackedEntry entry = Pack(keys[first + pass], offsets[first + pass]);
#pragma GCC unroll 16
    for (int earlier = 0; earlier < pass; ++earlier) Compare(held[earlier], entry);
    held[pass] = entry;
  }
  for (int j = first + PASSES; j < count; ++j) {
    PackedEntry entry = Pack(keys[j], offsets[j]);
#pragma GCC unroll 16
    for (int pass = 0; pass < PASSES; ++pass) Compare(held[pass], entry);
    Unpack(entry, keys[j], offsets[j]);
  }
#pragma GCC unroll 16
  for (int pass = 0; pass < PASSES; ++pass) Unpack(held[pass], keys[first + pass], offsets[first + pass]);
}

// Passes that one sweep makes together: as many as the registers can hold
// with the sweep's own working values.
constexpr int SWEEP_PASSES = 8;

// The faces' walks, kept for the fill: for each face in table order the rows
// its fill reads, and those rows' EdgeTable entries as its walk left them,
// face after face in `walkedRows`. The table never holds more than its
// capacity of faces, and a face fills at most the rows 0 to 198.
struct WalkedFace {
  RowsToFill rows;
  int firstStored;
};
constexpr int MAX_ROWS_PER_FACE = SCREEN_HEIGHT - 1;
WalkedFace walkedFaces[FACE_TABLE_CAPACITY];
EdgeTableEntry walkedRows[FACE_TABLE_CAPACITY * MAX_ROWS_PER_FACE];
TakenColumns takenColumns;

}  // namespace

void SortFaces() {
  std::uint16_t* offsets = FaceTable.recordOffset + faceTableStart;
  std::uint32_t* keys = FaceTable.depthKey + faceTableStart;
  // The count is read once, since a store to the table could change
  // faceCount for all the compiler knows.
  const int count = faceCount;
  int first = 0;
  for (; first + SWEEP_PASSES <= count; first += SWEEP_PASSES)
    SortPasses<SWEEP_PASSES>(keys, offsets, first, count);
  for (; first < count; ++first) SortPasses<1>(keys, offsets, first, count);
}

// Drawing the faces one after another in table order leaves in each pixel the
// last face that fills it, and a filled pixel does not depend on what was
// there before. So the faces are walked in table order, which leaves the
// EdgeTable and the interrupt masks as that drawing does, and then filled in
// the reverse order, each pixel only by the first face that reaches it: the
// same frame, without texturing pixels that a later face covers (about half
// of them when the object is near, its back faces hidden by its front ones).
void DrawObject() {
  const int count = faceCount;
  int stored = 0;
  int firstRow = SCREEN_HEIGHT;
  int endRow = 0;
  for (int i = 0; i < count; ++i) {
    const std::uint16_t record = FaceTable.recordOffset[faceTableStart + i];
    const RowsToFill rows =
        WalkShadedPolygon(static_cast<std::uint16_t>(record + PolygonRecord::ENTRY_COUNT));
    walkedFaces[i] = {rows, stored};
    if (rows.first >= rows.end) continue;
    for (int y = rows.first; y < rows.end; ++y) walkedRows[stored + y - rows.first] = EdgeTable[y];
    stored += rows.end - rows.first;
    firstRow = std::min(firstRow, rows.first);
    endRow = std::max(endRow, rows.end);
  }

  if (firstRow < endRow) std::fill(takenColumns.Row(firstRow), takenColumns.Row(endRow), 0);
  for (int i = count - 1; i >= 0; --i) {
    FillShadedRowsWhereFree(walkedFaces[i].rows, walkedRows + walkedFaces[i].firstStored, takenColumns);
  }
  SettleBand();
}
