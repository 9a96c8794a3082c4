#pragma once
// Test hooks into the emulated PC: what the show did to it, and a way back to
// its start state.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The music player records each of its operations here, in call order
// ("InitMusic", "LoadMusic", ...).
void RecordMusicCall(const char* name);
const std::vector<std::string>& MusicCalls();

// Sees every OutPort, in order (empty to stop).
void ObservePortWrites(std::function<void(std::uint16_t port, std::uint8_t value)> observer);

// MaskInterrupts calls so far.
std::uint32_t InterruptMaskCount();

// Sets every device back to its state at program start, and forgets the
// music calls, the port observer and the mask count (headless host only;
// tests that run a whole show in one process use it between runs).
void ResetMachine();
