#pragma once
// The words that several parts of the show share, and the screen centre they
// all measure from.
#include <cstdint>

// Animation phase, advanced by the scenes every frame; the banner narrows
// with it and the wobble's rows shift with it.
extern std::uint16_t animPhase;

// Top-left pixel of the next on-screen text. Only 320·textY + textX modulo
// 65,536 counts. The lens uses the same two words as its picture origin and
// as scratch, the zoom as the left and top of its rectangle.
extern std::int16_t textX;
extern std::int16_t textY;

// The renderer's projection centre and the point the lens's angle table
// turns around.
constexpr int SCREEN_CENTRE_X = 159;
constexpr int SCREEN_CENTRE_Y = 99;
