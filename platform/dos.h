#pragma once
// The DOS services (interrupt 21h) that the show calls.
#include <cstdint>

// Function 4Ah: resize the program's memory block. False when DOS refuses.
bool DosResizeMemoryBlock();

// Function 09h: prints a '$'-terminated string at the cursor (the '$' is not
// printed) and moves the cursor past it.
void DosPrintString(const char* text);

// Function 4Ch: ends the program with a return code.
[[noreturn]] void DosTerminate(std::uint8_t returnCode);
