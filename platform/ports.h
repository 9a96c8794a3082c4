#pragma once
// The I/O ports of the emulated PC that the show reads and writes.
#include <cstdint>

constexpr std::uint16_t PORT_KEYBOARD_DATA = 0x60;    // last scan code, set 1
constexpr std::uint16_t PORT_DAC_READ_INDEX = 0x3C7;  // palette entry to read next
constexpr std::uint16_t PORT_DAC_WRITE_INDEX = 0x3C8; // palette entry to write next
constexpr std::uint16_t PORT_DAC_DATA = 0x3C9;        // red, green, blue in turn
constexpr std::uint16_t PORT_INPUT_STATUS = 0x3DA;    // bit 3: vertical retrace
constexpr std::uint8_t INPUT_STATUS_RETRACE = 0x08;

void OutPort(std::uint16_t port, std::uint8_t value);
std::uint8_t InPort(std::uint16_t port);
