#pragma once
// Display memory: the mode 13h window at segment 0xA000 and the colour text
// memory at segment 0xB800.
#include <cstddef>
#include <cstdint>

#include "platform/buffer64k.h"

// The mode 13h frame: 320x200, one palette index a pixel, row by row.
constexpr int SCREEN_WIDTH = 320;
constexpr int SCREEN_HEIGHT = 200;

// 65,536 bytes; mode 13h shows the first 64,000 as 320x200, row by row.
// Reads return what was last written.
extern const Buffer64K ScreenMemory;

// 32 KB of text memory: two bytes a cell (character, attribute), 80 cells a row.
constexpr std::size_t TEXT_MEMORY_SIZE = 32768;
constexpr int TEXT_COLUMNS = 80;
constexpr int TEXT_ROWS = 25;
extern std::uint8_t TextMemory[TEXT_MEMORY_SIZE];
