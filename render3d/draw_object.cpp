#include "render3d/draw_object.h"

#include <utility>

#include "render3d/band.h"
#include "render3d/rasterizer.h"
#include "render3d/transform.h"

void SortFaces() {
  std::uint16_t* offsets = FaceTable.recordOffset + faceTableStart;
  std::uint32_t* keys = FaceTable.depthKey + faceTableStart;
  for (int i = 0; i < faceCount; ++i) {
    for (int j = i; j < faceCount; ++j) {
      if (static_cast<std::int32_t>(keys[i]) < static_cast<std::int32_t>(keys[j])) {
        std::swap(keys[i], keys[j]);
        std::swap(offsets[i], offsets[j]);
      }
    }
  }
}

void DrawObject() {
  for (int i = 0; i < faceCount; ++i) {
    const std::uint16_t record = FaceTable.recordOffset[faceTableStart + i];
    DrawShadedPolygon(static_cast<std::uint16_t>(record + PolygonRecord::ENTRY_COUNT));
  }
  SettleBand();
}
