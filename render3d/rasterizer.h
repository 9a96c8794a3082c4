#pragma once
// Textured polygon fill into BackBuffer. The outline is walked edge by edge
// into the EdgeTable (up to two crossings per row), then each row is filled
// from its left crossing up to its right one, u, v and shade interpolated in
// fixed point. Polygons come as PolygonRecords in PolygonBuffer, given at
// their entry count.
#include <cstdint>

#include "platform/buffer64k.h"
#include "platform/video_memory.h"

// 10.22 fixed point along edges and for the shade along a span; 18.14 for u
// and v along a span.
constexpr int EDGE_FRACTION_BITS = 22;
constexpr int SPAN_UV_FRACTION_BITS = 14;
// A downward edge of more rows than this records nothing.
constexpr int MAX_EDGE_HEIGHT = 320;

// Where an edge crosses a screen row: its column and its u, v and shade there.
struct Crossing {
  std::int16_t x, u, v, s;
};
// The crossings of one screen row: slot 0 is the left one once both are
// there. A slot 0 at x 0 marks an entry that holds no crossing yet.
struct EdgeTableEntry {
  Crossing slot[2];
};
extern EdgeTableEntry EdgeTable[SCREEN_HEIGHT];

// The texture the rasterizers sample: ObjectTexture, or the TextureBuffer
// while the banner is drawn.
extern Buffer64K currentTexture;

// Each texel darkened by the interpolated shade: (texel - shade) mod 256.
void DrawShadedPolygon(std::uint16_t recordOffset);
// Texels as they are; texel 0 leaves the pixel behind it.
void DrawTransparentPolygon(std::uint16_t recordOffset);

// DrawShadedPolygon in its two halves, so that polygons can be walked in one
// order and filled in another. The walk leaves the EdgeTable, and counts the
// interrupt masks, as the whole call does; the rows the call would then fill
// are `first` up to, not including, `end`, from those rows' entries.
struct RowsToFill {
  int first, end;
};
RowsToFill WalkShadedPolygon(std::uint16_t recordOffset);

// The columns of each screen row that a fill has taken, one bit each (bit k
// of byte b for column 8b + k). A row has eight bytes more than its columns
// need, so that a 64-bit word read from any of its columns' bytes lies in
// the row; no column past the screen's last is ever taken.
struct TakenColumns {
  // Columns read or taken at once: a word's bits less the most a column's
  // place in its byte can shift them by.
  static constexpr int WINDOW = 64 - 7;
  static constexpr int ROW_BYTES = SCREEN_WIDTH / 8 + 8;
  std::uint8_t bits[SCREEN_HEIGHT * ROW_BYTES];
  // Row y's first byte; Row(SCREEN_HEIGHT) is just past the last row.
  std::uint8_t* Row(int y) { return bits + y * ROW_BYTES; }
};
// A shaded polygon's rows from their crossings, one entry per row from row
// rows.first on, as DrawShadedPolygon fills them, but only in the columns
// not yet taken; takes the columns it fills.
void FillShadedRowsWhereFree(const RowsToFill& rows, const EdgeTableEntry* crossings, TakenColumns& taken);
