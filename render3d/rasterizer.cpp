#include "render3d/rasterizer.h"

#include <algorithm>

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

// One row from its left crossing up to, not including, its right one. Spans
// wider than the screen are dropped whole. Columns off the screen are not
// written but still move the accumulators, so the texture stays in place:
// those left of the screen are passed over at once (k steps added one by one
// are k times the step, in 32-bit arithmetic), and the walk stops at the
// screen's right edge, after which nothing is written.
template <typename Pixel>
void FillRow(int y, const Buffer64K& texture, std::uint8_t* rowPixels) {
  // A copy: the row's ends are then read once, not again after every pixel
  // store (which could alias the table for all the compiler knows).
  const Crossing left = EdgeTable[y].slot[0];
  const Crossing right = EdgeTable[y].slot[1];
  const std::int16_t width = Wrap16(right.x - left.x);
  if (right.x <= left.x || width > SCREEN_WIDTH || left.x > SCREEN_WIDTH - 1 || right.x < 0) return;

  const std::uint32_t uStep = SpanStep<SPAN_UV_FRACTION_BITS>(Wrap16(right.u - left.u), width);
  const std::uint32_t vStep = SpanStep<SPAN_UV_FRACTION_BITS>(Wrap16(right.v - left.v), width);
  const std::uint32_t sStep = SpanStep<EDGE_FRACTION_BITS>(Wrap16(right.s - left.s), width);
  const int start = std::max<int>(left.x, 0);
  const int end = std::min<int>(right.x, SCREEN_WIDTH);
  const auto skipped = static_cast<std::uint32_t>(start - left.x);
  const auto u = static_cast<std::uint32_t>(ShiftLeft32(left.u, SPAN_UV_FRACTION_BITS)) + skipped * uStep;
  const auto v = static_cast<std::uint32_t>(ShiftLeft32(left.v, SPAN_UV_FRACTION_BITS)) + skipped * vStep;
  auto s = static_cast<std::uint32_t>(ShiftLeft32(left.s, EDGE_FRACTION_BITS)) + skipped * sStep;

  // The texel's offset is the low 16 bits of (u >> 14) + (v >> 14) * 256:
  // bits 14 to 29 of u plus bits 14 to 21 of v moved up by 8. Both
  // accumulators are held shifted left so that those bits are their top ones
  // (shifting the start and the step alike gives the shifted sum modulo
  // 2^32); the offset is then the top half of uTop plus the top byte of vTop
  // in its high half, with nothing below bit 16 to carry into it.
  static_assert(TEXTURE_WIDTH == 256, "a texel row is one byte of the offset");
  constexpr int U_TOP_SHIFT = 16 - SPAN_UV_FRACTION_BITS;
  constexpr int V_TOP_SHIFT = 24 - SPAN_UV_FRACTION_BITS;
  constexpr std::uint32_t TOP_BYTE = 0xFF000000u;
  std::uint32_t uTop = u << U_TOP_SHIFT;
  std::uint32_t vTop = v << V_TOP_SHIFT;
  const std::uint32_t uTopStep = uStep << U_TOP_SHIFT;
  const std::uint32_t vTopStep = vStep << V_TOP_SHIFT;
  for (int x = start; x < end; ++x) {
    const auto offset = static_cast<std::uint16_t>((uTop + (vTop & TOP_BYTE)) >> 16);
    Pixel::Put(rowPixels[x], texture[offset], s);
    uTop += uTopStep;
    vTop += vTopStep;
    s += sStep;
  }
}

template <typename Pixel>
void DrawTexturedPolygon(std::uint16_t recordOffset) {
  RowSpan rows = WalkOutline(recordOffset);
  if (rows.bottom >= SCREEN_HEIGHT) rows.bottom = SCREEN_HEIGHT - 1;
  // An outline wholly below the screen scans rows that hold no crossing.
  if (rows.top >= SCREEN_HEIGHT) rows.top = 0;
  if (rows.bottom == rows.top) return;
  // Local copies: a pixel store could otherwise alias the global objects'
  // base pointers. Rows 0 to 198 lie wholly inside BackBuffer, so a row is
  // written through a plain pointer.
  const Buffer64K texture = currentTexture;
  std::uint8_t* const back = BackBuffer.Bytes();
  // Every row scanned is masked on its own, and no row looks at the flag, so
  // the rows' masks are counted in one step. Rows above the screen, and all
  // the rows scanned for an outline wholly below it, hold no crossing of
  // this outline: there is nothing to fill. The rows from firstFilled on all
  // lie in the part of the table the walk emptied.
  MaskAndUnmaskEach(static_cast<std::uint32_t>(rows.bottom - rows.top));
  const int firstFilled = std::clamp(rows.firstRow, rows.top, rows.bottom);
  for (int y = firstFilled; y < rows.bottom; ++y) FillRow<Pixel>(y, texture, back + y * SCREEN_WIDTH);
}

}  // namespace

void DrawShadedPolygon(std::uint16_t recordOffset) { DrawTexturedPolygon<Shaded>(recordOffset); }
void DrawTransparentPolygon(std::uint16_t recordOffset) { DrawTexturedPolygon<Transparent>(recordOffset); }
