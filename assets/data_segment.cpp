#include "assets/data_segment.h"

#include <cstring>

#include "assets/builtin_data.h"

namespace {

// Large enough that every 16-bit offset from the model's start stays inside.
alignas(16) std::uint8_t dataSegment[OBJECT_MODEL_START + Buffer64K::SIZE];

// Lays the built-in blocks out before main; the sources are constant
// initialised, so nothing runs before them.
[[maybe_unused]] const bool dataSegmentLaidOut = [] {
  std::memcpy(dataSegment, BuiltInPhotograph, PHOTOGRAPH_SIZE);
  std::memcpy(dataSegment + OBJECT_MODEL_START, BuiltInObjectModel, OBJECT_MODEL_SIZE);
  return true;
}();

}  // namespace

const Buffer64K PictureBuffer{dataSegment};
const Buffer64K ObjectModel{dataSegment + OBJECT_MODEL_START};
