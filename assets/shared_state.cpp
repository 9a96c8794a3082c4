/*
 * Defines the shared animation and text-position words, which all start at zero.
 */
#include "assets/shared_state.h"

std::uint16_t animPhase = 0;
std::int16_t textX = 0;
std::int16_t textY = 0;
