#include "render3d/rasterizer.h"

#include "assets/shared_buffers.h"
#include "platform/interrupts.h"
#include "platform/word_math.h"
#include "render3d/transform.h"

EdgeTableEntry EdgeTable[SCREEN_HEIGHT] = {};

namespace {

struct Corner {
  std::int16_t x, y, u, v, shade;
};

Corner ReadCorner(std::uint16_t entry) {
  auto field = [entry](std::uint16_t offset) {
    return PolygonBuffer.SignedWord(static_cast<std::uint16_t>(entry + offset));
  };
  return {field(PolygonRecord::SCREEN_X), field(PolygonRecord::SCREEN_Y), field(PolygonRecord::U),
          field(PolygonRecord::V), field(PolygonRecord::SHADE)};
}

// A value entering the edge format.
std::uint32_t ToEdgeFixed(std::int16_t value) {
  return static_cast<std::uint32_t>(ShiftLeft32(value, EDGE_FRACTION_BITS));
}
std::int16_t FromEdgeFixed(std::uint32_t value) {
  return static_cast<std::int16_t>(static_cast<std::int32_t>(value) >> EDGE_FRACTION_BITS);
}

// (difference << bits) / count, truncating toward zero.
std::uint32_t FixedStep(std::int16_t difference, int bits, int count) {
  return static_cast<std::uint32_t>(ShiftLeft32(difference, bits) / count);
}

// A crossing goes to slot 0 if it is left of slot 0 or slot 0 is empty (an
// x0 of 0), pushing slot 0 into slot 1; otherwise it replaces slot 1.
void InsertCrossing(EdgeTableEntry& entry, std::int16_t x, std::int16_t u, std::int16_t v, std::int16_t s) {
  if (x < entry.x0 || entry.x0 == 0) {
    entry.x1 = entry.x0;
    entry.u1 = entry.u0;
    entry.v1 = entry.v0;
    entry.s1 = entry.s0;
    entry.x0 = x;
    entry.u0 = u;
    entry.v0 = v;
    entry.s0 = s;
  } else {
    entry.x1 = x;
    entry.u1 = u;
    entry.v1 = v;
    entry.s1 = s;
  }
}

// Records the crossings of the edge from a to b, one per row from a's row
// towards b's, b's own row excluded.
void WalkEdge(const Corner& a, const Corner& b) {
  const std::int16_t dy = Wrap16(b.y - a.y);
  if (dy == 0 || dy > MAX_EDGE_HEIGHT) return;
  const bool downward = b.y > a.y;
  const int height = downward ? dy : -dy;
  const int rowStep = downward ? 1 : -1;

  const std::uint32_t xStep = FixedStep(Wrap16(b.x - a.x), EDGE_FRACTION_BITS, height);
  const std::uint32_t uStep = FixedStep(Wrap16(b.u - a.u), EDGE_FRACTION_BITS, height);
  const std::uint32_t vStep = FixedStep(Wrap16(b.v - a.v), EDGE_FRACTION_BITS, height);
  const std::uint32_t sStep = FixedStep(Wrap16(b.shade - a.shade), EDGE_FRACTION_BITS, height);
  std::uint32_t x = ToEdgeFixed(a.x), u = ToEdgeFixed(a.u), v = ToEdgeFixed(a.v), s = ToEdgeFixed(a.shade);

  int row = a.y;
  for (int i = 0; i < height; ++i) {
    if (row >= 0 && row < SCREEN_HEIGHT) {
      InsertCrossing(EdgeTable[row], FromEdgeFixed(x), FromEdgeFixed(u), FromEdgeFixed(v), FromEdgeFixed(s));
    }
    x += xStep;
    u += uStep;
    v += vStep;
    s += sStep;
    row += rowStep;
  }
}

struct RowSpan {
  int top, bottom;
};

// Walks the record's n - 1 edges; gives the outline's top and bottom rows.
RowSpan WalkOutline(std::uint16_t recordOffset) {
  for (EdgeTableEntry& entry : EdgeTable) {
    entry.x0 = 0;
    entry.x1 = 0;
  }
  const std::int16_t entryCount = PolygonBuffer.SignedWord(recordOffset);
  std::uint16_t entry = static_cast<std::uint16_t>(recordOffset + 2);
  Corner a = ReadCorner(entry);
  std::int16_t top = a.y, bottom = a.y;
  for (int k = 0; k < entryCount - 1; ++k) {
    MaskInterrupts();
    entry = static_cast<std::uint16_t>(entry + PolygonRecord::ENTRY_SIZE);
    const Corner b = ReadCorner(entry);
    WalkEdge(a, b);
    a = b;
    if (b.y < top) {
      top = b.y;
    } else if (b.y > bottom) {
      bottom = b.y;
    }
    UnmaskInterrupts();
  }
  return {top, bottom};
}

struct Shaded {
  static void Put(std::uint16_t pixel, std::uint8_t texel, std::uint32_t shade) {
    BackBuffer[pixel] = static_cast<std::uint8_t>(texel - (static_cast<std::int32_t>(shade) >> EDGE_FRACTION_BITS));
  }
};
struct Transparent {
  static void Put(std::uint16_t pixel, std::uint8_t texel, std::uint32_t) {
    if (texel != 0) BackBuffer[pixel] = texel;
  }
};

// One row from its left crossing up to, not including, its right one. Spans
// wider than the screen are dropped whole; columns off the screen are
// stepped over but not written, so the texture stays in place.
template <typename Pixel>
void FillRow(int y) {
  const EdgeTableEntry none{};
  const EdgeTableEntry& row = y >= 0 ? EdgeTable[y] : none;
  const std::int16_t width = Wrap16(row.x1 - row.x0);
  if (row.x1 <= row.x0 || width > SCREEN_WIDTH || row.x0 > SCREEN_WIDTH - 1 || row.x1 < 0) return;

  const std::uint32_t uStep = FixedStep(Wrap16(row.u1 - row.u0), SPAN_UV_FRACTION_BITS, width);
  const std::uint32_t vStep = FixedStep(Wrap16(row.v1 - row.v0), SPAN_UV_FRACTION_BITS, width);
  const std::uint32_t sStep = FixedStep(Wrap16(row.s1 - row.s0), EDGE_FRACTION_BITS, width);
  auto u = static_cast<std::uint32_t>(ShiftLeft32(row.u0, SPAN_UV_FRACTION_BITS));
  auto v = static_cast<std::uint32_t>(ShiftLeft32(row.v0, SPAN_UV_FRACTION_BITS));
  auto s = ToEdgeFixed(row.s0);

  const int rowStart = y * SCREEN_WIDTH;
  for (int x = row.x0; x < row.x1; ++x) {
    if (x >= 0 && x < SCREEN_WIDTH) {
      const auto texelU = static_cast<std::uint32_t>(static_cast<std::int32_t>(u) >> SPAN_UV_FRACTION_BITS);
      const auto texelV = static_cast<std::uint32_t>(static_cast<std::int32_t>(v) >> SPAN_UV_FRACTION_BITS);
      const auto texel = currentTexture[static_cast<std::uint16_t>(texelV * TEXTURE_WIDTH + texelU)];
      Pixel::Put(static_cast<std::uint16_t>(rowStart + x), texel, s);
    }
    u += uStep;
    v += vStep;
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
  for (int y = rows.top; y < rows.bottom; ++y) {
    MaskInterrupts();
    FillRow<Pixel>(y);
    UnmaskInterrupts();
  }
}

}  // namespace

void DrawShadedPolygon(std::uint16_t recordOffset) { DrawTexturedPolygon<Shaded>(recordOffset); }
void DrawTransparentPolygon(std::uint16_t recordOffset) { DrawTexturedPolygon<Transparent>(recordOffset); }
