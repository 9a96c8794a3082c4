#pragma once
// Built-in data blocks, compiled in from the files of assets/.
#include <cstddef>
#include <cstdint>

constexpr std::size_t PHOTOGRAPH_SIZE = 64000;     // 320x200 palette indices
constexpr std::size_t OBJECT_MODEL_SIZE = 3762;    // the bug, as signed 16-bit words
constexpr std::size_t OBJECT_TEXTURE_SIZE = 65536; // 256x256 palette indices

extern const std::uint8_t BuiltInPhotograph[];
extern const std::size_t BuiltInPhotograph_SIZE;
extern const std::uint8_t BuiltInObjectModel[];
extern const std::size_t BuiltInObjectModel_SIZE;
extern const std::uint8_t BuiltInObjectTexture[];
extern const std::size_t BuiltInObjectTexture_SIZE;
