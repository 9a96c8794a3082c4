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

// The bytes that mode 13h shows: 64,000.
constexpr std::size_t VISIBLE_GRAPHICS_BYTES = std::size_t{SCREEN_WIDTH} * SCREEN_HEIGHT;

// 32 KB of text memory: two bytes a cell (character, attribute), 80 cells a row.
constexpr std::size_t TEXT_MEMORY_SIZE = 32768;
constexpr int TEXT_COLUMNS = 80;
constexpr int TEXT_ROWS = 25;
extern std::uint8_t TextMemory[TEXT_MEMORY_SIZE];
// The bytes of the 80x25 cells that text mode shows: 4,000.
constexpr std::size_t VISIBLE_TEXT_BYTES = std::size_t{TEXT_COLUMNS} * TEXT_ROWS * 2;

// A monitor shows text mode as 8x16-pixel cells (each 8x8 font row twice):
// a 640x400 screen.
constexpr int TEXT_CELL_WIDTH = 8;
constexpr int TEXT_CELL_HEIGHT = 16;
constexpr int TEXT_SCREEN_WIDTH = TEXT_COLUMNS * TEXT_CELL_WIDTH;
constexpr int TEXT_SCREEN_HEIGHT = TEXT_ROWS * TEXT_CELL_HEIGHT;
