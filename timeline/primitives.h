#pragma once
// The timeline's lowest layer: mode sets, the palette, the retrace wait, the
// Esc key and the screen clear that the scenes are made of.
#include <array>
#include <cstdint>

// Red, green and blue of one DAC entry, 0 to 63 each.
using DacColour = std::array<std::uint8_t, 3>;
// Writes one entry: its index to the write index port, then its three
// components to the data port. The DAC keeps the low six bits of each.
void SetDacEntry(std::uint8_t index, const DacColour& colour);
// Reads one entry: its index to the read index port, then three data reads.
DacColour ReadDacEntry(std::uint8_t index);

void EnterGraphicsMode();
void LoadPalette();
void WaitRetrace();
void RestoreTextMode();
bool CheckEscape();
// Waits `frames` retraces (at least 1), or until the end of the first retrace
// at which Esc is down.
void WaitFrames(std::uint32_t frames);
void ClearLowerHalf();
