#pragma once
// The object model and its texture.
//
// ObjectModel is a stream of signed 16-bit little-endian words: the part
// count, then per part an ObjectPart header, its ModelVertex list and its
// ModelFace list. The layouts below give the byte offset of each field from
// the start of its record.
#include <cstdint>

#include "assets/data_segment.h"
#include "platform/buffer64k.h"

// Part count, at offset 0; the first part's header follows it.
constexpr std::uint16_t MODEL_PART_COUNT = 0;
constexpr std::uint16_t MODEL_FIRST_PART = 2;

// Header of one part: its two list sizes and the motion the timeline sets.
struct ObjectPart {
  static constexpr std::uint16_t VERTEX_COUNT = 0;
  static constexpr std::uint16_t FACE_COUNT = 2;
  static constexpr std::uint16_t TX = 4;
  static constexpr std::uint16_t TY = 6;
  static constexpr std::uint16_t TZ = 8;
  static constexpr std::uint16_t ANGLE_X = 10;  // whole degrees
  static constexpr std::uint16_t ANGLE_Y = 12;
  static constexpr std::uint16_t ANGLE_Z = 14;
  static constexpr std::uint16_t SIZE = 16;
};

struct ModelVertex {
  static constexpr std::uint16_t X = 0;
  static constexpr std::uint16_t Y = 2;
  static constexpr std::uint16_t Z = 4;
  static constexpr std::uint16_t SIZE = 6;
};

// A face: a kind word (stepped over), the entry count n (the closing entry,
// which repeats the first vertex, included) and n entries.
struct ModelFace {
  static constexpr std::uint16_t KIND = 0;
  static constexpr std::uint16_t ENTRY_COUNT = 2;
  static constexpr std::uint16_t ENTRIES = 4;
  // Fields of one entry: a 1-based vertex index and the texel it maps to.
  static constexpr std::uint16_t VERTEX = 0;
  static constexpr std::uint16_t U = 2;
  static constexpr std::uint16_t V = 4;
  static constexpr std::uint16_t ENTRY_SIZE = 6;
};

constexpr std::int16_t FACE_KIND = 4;

// One signed 16-bit word of ObjectModel, read and written in place, so the
// timeline can move the object with plain integer code:
//   FirstPart.tx = 390;
//   if (FirstPart.tx >= -190) FirstPart.tx = FirstPart.tx - 3;
// Assigning an int keeps its low 16 bits, as a 16-bit store does.
class ModelWord {
 public:
  constexpr explicit ModelWord(std::uint16_t offset) : offset_(offset) {}
  constexpr ModelWord(const ModelWord&) = default;

  operator std::int16_t() const { return ObjectModel.SignedWord(offset_); }

  const ModelWord& operator=(std::int16_t value) const {
    ObjectModel.SetWord(offset_, static_cast<std::uint16_t>(value));
    return *this;
  }
  // Copies the value, not the position.
  const ModelWord& operator=(const ModelWord& other) const {
    return *this = static_cast<std::int16_t>(other);
  }
  // Wrapping 16-bit additions.
  const ModelWord& operator+=(int delta) const {
    return *this = static_cast<std::int16_t>(static_cast<std::uint16_t>(ObjectModel.Word(offset_) + delta));
  }
  const ModelWord& operator-=(int delta) const { return *this += -delta; }

  constexpr std::uint16_t Offset() const { return offset_; }

 private:
  std::uint16_t offset_;
};

// The header words of the model's first (and only) part.
struct FirstPartWords {
  ModelWord vertexCount{MODEL_FIRST_PART + ObjectPart::VERTEX_COUNT};
  ModelWord faceCount{MODEL_FIRST_PART + ObjectPart::FACE_COUNT};
  ModelWord tx{MODEL_FIRST_PART + ObjectPart::TX};
  ModelWord ty{MODEL_FIRST_PART + ObjectPart::TY};
  ModelWord tz{MODEL_FIRST_PART + ObjectPart::TZ};
  ModelWord angleX{MODEL_FIRST_PART + ObjectPart::ANGLE_X};
  ModelWord angleY{MODEL_FIRST_PART + ObjectPart::ANGLE_Y};
  ModelWord angleZ{MODEL_FIRST_PART + ObjectPart::ANGLE_Z};
};
inline constexpr FirstPartWords FirstPart{};

// The bug's texture: 256 rows of 256 palette indices, texel (u, v) at
// v * 256 + u. Faces sample it at their u plus TEXTURE_U_BIAS.
extern const Buffer64K ObjectTexture;
