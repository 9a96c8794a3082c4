#include "render3d/draw_object.h"

#include <algorithm>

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
    // Every entry j is stored back, exchanged or not, and the exchange is
    // made in arithmetic, not by a branch that would keep mispredicting on
    // the keys' order. The held key becomes the larger of the two (equal
    // keys stay, and are the same value either way); XOR with the masked
    // difference of two values exchanges them where the mask is all ones,
    // exactly when the held key was the smaller, and leaves them otherwise.
    for (int j = i; j < count; ++j) {
      const auto held = static_cast<std::int32_t>(key);
      const auto other = static_cast<std::int32_t>(keys[j]);
      const std::uint32_t mask = 0u - static_cast<std::uint32_t>(held < other);
      keys[j] ^= (key ^ keys[j]) & mask;
      key = static_cast<std::uint32_t>(std::max(held, other));
      const auto offsetChange = static_cast<std::uint16_t>((offset ^ offsets[j]) & mask);
      offsets[j] ^= offsetChange;
      offset ^= offsetChange;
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
