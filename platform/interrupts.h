#pragma once
// The processor's interrupt flag (cli / sti). Enabled when the program starts.
// The rasterizers mask and unmask it around every row and every edge, so the
// routines are inline stores to a small record.
#include <cstdint>

struct InterruptFlag {
  bool enabled = true;
  std::uint32_t maskCount = 0;  // MaskInterrupts calls so far, for tests
};

// Written only by the routines below and by the test hooks.
extern constinit InterruptFlag interruptFlag;

inline void MaskInterrupts() {
  interruptFlag.enabled = false;
  ++interruptFlag.maskCount;
}
inline void UnmaskInterrupts() { interruptFlag.enabled = true; }
// What MaskInterrupts and UnmaskInterrupts around each of `times` steps leave
// behind, for a loop of steps none of which looks at the flag.
inline void MaskAndUnmaskEach(std::uint32_t times) {
  if (times == 0) return;
  interruptFlag.maskCount += times;
  interruptFlag.enabled = true;
}
inline bool InterruptsEnabled() { return interruptFlag.enabled; }
