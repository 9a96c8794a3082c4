#include "render3d/rasterizer.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "assets/shared_buffers.h"
#include "platform/interrupts.h"
#include "render3d/edge_table.h"
#include "render3d/span_step.h"

namespace {

struct Shaded {
  static void Put(std::uint8_t& pixel, std::uint8_t texel, std::uint32_t shade) {
    pixel = static_cast<std::uint8_t>(texel - (static_cast<std::int32_t>(shade) >> EDGE_FRACTION_BITS));
  }
};
struct Transparent {
  // The pixel is always stored, with its own value where the texel is 0:
  // the same bytes as a skipped store, without a branch that the edges of
  // the letters would keep mispredicting.
  static void Put(std::uint8_t& pixel, std::uint8_t texel, std::uint32_t) { pixel = texel != 0 ? texel : pixel; }
};

// A row's span on the screen: the columns from `start` up to, not including,
// `end`. Spans wider than the screen are dropped whole, and so are spans
// that lie wholly off it; what is left may still be empty.
struct ScreenColumns {
  int start, end;
};
[[gnu::always_inline]] inline bool ClipSpan(const Crossing& left, const Crossing& right,
                                            ScreenColumns& columns) {
  const std::int16_t width = Wrap16(right.x - left.x);
  if (right.x <= left.x || width > SCREEN_WIDTH || left.x > SCREEN_WIDTH - 1 || right.x < 0) return false;
  columns = {std::max<int>(left.x, 0), std::min<int>(right.x, SCREEN_WIDTH)};
  return true;
}

// The accumulators of a span at its left crossing, and their steps from one
// column to the next.
//
// The texel's offset is the low 16 bits of (u >> 14) + (v >> 14) * 256:
// bits 14 to 29 of u plus bits 14 to 21 of v moved up by 8. Both
// accumulators are held shifted left so that those bits are their top ones
// (shifting the start and the step alike gives the shifted sum modulo 2^32);
// the offset is then the top half of uTop plus the top byte of vTop in its
// high half, with nothing below bit 16 to carry into it.
static_assert(TEXTURE_WIDTH == 256, "a texel row is one byte of the offset");
constexpr int U_TOP_SHIFT = 16 - SPAN_UV_FRACTION_BITS;
constexpr int V_TOP_SHIFT = 24 - SPAN_UV_FRACTION_BITS;
constexpr std::uint32_t TOP_BYTE = 0xFF000000u;
struct SpanWalk {
  int leftX;
  std::uint32_t uTop, vTop, s;
  std::uint32_t uTopStep, vTopStep, sStep;
};
[[gnu::always_inline]] inline SpanWalk StartSpan(const Crossing& left, const Crossing& right) {
  const std::int16_t width = Wrap16(right.x - left.x);
  const std::uint32_t uStep = SpanStep<SPAN_UV_FRACTION_BITS>(Wrap16(right.u - left.u), width);
  const std::uint32_t vStep = SpanStep<SPAN_UV_FRACTION_BITS>(Wrap16(right.v - left.v), width);
  const std::uint32_t sStep = SpanStep<EDGE_FRACTION_BITS>(Wrap16(right.s - left.s), width);
  return {left.x,
          static_cast<std::uint32_t>(ShiftLeft32(left.u, SPAN_UV_FRACTION_BITS)) << U_TOP_SHIFT,
          static_cast<std::uint32_t>(ShiftLeft32(left.v, SPAN_UV_FRACTION_BITS)) << V_TOP_SHIFT,
          static_cast<std::uint32_t>(ShiftLeft32(left.s, EDGE_FRACTION_BITS)),
          uStep << U_TOP_SHIFT,
          vStep << V_TOP_SHIFT,
          sStep};
}

// The span's pixels from column `from` up to, not including, `to`. The
// columns before `from` are passed over at once (k steps added one by one
// are k times the step, in 32-bit arithmetic), so the texture stays in place
// whatever part of the span is drawn.
template <typename Pixel>
[[gnu::always_inline]] inline void FillColumns(const SpanWalk& walk, int from, int to,
                                               const Buffer64K& texture, std::uint8_t* rowPixels) {
  const auto skipped = static_cast<std::uint32_t>(from - walk.leftX);
  std::uint32_t uTop = walk.uTop + skipped * walk.uTopStep;
  std::uint32_t vTop = walk.vTop + skipped * walk.vTopStep;
  std::uint32_t s = walk.s + skipped * walk.sStep;
  for (int x = from; x < to; ++x) {
    const auto offset = static_cast<std::uint16_t>((uTop + (vTop & TOP_BYTE)) >> 16);
    Pixel::Put(rowPixels[x], texture[offset], s);
    uTop += walk.uTopStep;
    vTop += walk.vTopStep;
    s += walk.sStep;
  }
}

// One row from its left crossing up to, not including, its right one.
// Columns off the screen are not written but still move the accumulators.
template <typename Pixel>
void FillRow(const EdgeTableEntry& crossings, const Buffer64K& texture, std::uint8_t* rowPixels) {
  // A copy: the row's ends are then read once, not again after every pixel
  // store (which could alias the table for all the compiler knows).
  const Crossing left = crossings.slot[0];
  const Crossing right = crossings.slot[1];
  ScreenColumns columns;
  if (!ClipSpan(left, right, columns)) return;
  FillColumns<Pixel>(StartSpan(left, right), columns.start, columns.end, texture, rowPixels);
}

// The rows of the EdgeTable that a polygon's fill reads, after its walk.
RowsToFill WalkPolygon(std::uint16_t recordOffset) {
  RowSpan rows = WalkOutline(recordOffset);
  if (rows.bottom >= SCREEN_HEIGHT) rows.bottom = SCREEN_HEIGHT - 1;
  // An outline wholly below the screen scans rows that hold no crossing.
  if (rows.top >= SCREEN_HEIGHT) rows.top = 0;
  if (rows.bottom == rows.top) return {0, 0};
  // Every row scanned is masked on its own, and no row looks at the flag, so
  // the rows' masks are counted in one step. Rows above the screen, and all
  // the rows scanned for an outline wholly below it, hold no crossing of
  // this outline: there is nothing to fill. The rows from firstFilled on all
  // lie in the part of the table the walk emptied.
  MaskAndUnmaskEach(static_cast<std::uint32_t>(rows.bottom - rows.top));
  const int firstFilled = std::clamp(rows.firstRow, rows.top, rows.bottom);
  return {firstFilled, rows.bottom};
}

template <typename Pixel>
void DrawTexturedPolygon(std::uint16_t recordOffset) {
  const RowsToFill rows = WalkPolygon(recordOffset);
  // Local copies: a pixel store could otherwise alias the global objects'
  // base pointers. Rows 0 to 198 lie wholly inside BackBuffer, so a row is
  // written through a plain pointer.
  const Buffer64K texture = currentTexture;
  std::uint8_t* const back = BackBuffer.Bytes();
  for (int y = rows.first; y < rows.end; ++y) FillRow<Pixel>(EdgeTable[y], texture, back + y * SCREEN_WIDTH);
}

}  // namespace

