#pragma once
// The show's palette: 256 stored entries of red, green and blue (0 to 63).
// Stored entry k belongs in display entry (k - PALETTE_ROTATION) mod 256.
#include <array>
#include <cstdint>

constexpr int PALETTE_ROTATION = 5;

extern const std::array<std::uint8_t, 768> BasePalette;
