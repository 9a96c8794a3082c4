#pragma once
// The display as a monitor shows it, as 8-bit RGB: 320x200 in mode 13h
// (each pixel through the DAC), 640x400 in text mode (8x16 cells).
#include <cstdint>
#include <vector>

#include "platform/machine.h"

struct RgbImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;  // width * height * 3 bytes, row by row
};

// A 6-bit DAC component as the 8-bit intensity the monitor shows.
constexpr std::uint8_t DacToRgb(std::uint8_t v) {
  return static_cast<std::uint8_t>((v << 2) | (v >> 4));
}

RgbImage RenderDisplay(const DisplaySnapshot& display);
