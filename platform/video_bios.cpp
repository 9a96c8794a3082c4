/*
 * Carries out mode sets, cursor moves, font queries and teletype output directly on the device
 * state and display memory. Printed characters go into text memory at the shared cursor, which
 * advances and scrolls the screen when it runs off the last row.
 */
#include "platform/video_bios.h"

#include <cstring>

#include "platform/devices.h"
#include "platform/font8x8.h"
#include "platform/video_bios_testing.h"
#include "platform/video_memory.h"

namespace {

// Moves the text screen up one row and blanks the last row.
void ScrollTextUp() {
  constexpr std::size_t rowBytes = TEXT_COLUMNS * 2;
  // The two ranges overlap, so this must be memmove, not memcpy.
  std::memmove(TextMemory, TextMemory + rowBytes, rowBytes * (TEXT_ROWS - 1));
  for (int column = 0; column < TEXT_COLUMNS; ++column) {
    TextMemory[rowBytes * (TEXT_ROWS - 1) + column * 2] = ' ';
    TextMemory[rowBytes * (TEXT_ROWS - 1) + column * 2 + 1] = TEXT_ATTRIBUTE_NORMAL;
  }
}

// Leaves the column alone: a line feed moves straight down, and only a carriage return or a wrap
// goes to column 0.
void NewLine() {
  auto& d = Devices();
  if (d.cursorRow + 1 < TEXT_ROWS) {
    ++d.cursorRow;
  } else {
    ScrollTextUp();
  }
}

}  // namespace

void VideoBiosSetMode(std::uint8_t mode) {
  auto& d = Devices();
  d.videoMode = mode;
  // Without this, a palette entry left half written would shift the components sent after the mode
  // set.
  d.dacWriteIndex = d.dacWriteComponent = 0;
  d.dacReadIndex = d.dacReadComponent = 0;
  d.dac = DEFAULT_PALETTE;
  if (mode == VIDEO_MODE_GRAPHICS) {
    std::memset(ScreenMemory.Bytes(), 0, Buffer64K::SIZE);
  } else {
    BlankTextScreen();
    d.cursorRow = 0;
    d.cursorColumn = 0;
  }
}

void VideoBiosSetCursor(std::uint8_t row, std::uint8_t column) {
  Devices().cursorRow = row;
  Devices().cursorColumn = column;
}

namespace {
const std::uint8_t* font8x8 = BuiltInFont8x8;  // a test may hand out a font of its own
}  // namespace

const std::uint8_t* VideoBiosGetFont8x8() { return font8x8; }

void VideoBiosUseFont8x8(const std::uint8_t* font) { font8x8 = font != nullptr ? font : BuiltInFont8x8; }

void VideoBiosTeletype(std::uint8_t c) {
  auto& d = Devices();
  switch (c) {
    case '\r': d.cursorColumn = 0; return;
    case '\n': NewLine(); return;
    case '\b': if (d.cursorColumn > 0) --d.cursorColumn; return;
    case 0x07: return;  // bell
    default: break;
  }
  // Each cell is a character byte and an attribute byte: row 2, column 5 is (2 * 80 + 5) * 2 =
  // 330.
  const std::size_t offset = (static_cast<std::size_t>(d.cursorRow) * TEXT_COLUMNS + d.cursorColumn) * 2;
  TextMemory[offset] = c;
  TextMemory[offset + 1] = TEXT_ATTRIBUTE_NORMAL;
  // Wraps as soon as the last column is filled, so printing there on the bottom row scrolls at
  // once.
  if (++d.cursorColumn == TEXT_COLUMNS) {
    d.cursorColumn = 0;
    NewLine();
  }
}