void DrawShadedPolygon(std::uint16_t recordOffset) { DrawTexturedPolygon<Shaded>(recordOffset); }

RowsToFill WalkShadedPolygon(std::uint16_t recordOffset) { return WalkPolygon(recordOffset); }

namespace {

// The free columns of one window of a span: `free` holds a bit for each,
// bit k for column at + k. Kept out of line, so that the setting up of the
// span's accumulators stays off the path of the rows that nearer faces hide.
[[gnu::noinline]] void FillFreeColumns(const EdgeTableEntry& crossings, int at, std::uint64_t free,
                                       const Buffer64K& texture, std::uint8_t* rowPixels) {
  const SpanWalk walk = StartSpan(crossings.slot[0], crossings.slot[1]);
  // Each run of free columns, lowest first: adding a run's lowest bit
  // carries through the run and clears it.
  for (; free != 0; free &= free + (free & (0 - free))) {
    const int from = at + std::countr_zero(free);
    const int length = std::countr_one(free >> (from - at));
    FillColumns<Shaded>(walk, from, from + length, texture, rowPixels);
  }
}

}  // namespace

void FillShadedRowsWhereFree(const RowsToFill& rows, const EdgeTableEntry* crossings, TakenColumns& taken) {
  const Buffer64K texture = currentTexture;
  std::uint8_t* const back = BackBuffer.Bytes();
  for (int y = rows.first; y < rows.end; ++y, ++crossings) {
    ScreenColumns columns;
    if (!ClipSpan(crossings->slot[0], crossings->slot[1], columns)) continue;

    // The span's columns are taken a window at a time: the row's bits from
    // the window's first column on, read as one word from the byte that
    // holds that column's bit and shifted down by the column's place in that
    // byte. Only the columns that were still free are drawn.
    std::uint8_t* const bits = taken.Row(y);
    for (int at = columns.start; at < columns.end; at += TakenColumns::WINDOW) {
      const int count = std::min(columns.end - at, TakenColumns::WINDOW);
      const int place = at % 8;
      std::uint64_t window;
      std::memcpy(&window, bits + at / 8, sizeof window);
      const std::uint64_t span = ((std::uint64_t{1} << count) - 1) << place;
      const std::uint64_t free = (span & ~window) >> place;
      window |= span;
      std::memcpy(bits + at / 8, &window, sizeof window);
      if (free != 0) FillFreeColumns(*crossings, at, free, texture, back + y * SCREEN_WIDTH);
    }
  }
}

void DrawTransparentPolygon(std::uint16_t recordOffset) { DrawTexturedPolygon<Transparent>(recordOffset); }
