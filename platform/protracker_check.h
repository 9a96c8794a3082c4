#pragma once
// What the music player checks of a file before the module library sees it:
// the structure of a ProTracker module of one of the kinds it plays ("M.K.",
// "FLT4", "6CHN", "8CHN", "OCTA" at byte 1,080, or the 15-sample format).
#include <cstddef>
#include <span>

struct ModuleShape {
  int samples = 0;   // 31 (a signature at 1,080) or 15
  int channels = 0;  // 0: the bytes are no module the player plays
};

// The shape of the module the bytes hold, or channels 0 when they hold none:
// a header, every pattern and every sample byte it announces must be there.
ModuleShape CheckProTrackerModule(std::span<const std::byte> data);

// Writes zeros over the song title and the sample names of a module of that
// shape. Playback does not use them, and a loader of some other format then
// finds no tag of its own there (a title may hold any text, "IMPM" too).
void BlankModuleNames(std::span<std::byte> data, const ModuleShape& shape);
