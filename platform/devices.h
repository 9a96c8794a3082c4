#pragma once
// The state of the emulated PC's devices, shared by the sources that
// implement them (ports, video BIOS, DOS, the machine's view and its test
// hooks). The show never includes it: it reaches the devices through ports.h,
// video_bios.h, video_memory.h, dos.h and interrupts.h.
#include <array>
#include <cstdint>
#include <functional>

#include "platform/machine.h"
#include "platform/video_bios.h"

constexpr std::uint8_t KEYBOARD_START_CODE = 0x9C;    // release of Enter, which started the program
constexpr std::uint8_t TEXT_ATTRIBUTE_NORMAL = 0x07;  // light grey on black
// Where the shell left the cursor: on the line below the command that started us.
constexpr std::uint8_t START_CURSOR_ROW = 1;

// The palette a mode set loads: the sixteen text colours, a grey ramp and
// then a colour wheel at three brightnesses. The show replaces it at once.
extern const std::array<std::uint8_t, DAC_ENTRIES * 3> DEFAULT_PALETTE;

struct DeviceState {
  std::array<std::uint8_t, DAC_ENTRIES * 3> dac = DEFAULT_PALETTE;
  std::uint8_t dacWriteIndex = 0;
  std::uint8_t dacWriteComponent = 0;
  std::uint8_t dacReadIndex = 0;
  std::uint8_t dacReadComponent = 0;
  std::uint8_t keyboardLatch = KEYBOARD_START_CODE;
  std::uint8_t videoMode = VIDEO_MODE_TEXT;
  std::uint8_t cursorRow = START_CURSOR_ROW;
  std::uint8_t cursorColumn = 0;
  std::function<void(std::uint16_t, std::uint8_t)> portObserver;  // tests only
};

// The devices as they stand; at program start as the shell left the machine.
DeviceState& Devices();

// Fills the whole text memory with blanks in light grey on black.
void BlankTextScreen();
