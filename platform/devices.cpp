/*
 * Holds the one shared device state and the start-up contents of its palette and text memory. The
 * palette is computed at compile time, so the state, built on the first call of Devices, can copy
 * it even during static initialisation.
 */
#include "platform/devices.h"

#include "platform/video_memory.h"

namespace {

constexpr std::array<std::uint8_t, DAC_ENTRIES * 3> MakeDefaultPalette() {
  std::array<std::uint8_t, DAC_ENTRIES * 3> dac{};
  for (int i = 0; i < 16; ++i) {
    for (int c = 0; c < 3; ++c) dac[i * 3 + c] = TEXT_COLOURS[i][c];
  }
  for (int i = 0; i < 16; ++i) {
    const auto level = static_cast<std::uint8_t>(i * 63 / 15);
    for (int c = 0; c < 3; ++c) dac[(16 + i) * 3 + c] = level;
  }
  // Each run of 24 entries is one turn of the hues, 6 dimmer than the run before. Entry 37 has hue
  // 5 and brightness 63, so rise is 63 / 4 = 15, fall is 48 and the colour is (48, 63, 0).
  for (int i = 32; i < DAC_ENTRIES; ++i) {
    const int hue = (i - 32) % 24;      // six sextants of four steps
    const int brightness = 63 - ((i - 32) / 24) * 6;
    const int rise = (hue % 4) * brightness / 4;
    const int fall = brightness - rise;
    int r = 0, g = 0, b = 0;
    switch (hue / 4) {
      case 0: r = brightness; g = rise; break;
      case 1: r = fall; g = brightness; break;
      case 2: g = brightness; b = rise; break;
      case 3: g = fall; b = brightness; break;
      case 4: b = brightness; r = rise; break;
      default: b = fall; r = brightness; break;
    }
    dac[i * 3] = static_cast<std::uint8_t>(r);
    dac[i * 3 + 1] = static_cast<std::uint8_t>(g);
    dac[i * 3 + 2] = static_cast<std::uint8_t>(b);
  }
  return dac;
}

}  // namespace

constexpr std::array<std::uint8_t, DAC_ENTRIES * 3> DEFAULT_PALETTE = MakeDefaultPalette();

DeviceState& Devices() {
  static DeviceState state;
  return state;
}

// Each cell is a character byte followed by its attribute byte.
void BlankTextScreen() {
  for (std::size_t cell = 0; cell < TEXT_MEMORY_SIZE / 2; ++cell) {
    TextMemory[cell * 2] = ' ';
    TextMemory[cell * 2 + 1] = TEXT_ATTRIBUTE_NORMAL;
  }
}
