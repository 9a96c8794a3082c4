#pragma once
// Integer steps of the renderer with the widths of the original words:
// 16-bit sums that wrap, 32-bit shifts that drop the bits shifted out.
#include <array>
#include <cmath>
#include <cstddef>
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

// Signed 32-bit division truncating toward zero, as the division instruction
// does, for the edge and span steps. A divisor up to MAX_RECIPROCAL_DIVISOR
// (the longest edge or span that can be walked downwards) is done as a
// multiply by its reciprocal rounded up, in the method of Granlund and
// Montgomery, which gives the exact quotient for every 32-bit magnitude;
// that costs a few cycles where the division instruction costs dozens.
constexpr int MAX_RECIPROCAL_DIVISOR = 320;

struct Reciprocal {
  std::uint32_t multiplier;  // floor(2^32 * (2^shift - d) / d) + 1
  int shift;                 // ceil(log2(d))
};

inline constexpr auto RECIPROCALS = [] {
  std::array<Reciprocal, MAX_RECIPROCAL_DIVISOR + 1> table{};
  for (std::uint32_t d = 1; d <= MAX_RECIPROCAL_DIVISOR; ++d) {
    int shift = 0;
    while ((std::uint32_t{1} << shift) < d) ++shift;
    const std::uint64_t excess = (std::uint64_t{1} << shift) - d;
    table[d] = {static_cast<std::uint32_t>((excess << 32) / d + 1), shift};
  }
  return table;
}();

constexpr std::int32_t DivideTruncating(std::int32_t dividend, int divisor) {
  if (divisor < 2 || divisor > MAX_RECIPROCAL_DIVISOR) return dividend / divisor;
  const Reciprocal r = RECIPROCALS[static_cast<std::size_t>(divisor)];
  // The magnitude, with the quotient's sign put back afterwards: truncation
  // toward zero is the floor of the magnitudes' quotient.
  const std::uint32_t magnitude = dividend < 0 ? 0u - static_cast<std::uint32_t>(dividend)
                                               : static_cast<std::uint32_t>(dividend);
  const auto high = static_cast<std::uint32_t>((static_cast<std::uint64_t>(magnitude) * r.multiplier) >> 32);
  const std::uint32_t quotient = (high + ((magnitude - high) >> 1)) >> (r.shift - 1);
  // At most 2^31 / 2, so the negation cannot overflow.
  return dividend < 0 ? -static_cast<std::int32_t>(quotient) : static_cast<std::int32_t>(quotient);
}
