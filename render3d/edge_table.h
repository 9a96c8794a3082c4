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

// An edge's four accumulators, x, u, v and shade in that order, in 10.22
// fixed point: one lane each, added in 32-bit arithmetic that wraps.
using EdgeLanes = std::uint32_t __attribute__((vector_size(16)));
using SignedEdgeLanes = std::int32_t __attribute__((vector_size(16)));

// The four lanes' steps over an edge of `height` rows, 1 to 32,768, from
// their differences (each a word's difference shifted left by
// EDGE_FRACTION_BITS in 32 bits): each lane's FixedStep. The quotients are
// taken in double precision, two lanes a division, which is exact here: the
// difference and the height are exact doubles; the quotient's magnitude is at
// most 2^31, so rounding moves it by at most 2^-23; and a quotient that is
// not whole lies at least 1/height >= 2^-15 from every whole number, so the
// rounding never carries it onto or past one, and truncating the rounded
// quotient gives the exact quotient's whole part.
inline EdgeLanes EdgeSteps(EdgeLanes differences, int height) {
  using Doubles = double __attribute__((vector_size(32)));
  const Doubles quotients =
      __builtin_convertvector((SignedEdgeLanes)differences, Doubles) / static_cast<double>(height);
  return (EdgeLanes)__builtin_convertvector(quotients, SignedEdgeLanes);
}
