/*
 * Routes port reads and writes to the emulated devices. The palette ports work in sequence: an
 * index write selects an entry, then three data accesses step through its components. Reading and
 * writing keep separate positions.
 */
#include "platform/ports.h"

#include "platform/devices.h"
#include "platform/host.h"

void OutPort(std::uint16_t port, std::uint8_t value) {
  auto& d = Devices();
  // The observer runs before the device changes, and also for ports without a device.
  if (d.portObserver) d.portObserver(port, value);
  switch (port) {
    case PORT_DAC_WRITE_INDEX:
      d.dacWriteIndex = value;
      d.dacWriteComponent = 0;
      break;
    case PORT_DAC_READ_INDEX:
      d.dacReadIndex = value;
      d.dacReadComponent = 0;
      break;
    case PORT_DAC_DATA:
      // The DAC keeps six bits of each component: 64 is stored as 0.
      d.dac[d.dacWriteIndex * 3 + d.dacWriteComponent] = value & 0x3F;
      // Entry 2's components go to bytes 6, 7 and 8; the next write then starts entry 3.
      if (++d.dacWriteComponent == 3) {
        d.dacWriteComponent = 0;
        ++d.dacWriteIndex;  // 255 wraps to 0
      }
      break;
    default:
      break;  // no device listens
  }
}

std::uint8_t InPort(std::uint16_t port) {
  auto& d = Devices();
  switch (port) {
    case PORT_DAC_DATA: {
      const std::uint8_t value = d.dac[d.dacReadIndex * 3 + d.dacReadComponent];
      if (++d.dacReadComponent == 3) {
        d.dacReadComponent = 0;
        ++d.dacReadIndex;
      }
      return value;
    }
    case PORT_INPUT_STATUS:
      // The host may block in this call.
      return CurrentHost().ReadRetraceBit() ? INPUT_STATUS_RETRACE : 0;
    case PORT_KEYBOARD_DATA:
      return d.keyboardLatch;
    default:
      return 0xFF;  // an open bus
  }
}
