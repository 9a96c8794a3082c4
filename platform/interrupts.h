#pragma once
// The processor's interrupt flag (cli / sti). Enabled when the program starts.
void MaskInterrupts();
void UnmaskInterrupts();
bool InterruptsEnabled();
