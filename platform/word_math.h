#pragma once
// Integer steps with the widths of the machine's words: 16-bit sums and
// offsets that wrap, 32-bit shifts that drop the bits shifted out, and the
// rounding of a floating-point value into a word.
#include <cmath>
#include <cstdint>

// The low 16 bits of a sum, as a signed word.
constexpr std::int16_t Wrap16(std::int32_t value) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(value));
}

// `offset` moved by `delta` within a 64 KB window, wrapping at 65,536.
constexpr std::uint16_t Wrap16(std::uint16_t offset, std::int32_t delta) {
  return static_cast<std::uint16_t>(offset + delta);
}

// value << bits in 32-bit arithmetic; bits past the top are lost.
constexpr std::int32_t ShiftLeft32(std::int32_t value, int bits) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(value) << bits);
}

// Rounds to the nearest integer, ties to even (as the FPU's store to an
// integer does), into a signed word.
// Below 2^51 in magnitude, adding and taking away 1.5 · 2^52 does it with
// two additions in place of a library call: the sum has no bits below the
// units, so the addition rounds value to a whole number in the current
// (nearest, ties to even) mode, and the subtraction is exact.
inline std::int16_t RoundToWord(double value) {
  constexpr double ROUNDER = 0x1.8p52;
  if (std::fabs(value) < 0x1p51) {
    const double whole = (value + ROUNDER) - ROUNDER;
    return Wrap16(static_cast<std::int32_t>(static_cast<std::int64_t>(whole)));
  }
  return Wrap16(static_cast<std::int32_t>(std::lrint(value)));
}
