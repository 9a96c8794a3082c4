#pragma once
// The video BIOS services (interrupt 10h) that the show calls.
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
