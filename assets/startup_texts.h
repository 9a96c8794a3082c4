#pragma once
// The texts of the start-up: the music player's credit line for the text
// screen, the name of the module, and the messages of the failure paths in
// the form DOS prints them ('$'-terminated, four leading blanks, no line end).
#include <array>
#include <cstdint>

constexpr int PLAYER_CREDIT_CELLS = 66;
// Character and attribute (bright white on black) for each of 66 cells.
extern const std::array<std::uint8_t, PLAYER_CREDIT_CELLS * 2> PlayerCreditLine;

extern const char MODULE_FILE_NAME[];
extern const char MESSAGE_INTERNAL_ERROR[];
extern const char MESSAGE_FILE_NOT_FOUND[];
extern const char MESSAGE_NOT_ENOUGH_MEMORY[];
extern const char MESSAGE_NOT_A_MODULE[];
