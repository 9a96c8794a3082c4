/*
 * Gives hosts and tests their view of the device state. DeliverScanCode is the one write here: the
 * byte stays latched for port 0x60 until another replaces it.
 */
#include "platform/machine.h"

#include "platform/devices.h"
#include "platform/video_memory.h"

const std::uint8_t* DacEntries() { return Devices().dac.data(); }
std::uint8_t CurrentVideoMode() { return Devices().videoMode; }
std::uint8_t CursorRow() { return Devices().cursorRow; }
std::uint8_t CursorColumn() { return Devices().cursorColumn; }
void DeliverScanCode(std::uint8_t scanCode) { Devices().keyboardLatch = scanCode; }

// The pointers lead to live memory, not copies, so later writes show through an earlier snapshot.
DisplaySnapshot CurrentDisplay(std::uint32_t retrace) {
  DisplaySnapshot snapshot;
  snapshot.retrace = retrace;
  snapshot.mode = Devices().videoMode;
  snapshot.screen = ScreenMemory.Bytes();
  snapshot.dac = Devices().dac.data();
  snapshot.text = TextMemory;
  snapshot.cursorRow = Devices().cursorRow;
  snapshot.cursorColumn = Devices().cursorColumn;
  return snapshot;
}
