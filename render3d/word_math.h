#pragma once
// Integer steps of the renderer with the widths of the original words:
// 16-bit sums that wrap, 32-bit shifts that drop the bits shifted out.
#include <cmath>
#include <cstdint>

// The low 16 bits of a sum, as a signed word.
constexpr std::int16_t Wrap16(std::int32_t value) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(value));
}

// value << bits in 32-bit arithmetic; bits past the top are lost.
constexpr std::int32_t ShiftLeft32(std::int32_t value, int bits) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(value) << bits);
}

// Rounds to the nearest integer, ties to even, into a signed word.
inline std::int16_t RoundToWord(double value) {
  return Wrap16(static_cast<std::int32_t>(std::lrint(value)));
}
