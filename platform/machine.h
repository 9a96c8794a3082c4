#pragma once
// The emulated PC's device state, as the hosts and tests see it.
#include <cstdint>

constexpr int DAC_ENTRIES = 256;

// The sixteen colours of a text attribute, as 6-bit DAC components: the first
// entries of the palette a mode set loads, and the colours text mode shows.
inline constexpr std::uint8_t TEXT_COLOURS[16][3] = {
    {0, 0, 0},    {0, 0, 42},   {0, 42, 0},   {0, 42, 42},   {42, 0, 0},   {42, 0, 42},
    {42, 21, 0},  {42, 42, 42}, {21, 21, 21}, {21, 21, 63},  {21, 63, 21}, {21, 63, 63},
    {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63}};

// The display as the monitor shows it when a retrace begins.
struct DisplaySnapshot {
  std::uint32_t retrace = 0;        // the retrace now beginning, counted from 1
  std::uint8_t mode = 0;            // VIDEO_MODE_TEXT or VIDEO_MODE_GRAPHICS
  const std::uint8_t* screen = nullptr;  // 65,536 bytes of display memory
  const std::uint8_t* dac = nullptr;     // 768 bytes: red, green, blue of each entry, 6-bit
  const std::uint8_t* text = nullptr;    // 32,768 bytes of text memory
  std::uint8_t cursorRow = 0;
  std::uint8_t cursorColumn = 0;
};

// The display as it stands now, numbered as retrace `retrace`.
DisplaySnapshot CurrentDisplay(std::uint32_t retrace);

// 768 bytes: red, green and blue of every palette entry, each 0 to 63.
const std::uint8_t* DacEntries();
// The video mode last set: VIDEO_MODE_TEXT at start.
std::uint8_t CurrentVideoMode();
std::uint8_t CursorRow();
std::uint8_t CursorColumn();

// A scan code (set 1) arriving from the keyboard into port 0x60.
void DeliverScanCode(std::uint8_t scanCode);
