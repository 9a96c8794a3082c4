#pragma once
// The object transform: every frame the model's vertices are rotated,
// translated, depth-shaded and projected into PolygonBuffer, and every face
// becomes one PolygonRecord there plus one FaceTable entry with a depth key.
#include <cstdint>

#include "platform/buffer64k.h"

// Added to a face's texture u in its record.
constexpr std::int16_t TEXTURE_U_BIAS = 16;
// Added to each entry's depth so that every term of the depth key is positive.
constexpr std::int32_t DEPTH_KEY_OFFSET = 65535;
// Camera depth + SHADE_OFFSET, shifted right by 4, is the vertex shade.
constexpr std::int16_t SHADE_OFFSET = 440;
constexpr int SHADE_SHIFT = 4;
constexpr std::int16_t MAX_VERTEX_SHADE = 63;
// Projection scale: 2^PERSPECTIVE_SHIFT / (depth + DEPTH_OFFSET).
constexpr int PERSPECTIVE_SHIFT = 10;
constexpr std::int32_t DEPTH_OFFSET = 2048;
// The record carries the vertex shade divided by this.
constexpr std::int16_t RECORD_SHADE_DIVISOR = 4;

// A transformed vertex in PolygonBuffer: four signed words.
struct ProjectedVertex {
  static constexpr std::uint16_t SCREEN_X = 0;
  static constexpr std::uint16_t SCREEN_Y = 2;
  static constexpr std::uint16_t DEPTH = 4;  // camera depth, unscaled
  static constexpr std::uint16_t SHADE = 6;  // 0 to 63
  static constexpr std::uint16_t SIZE = 8;
};

// The rasterizers' input: a kind word (only in records built from faces),
// the entry count n with the closing entry, and n entries of five words.
struct PolygonRecord {
  static constexpr std::uint16_t KIND = 0;
  static constexpr std::uint16_t ENTRY_COUNT = 2;  // from the kind word
  static constexpr std::uint16_t ENTRIES = 4;
  // Fields of one entry.
  static constexpr std::uint16_t SCREEN_X = 0;
  static constexpr std::uint16_t SCREEN_Y = 2;
  static constexpr std::uint16_t U = 4;
  static constexpr std::uint16_t V = 6;
  static constexpr std::uint16_t SHADE = 8;
  static constexpr std::uint16_t ENTRY_SIZE = 10;
};

// 64 KB: the projected vertices of each part, then its face records.
extern const Buffer64K PolygonBuffer;

// Record offsets and depth keys of the faces, as two parallel arrays. The
// table begins at entry faceTableStart; faceCount entries are built.
constexpr int FACE_TABLE_CAPACITY = 500;
struct FaceTableEntries {
  std::uint16_t recordOffset[FACE_TABLE_CAPACITY];
  std::uint32_t depthKey[FACE_TABLE_CAPACITY];  // larger is farther
};
extern FaceTableEntries FaceTable;

// The table's first entry: what the timeline sets faceTableStart to once at
// start-up.
constexpr std::uint16_t FACE_TABLE_FIRST_ENTRY = 0;
extern std::uint16_t faceTableStart;
extern std::uint16_t faceCount;

// Rebuilds PolygonBuffer, FaceTable and faceCount from ObjectModel and its
// header motion; restarts the band and widens it by every face entry's row.
void TransformObject();
