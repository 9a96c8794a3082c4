#include "platform/video_memory.h"

#include "platform/devices.h"

namespace {

alignas(16) std::uint8_t screenBytes[Buffer64K::SIZE];

}  // namespace

const Buffer64K ScreenMemory{screenBytes};
std::uint8_t TextMemory[TEXT_MEMORY_SIZE];

namespace {

// The program starts on the shell's text screen, blank.
[[maybe_unused]] const bool textScreenBlank = (BlankTextScreen(), true);

}  // namespace
