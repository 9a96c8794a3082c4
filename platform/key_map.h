#pragma once
// The keyboard as a PC's keyboard controller reports it: the set-1 scan code
// of each key SDL names.
#include <SDL_scancode.h>

#include <cstdint>

constexpr std::uint8_t SCAN_RELEASE = 0x80;   // release code = press code + 0x80
constexpr std::uint8_t SCAN_EXTENDED = 0xE0;  // sent before the codes of the extended keys

struct ScanCode {
  std::uint8_t code = 0;  // 0: the key has none
  bool extended = false;  // sent after an 0xE0 prefix
};

// The set-1 press code of `key`.
ScanCode ScanCodeOf(SDL_Scancode key);
