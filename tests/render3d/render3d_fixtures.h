#pragma once
// Small inputs for the renderer's tests: models written straight into
// ObjectModel, polygon records written into PolygonBuffer, and what a fill
// left in BackBuffer.
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "assets/data_segment.h"
#include "assets/shared_buffers.h"
#include "platform/buffer64k.h"
#include "render3d/transform.h"

// Writes signed words into ObjectModel from offset 0.
inline void WriteModel(std::initializer_list<int> words) {
  std::uint16_t offset = 0;
  for (int word : words) {
    ObjectModel.SetWord(offset, static_cast<std::uint16_t>(word));
    offset = static_cast<std::uint16_t>(offset + 2);
  }
}

struct Motion {
  int tx = 0, ty = 0, tz = 0, angleX = 0, angleY = 0, angleZ = 0;
};

// A one-part model of one vertex and a two-entry face on it.
inline void WriteSingleVertexModel(int x, int y, int z, const Motion& m) {
  WriteModel({1, 1, 1, m.tx, m.ty, m.tz, m.angleX, m.angleY, m.angleZ, x, y, z, 4, 2, 1, 0, 0, 1, 0, 0});
}

// The ProjectedVertex number `index` (from 0) of the last TransformObject.
struct Projected {
  int screenX, screenY, depth, shade;
};
inline Projected ProjectedAt(int index) {
  const auto base = static_cast<std::uint16_t>(index * ProjectedVertex::SIZE);
  auto word = [base](std::uint16_t field) { return PolygonBuffer.SignedWord(static_cast<std::uint16_t>(base + field)); };
  return {word(ProjectedVertex::SCREEN_X), word(ProjectedVertex::SCREEN_Y), word(ProjectedVertex::DEPTH),
          word(ProjectedVertex::SHADE)};
}

// One entry of a PolygonRecord.
struct RecordEntry {
  int x, y, u = 0, v = 0, shade = 0;
};

// Writes the record's entry count and entries at `offset` (no kind word).
inline void WriteRecord(std::uint16_t offset, const std::vector<RecordEntry>& entries) {
  PolygonBuffer.SetWord(offset, static_cast<std::uint16_t>(entries.size()));
  std::uint16_t at = static_cast<std::uint16_t>(offset + 2);
  for (const RecordEntry& e : entries) {
    for (int word : {e.x, e.y, e.u, e.v, e.shade}) {
      PolygonBuffer.SetWord(at, static_cast<std::uint16_t>(word));
      at = static_cast<std::uint16_t>(at + 2);
    }
  }
}

inline std::uint8_t BackPixel(int x, int y) { return BackBuffer[static_cast<std::uint16_t>(y * 320 + x)]; }

inline void FillBuffer(const Buffer64K& buffer, std::uint8_t value) {
  for (std::size_t i = 0; i < Buffer64K::SIZE; ++i) buffer[static_cast<std::uint16_t>(i)] = value;
}
