#pragma once
// The emulated PC's device state, as the hosts and tests see it.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

constexpr int DAC_ENTRIES = 256;

// The display as the monitor shows it when a retrace begins.
struct DisplaySnapshot {
  std::uint32_t retrace = 0;        // the retrace now beginning, counted from 1
  std::uint8_t mode = 0;            // VIDEO_MODE_TEXT or VIDEO_MODE_GRAPHICS
  const std::uint8_t* screen = nullptr;  // 65,536 bytes of display memory
  const std::uint8_t* dac = nullptr;     // 768 bytes: red, green, blue of each entry, 6-bit
  const std::uint8_t* text = nullptr;    // 32,768 bytes of text memory
  std::uint8_t cursorRow = 0;
  std::uint8_t cursorColumn = 0;
};

// The display as it stands now, numbered as retrace `retrace`.
DisplaySnapshot CurrentDisplay(std::uint32_t retrace);


// 768 bytes: red, green and blue of every palette entry, each 0 to 63.
const std::uint8_t* DacEntries();
// The video mode last set: VIDEO_MODE_TEXT at start.
std::uint8_t CurrentVideoMode();
std::uint8_t CursorRow();
std::uint8_t CursorColumn();

// A scan code (set 1) arriving from the keyboard into port 0x60.
void DeliverScanCode(std::uint8_t scanCode);

// The music player records each of its operations here, in call order.
void RecordMusicCall(const char* name);
const std::vector<std::string>& MusicCalls();

// Sees every OutPort, in order (tests only; empty to stop).
void ObservePortWrites(std::function<void(std::uint16_t port, std::uint8_t value)> observer);

// Sets every device back to its state at program start (headless host only;
// tests that run a whole show in one process use it between runs).
void ResetMachine();
