/*
 * Lets tests watch the machine and start it afresh. Music calls are logged here, while the port
 * observer sits in the device state and the mask count in the interrupt flag.
 */
#include "platform/machine_testing.h"

#include <cstring>

#include "platform/devices.h"
#include "platform/interrupts.h"
#include "platform/video_memory.h"

namespace {

// Constant-initialized, so it outlives every exit handler a test registers.
constinit std::vector<std::string> musicCalls;

}  // namespace

void RecordMusicCall(const char* name) { musicCalls.emplace_back(name); }
const std::vector<std::string>& MusicCalls() { return musicCalls; }

void ObservePortWrites(std::function<void(std::uint16_t, std::uint8_t)> observer) {
  Devices().portObserver = std::move(observer);
}

std::uint32_t InterruptMaskCount() { return interruptFlag.maskCount; }

void ResetMachine() {
  // Replacing the whole state drops the observer too; display memory is cleared separately below.
  Devices() = DeviceState{};
  interruptFlag = InterruptFlag{};
  musicCalls.clear();
  std::memset(ScreenMemory.Bytes(), 0, Buffer64K::SIZE);
  BlankTextScreen();
}
