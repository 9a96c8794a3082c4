#pragma once
// The wobble: a sine table in the effect map buffer, and a present that takes
// every screen pixel from a BackBuffer offset moved sideways by two samples
// of it.
#include <cstdint>

#include "platform/buffer64k.h"

// The wave: entries run from 0 to 2·WOBBLE_AMPLITUDE, WOBBLE_AMPLITUDE where
// the sine is 0; one period spans 2π·WOBBLE_WAVELENGTH entries.
constexpr float WOBBLE_AMPLITUDE = 20.0F;
constexpr float WOBBLE_WAVELENGTH = 50.0F;

// Entries at offsets 0 to 65,534 of EffectMapBuffer; the buffer's last byte
// is not one of them and keeps what the lens map left there.
constexpr std::uint16_t SINE_TABLE_ENTRIES = 65535;
extern const Buffer64K& SineTable;

// Fills SineTable: entry i = round(20·(sin(s / 50) + 1)), where s is 65,535 − i
// read as a signed word (−1 down to −32,768, then 32,767 down to 1).
void BuildSineTable();

// Screen rows 0 to 198 from BackBuffer: pixel (x, y) from offset
// y·320 + x + SineTable[r] + SineTable[r + x + 1] − 20, with
// r = y + 1 + animPhase, all modulo 65,536. Row 199 is left alone.
void PresentWobbled();
