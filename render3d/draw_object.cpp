#include "render3d/draw_object.h"

#include <utility>

#include "render3d/band.h"
#include "render3d/rasterizer.h"
#include "render3d/transform.h"

void SortFaces() {
  std::uint16_t* offsets = FaceTable.recordOffset + faceTableStart;
  std::uint32_t* keys = FaceTable.depthKey + faceTableStart;
  // The entry at position i is held in locals while j runs, and stored once
  // at the end: each exchange puts the held entry at j and takes j's, which
  // is what exchanging in the table does. The count is read once, since a
  // store to the table could change faceCount for all the compiler knows.
  const int count = faceCount;
  for (int i = 0; i < count; ++i) {
    std::uint32_t key = keys[i];
    std::uint16_t offset = offsets[i];
    for (int j = i; j < count; ++j) {
      if (static_cast<std::int32_t>(key) < static_cast<std::int32_t>(keys[j])) {
        std::swap(key, keys[j]);
        std::swap(offset, offsets[j]);
      }
    }
    keys[i] = key;
    offsets[i] = offset;
  }
}

void DrawObject() {
  for (int i = 0; i < faceCount; ++i) {
    const std::uint16_t record = FaceTable.recordOffset[faceTableStart + i];
    DrawShadedPolygon(static_cast<std::uint16_t>(record + PolygonRecord::ENTRY_COUNT));
  }
  SettleBand();
}
