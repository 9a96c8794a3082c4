#pragma once
// The timeline's lowest layer: mode sets, the palette, the retrace wait, the
// Esc key and the screen clear that the scenes are made of.
#include <cstdint>

void EnterGraphicsMode();
void LoadPalette();
void WaitRetrace();
void RestoreTextMode();
bool CheckEscape();
// Waits `frames` retraces (at least 1), or until the end of the first retrace
// at which Esc is down.
void WaitFrames(std::uint32_t frames);
void ClearLowerHalf();
