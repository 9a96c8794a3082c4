#pragma once
// The rasterizers' first step, shared by both fills: an outline's edges
// walked into the EdgeTable, one crossing per row.
#include <cstdint>

#include "platform/word_math.h"
#include "render3d/rasterizer.h"

// The outline's top and bottom rows, and the rows of the EdgeTable that its
// walk can reach (from `firstRow` to `lastRow`; none when firstRow > lastRow).
struct RowSpan {
  int top, bottom;
  int firstRow, lastRow;
};

// Walks the record's n - 1 edges. Only the rows between the outline's top
// and bottom can receive a crossing, and only those are read back by the
// fill, so only those entries are emptied first.
RowSpan WalkOutline(std::uint16_t recordOffset);

// (difference << bits) / count, truncating toward zero.
inline std::uint32_t FixedStep(std::int16_t difference, int bits, int count) {
  return static_cast<std::uint32_t>(ShiftLeft32(difference, bits) / count);
}
