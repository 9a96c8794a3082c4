#pragma once
// The platform's own 8x8 font: 256 characters of code page 437, 8 row bytes
// each, top row first, bit 7 the leftmost pixel. Converted from
// assets/font8x8.txt at build time.
#include <cstdint>

extern const std::uint8_t BuiltInFont8x8[2048];
