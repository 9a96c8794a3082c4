#include "effects/wobble.h"

#include <cmath>

#include "assets/shared_buffers.h"
#include "assets/shared_state.h"
#include "effects/effect_map_buffer.h"
#include "platform/video_memory.h"

const Buffer64K& SineTable = EffectMapBuffer;

namespace {

constexpr std::uint16_t WOBBLED_ROWS = 199;
// The table's value where the sine is 0: the two samples together then move
// a pixel by WOBBLE_CENTRE.
constexpr std::uint16_t WOBBLE_CENTRE = 20;

// The largest row sample index r for which r + 320 (the row's last diagonal
// sample) stays below 65,536, and the largest row shift for which the shift
// plus 319 plus any byte value does.
constexpr std::uint16_t NO_WRAP_LAST_SAMPLE_ROW = 65535 - SCREEN_WIDTH;
constexpr std::uint16_t NO_WRAP_LAST_ROW_SHIFT = 65535 - (SCREEN_WIDTH - 1) - 255;

}  // namespace

void BuildSineTable() {
  // The argument reaches ±655 radians, so the sine is taken in double; the
  // entry nearest a half (17.49998) then rounds the same on any such machine.
  const double amplitude = WOBBLE_AMPLITUDE;
  const double wavelength = WOBBLE_WAVELENGTH;
  for (std::uint16_t i = 0; i < SINE_TABLE_ENTRIES; ++i) {
    const auto s = static_cast<std::int16_t>(static_cast<std::uint16_t>(SINE_TABLE_ENTRIES - i));
    const double v = (std::sin(s / wavelength) + 1.0) * amplitude;
    SineTable[i] = static_cast<std::uint8_t>(std::lrint(v));
  }
}

void PresentWobbled() {
  // Local copies of the three buffers: a byte stored to the screen could
  // otherwise alias the global objects' base pointers and force a reload of
  // each for every pixel. The copies index with the same 16-bit offsets.
  const Buffer64K screen = ScreenMemory;
  const Buffer64K back = BackBuffer;
  const Buffer64K sine = SineTable;
  for (std::uint16_t y = WOBBLED_ROWS; y-- > 0;) {
    const auto r = static_cast<std::uint16_t>(y + 1 + animPhase);
    // The row's own sample and the centre are the same for every pixel of it.
    const auto rowShift = static_cast<std::uint16_t>(y * SCREEN_WIDTH + sine[r] - WOBBLE_CENTRE);
    const auto rowStart = static_cast<std::uint16_t>(y * SCREEN_WIDTH);
    if (r <= NO_WRAP_LAST_SAMPLE_ROW && rowShift <= NO_WRAP_LAST_ROW_SHIFT) {
      // Neither index can pass 65,535 along this row (all rows but a few),
      // so plain pointers reach the same bytes.
      const std::uint8_t* const rowSine = sine.Bytes() + r + 1;
      const std::uint8_t* const rowSource = back.Bytes() + rowShift;
      std::uint8_t* const rowTarget = screen.Bytes() + rowStart;
      for (int x = SCREEN_WIDTH; x-- > 0;) rowTarget[x] = rowSource[x + rowSine[x]];
      continue;
    }
    for (std::uint16_t x = SCREEN_WIDTH; x-- > 0;) {
      const auto c = static_cast<std::uint16_t>(r + x + 1);
      screen[static_cast<std::uint16_t>(rowStart + x)] = back[static_cast<std::uint16_t>(rowShift + x + sine[c])];
    }
  }
}
