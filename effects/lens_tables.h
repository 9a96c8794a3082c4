#pragma once
// The lens tables, built once before the lens scene: the distance of every
// pixel of a 320x200 image from a point near the screen centre, its direction
// around the screen centre, and from both the lens map that DrawLens reads
// every frame. Table pixel (x, y) lies at offset y·320 + x.
#include <cstdint>

#include "platform/buffer64k.h"

// Directions run in 256 steps a turn: 0 right, 64 down, 128 left, 192 up.
constexpr int ANGLE_STEPS = 256;

// The lens circle's radius is half the window's width less this.
constexpr std::int16_t LENS_MARGIN = 6;

// Byte offset in the lens map of the entry of the window's bottom-right pixel;
// the other entries lie below it, 2 bytes apart, wrapping at 65,536.
constexpr std::uint16_t LENS_MAP_END = 0x7D00;

// The point the DistanceTable measures from: two columns right of and two
// rows below the screen centre, around which the AngleTable turns.
constexpr int DISTANCE_CENTRE_X = 161;
constexpr int DISTANCE_CENTRE_Y = 101;

// Distance from (DISTANCE_CENTRE_X, DISTANCE_CENTRE_Y), scaled by 255/256,
// one byte a pixel in its first 64,000 bytes.
extern const Buffer64K DistanceTable;
// Direction seen from (SCREEN_CENTRE_X, SCREEN_CENTRE_Y), one byte a pixel,
// over the first 64,000 bytes of TextureBuffer (and so over the glyphs).
extern const Buffer64K& AngleTable;
// One 16-bit word a window pixel in EffectMapBuffer: 0 outside the lens
// circle, otherwise the offset in a 320-wide picture, from the lens origin,
// of the point shown there.
extern const Buffer64K& LensMap;

// The lens window, set by the timeline before BuildLensMap.
extern std::uint16_t lensWidth;
extern std::uint16_t lensHeight;
// Set by BuildLensMap: lensWidth / 2 - LENS_MARGIN.
extern std::int16_t lensRadius;

void BuildDistanceTable();
void BuildAngleTable();
// Needs both tables and the window size. Uses textX and textY as scratch: on
// return they hold the last in-lens pixel's shifted products.
void BuildLensMap();

// y·320 + x as a 16-bit offset, wrapping at 65,536.
constexpr std::uint16_t Offset320(int x, int y) {
  return static_cast<std::uint16_t>(static_cast<unsigned>(y) * 320u + static_cast<unsigned>(x));
}

// Walks a lensWidth x lensHeight block of a 320-wide image in step with the
// lens map: from the block's bottom-right pixel at `bottomRight` backwards,
// right to left and rows bottom up, the map from LENS_MAP_END downwards.
// Calls visit(pixel offset, map entry offset); both wrap at 65,536.
template <typename Visit>
void ScanLensWindow(std::uint16_t bottomRight, Visit visit) {
  std::uint16_t rowEnd = bottomRight;
  std::uint16_t entry = LENS_MAP_END;
  for (std::uint16_t row = lensHeight; row != 0; --row) {
    std::uint16_t pixel = rowEnd;
    for (std::uint16_t column = lensWidth; column != 0; --column) {
      visit(pixel, entry);
      entry = static_cast<std::uint16_t>(entry - 2);
      --pixel;
    }
    rowEnd = static_cast<std::uint16_t>(rowEnd - 320);
  }
}
