#pragma once
// Sample synthesis: a recipe becomes 8-bit signed sample data, rendered at the
// rate its base note plays at, so that its voices sound at their given
// frequencies when the sample is played at that note.
#include <cstdint>
#include <vector>

#include "tools/compose-module/song.h"

struct SampleData {
  std::vector<std::int8_t> bytes;  // an even number of them
  std::size_t loopStart = 0;       // even; meaningful only when looped
  bool looped = false;
};

SampleData SynthesizeSample(const SampleRecipe& recipe);
