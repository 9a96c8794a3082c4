#pragma once
// The shape every animated scene follows: frameCounter counts the frames
// left; after each frame's body one Esc test ends the loop at once, otherwise
// the count goes down and the loop ends at zero.
#include <cstdint>

#include "timeline/intro.h"
#include "timeline/primitives.h"

template <typename Body>
void RunSceneLoop(std::int32_t frames, Body body) {
  frameCounter = frames;
  do {
    body();
    if (CheckEscape()) return;
  } while (--frameCounter != 0);
}
