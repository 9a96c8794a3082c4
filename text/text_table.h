#pragma once
// The built-in texts: length-prefixed code page 437 strings stored back to
// back (a length byte of at least 1, then that many characters), in three
// runs: the credits, the opening and scene captions, the greetings.
#include <array>
#include <cstdint>

constexpr std::uint16_t TEXT_TABLE_SIZE = 325;

extern const std::array<std::uint8_t, TEXT_TABLE_SIZE> TextTable;

// Offset in TextTable of the length byte of the next string to draw. Every
// text style draws the string there and moves it on by 1 + its length.
extern std::uint16_t textCursor;

// Where the runs and the strings the scenes step to begin.
constexpr std::uint16_t TEXT_CREDITS = 0;           // "    The", first credits line
constexpr std::uint16_t TEXT_CREDITS_END = 125;     // the second blank string: the banner stops here
constexpr std::uint16_t TEXT_CAPTIONS = 131;        // "   This intro is", first opening caption
constexpr std::uint16_t TEXT_FLY_BY_CAPTION = 235;  // "Voi #@%%&! Sehän bugittaa!"
constexpr std::uint16_t TEXT_FLY_BY_CAPTION_SIZE = 27;  // with its length byte
constexpr std::uint16_t TEXT_REVEAL_CAPTION = 262;  // "But... who in the hell are these??"
constexpr std::uint16_t TEXT_GREETINGS = 297;       // "KREETZ:", first greeting
