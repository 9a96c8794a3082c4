#pragma once
// The shape every animated scene follows: frameCounter counts the frames
// left; after each frame's body one Esc test ends the loop at once, otherwise
// the count goes down and the loop ends at zero. A body that returns a bool
// is a scene with an end test of its own: true ends the loop before the Esc
// test.
#include <cstdint>
#include <type_traits>

#include "timeline/intro.h"
#include "timeline/primitives.h"

template <typename Body>
void RunSceneLoop(std::int32_t frames, Body body) {
  frameCounter = frames;
  do {
    if constexpr (std::is_same_v<decltype(body()), bool>) {
      if (body()) return;
    } else {
      body();
    }
    if (CheckEscape()) return;
  } while (--frameCounter != 0);
}
