#pragma once
// The steps of u, v and shade along a span: the difference between its ends
// over the span's width, in fixed point with `BITS` fraction bits.
#include <cstdint>

#include "platform/video_memory.h"
#include "platform/word_math.h"
#include "render3d/edge_table.h"

// A span's width is 1 to SCREEN_WIDTH, and every row divides by it three
// times. Dividing by a width w is multiplying by ceil(2^40 / w) and dropping
// 40 bits: for a dividend n of at most 2^31 the product overshoots n / w by
// at most n·(w - 1) / (w·2^40) < 1/w, which never reaches the next whole
// number, so the quotient is the truncated one exactly.
inline constexpr int RECIPROCAL_SHIFT = 40;
struct Reciprocals {
  std::uint64_t of[SCREEN_WIDTH + 1];
};
inline constexpr Reciprocals RECIPROCALS = [] {
  Reciprocals r{};
  for (std::uint64_t w = 1; w <= SCREEN_WIDTH; ++w)
    r.of[w] = ((std::uint64_t{1} << RECIPROCAL_SHIFT) + w - 1) / w;
  return r;
}();

// FixedStep(difference, BITS, width): (difference << BITS) / width in 32-bit
// arithmetic, truncated toward zero.
// The dividend is the difference's low 32 - BITS bits, sign extended, moved
// up by BITS, so its magnitude times the reciprocal fits in 64 bits (at most
// 2^(31 - BITS) · 2^40) and dropping 40 - BITS bits of that product divides
// the dividend.
template <int BITS>
std::uint32_t SpanStep(std::int16_t difference, int width) {
  static_assert(BITS >= 8 && BITS <= 31, "the product must fit in 64 bits");
  if (width < 1 || width > SCREEN_WIDTH) return FixedStep(difference, BITS, width);
  const std::int32_t kept = ShiftLeft32(difference, BITS) >> BITS;
  const auto magnitude = static_cast<std::uint64_t>(kept < 0 ? -static_cast<std::int64_t>(kept) : kept);
  const auto quotient =
      static_cast<std::uint32_t>((magnitude * RECIPROCALS.of[width]) >> (RECIPROCAL_SHIFT - BITS));
  return kept < 0 ? 0u - quotient : quotient;
}
