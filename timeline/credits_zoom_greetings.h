#pragma once
// Constants and counters of the credits banner.
#include <cstdint>

// Frames each credits line stays on the banner.
constexpr std::uint16_t LINE_FRAMES = 32;
// The banner's top row at the start of a line, and its rise per frame.
constexpr std::int16_t BANNER_START_TOP = 155;
constexpr std::int16_t BANNER_RISE = 8;

// Frames left of the current credits line.
extern std::uint16_t lineFrames;
// Frames until the next blur pass of the text band.
extern std::uint16_t blurCountdown;
