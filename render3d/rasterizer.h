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
