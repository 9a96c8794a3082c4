#include "assets/base_palette.h"

#include <array>

namespace {

using Levels = std::array<std::uint8_t, 16>;

// Most ramps climb through the full range of levels.
constexpr Levels FULL = {0, 3, 7, 12, 16, 20, 24, 29, 33, 37, 41, 46, 50, 54, 58, 63};
constexpr Levels GREY_BRIGHT = {0, 2, 6, 9, 12, 16, 19, 23, 26, 29, 33, 36, 39, 43, 46, 50};
constexpr Levels GREY_MID = {0, 1, 3, 6, 8, 10, 12, 15, 17, 19, 21, 24, 26, 28, 30, 33};
constexpr Levels GREY_DARK = {0, 1, 1, 3, 4, 5, 6, 8, 9, 10, 11, 13, 14, 15, 16, 18};
constexpr Levels RED_BRIGHT = {0, 2, 6, 9, 13, 16, 20, 23, 27, 31, 34, 38, 41, 45, 48, 52};
constexpr Levels RED_MID = {0, 2, 4, 7, 9, 12, 15, 17, 20, 23, 25, 28, 31, 33, 36, 39};
constexpr Levels RED_DARK = {0, 1, 3, 4, 6, 8, 10, 12, 14, 16, 17, 19, 21, 23, 25, 27};
constexpr Levels GREEN_DARK = {0, 2, 4, 7, 10, 12, 15, 18, 21, 23, 26, 29, 31, 34, 37, 40};
constexpr Levels NONE = {};

// One ramp of sixteen display entries: each component follows its levels.
struct Ramp {
  const Levels& red;
  const Levels& green;
  const Levels& blue;
};

// The ramps in display order, entries 16r to 16r + 15.
constexpr Ramp RAMPS[16] = {
    {FULL, FULL, FULL},                 // grey
    {NONE, NONE, FULL},                 // blue
    {FULL, NONE, NONE},                 // red
    {NONE, FULL, NONE},                 // green
    {FULL, FULL, NONE},                 // yellow
    {NONE, FULL, FULL},                 // cyan
    {FULL, NONE, FULL},                 // magenta
    {GREY_BRIGHT, GREY_BRIGHT, GREY_BRIGHT},
    {GREY_MID, GREY_MID, GREY_MID},
    {GREY_DARK, GREY_DARK, GREY_DARK},
    {RED_BRIGHT, NONE, NONE},
    {RED_MID, NONE, NONE},
    {RED_DARK, NONE, NONE},
    {NONE, GREEN_DARK, NONE},
    {FULL, GREY_MID, NONE},             // orange
    {FULL, FULL, FULL},                 // grey, first eleven levels only
};
constexpr int LAST_GREY_ENTRY = 250;    // 251 to 255 are black

constexpr std::array<std::uint8_t, 768> BuildBasePalette() {
  std::array<std::uint8_t, 768> stored{};
  for (int display = 0; display <= LAST_GREY_ENTRY; ++display) {
    const Ramp& ramp = RAMPS[display / 16];
    const int level = display % 16;
    const int k = (display + PALETTE_ROTATION) % 256;
    stored[k * 3] = ramp.red[level];
    stored[k * 3 + 1] = ramp.green[level];
    stored[k * 3 + 2] = ramp.blue[level];
  }
  return stored;
}

}  // namespace

const std::array<std::uint8_t, 768> BasePalette = BuildBasePalette();
