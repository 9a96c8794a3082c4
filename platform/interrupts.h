#pragma once
// The processor's interrupt flag (cli / sti). Enabled when the program starts.
// The rasterizers mask and unmask it around every row, so the routines are
// inline stores to a small record.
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
inline bool InterruptsEnabled() { return interruptFlag.enabled; }
