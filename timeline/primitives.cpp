#include "timeline/primitives.h"

#include "assets/base_palette.h"
#include "platform/ports.h"
#include "platform/video_bios.h"
#include "platform/video_memory.h"

namespace {

constexpr std::uint8_t SCAN_ESC_PRESSED = 0x01;
constexpr std::uint8_t TEXT_CURSOR_END_ROW = 23;
constexpr std::uint16_t LOWER_HALF_START = 32000;  // row 100
constexpr std::uint16_t LOWER_HALF_SIZE = 32000;   // rows 100 to 199

}  // namespace

void SetDacEntry(std::uint8_t index, const DacColour& colour) {
  OutPort(PORT_DAC_WRITE_INDEX, index);
  for (std::uint8_t component : colour) OutPort(PORT_DAC_DATA, component);
}

DacColour ReadDacEntry(std::uint8_t index) {
  OutPort(PORT_DAC_READ_INDEX, index);
  DacColour colour;
  for (std::uint8_t& component : colour) component = InPort(PORT_DAC_DATA);
  return colour;
}

void EnterGraphicsMode() { VideoBiosSetMode(VIDEO_MODE_GRAPHICS); }

// Stored entry k goes to display entry k - 5, so the ramps start at 0, 16, ...
void LoadPalette() {
  for (int k = 0; k < 256; ++k) {
    SetDacEntry(static_cast<std::uint8_t>(k - PALETTE_ROTATION),
                {BasePalette[k * 3], BasePalette[k * 3 + 1], BasePalette[k * 3 + 2]});
  }
}

// Returns at the end of a vertical retrace: of the one under way, if any.
void WaitRetrace() {
  while ((InPort(PORT_INPUT_STATUS) & INPUT_STATUS_RETRACE) == 0) {
  }
  while ((InPort(PORT_INPUT_STATUS) & INPUT_STATUS_RETRACE) != 0) {
  }
}

void RestoreTextMode() {
  VideoBiosSetMode(VIDEO_MODE_TEXT);
  VideoBiosSetCursor(TEXT_CURSOR_END_ROW, 0);
}

// The port holds the last code the keyboard sent, so Esc reads as down from
// its press until its release or any other key.
bool CheckEscape() { return InPort(PORT_KEYBOARD_DATA) == SCAN_ESC_PRESSED; }

void WaitFrames(std::uint32_t frames) {
  do {
    WaitRetrace();
    if (CheckEscape()) return;
  } while (--frames != 0);
}

void ClearLowerHalf() {
  for (std::uint16_t i = 0; i < LOWER_HALF_SIZE; ++i) {
    ScreenMemory[static_cast<std::uint16_t>(LOWER_HALF_START + i)] = 0;
  }
}
