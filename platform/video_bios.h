#pragma once
// The video BIOS services (interrupt 10h) that the show calls, and the
// teletype output DOS prints through.
#include <cstdint>

constexpr std::uint8_t VIDEO_MODE_TEXT = 0x03;      // 80x25 colour text
constexpr std::uint8_t VIDEO_MODE_GRAPHICS = 0x13;  // 320x200, 256 colours

// Function 00h. Mode 13h clears all of ScreenMemory to 0 and loads a default
// palette; mode 3 clears the text screen and puts the cursor home.
void VideoBiosSetMode(std::uint8_t mode);

// Function 02h on display page 0.
void VideoBiosSetCursor(std::uint8_t row, std::uint8_t column);

// AX = 1130h, BH = 3: the 8x8 font, 2,048 bytes, 8 row bytes a character,
// top row first, bit 7 the leftmost pixel.
const std::uint8_t* VideoBiosGetFont8x8();

// Teletype output of one character at the cursor in light grey on black, as
// DOS prints: carriage return, line feed (scrolling up at the last row),
// backspace and bell move the cursor or do nothing; any other code is shown
// and the cursor moves on, to the next row after the last column.
void VideoBiosTeletype(std::uint8_t c);
