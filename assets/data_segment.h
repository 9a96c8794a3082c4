#pragma once
// The program's data segment around the picture. The photograph's 64,000
// bytes are followed by 16 zero bytes and then by the object model, so the
// last 1,520 bytes of PictureBuffer are the first bytes of ObjectModel (until
// the show clears them before the zoom).
#include <cstdint>

#include "platform/buffer64k.h"

constexpr std::uint16_t PICTURE_SIZE = 64000;
constexpr std::uint16_t OBJECT_MODEL_START = 64016;  // in the data segment, from PictureBuffer

// The picture: initially the built-in photograph.
extern const Buffer64K PictureBuffer;
// The object model, read as signed 16-bit little-endian words from offset 0.
extern const Buffer64K ObjectModel;
