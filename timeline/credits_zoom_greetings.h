#pragma once
// The last three scenes: the credits banner, the zoom and the greetings, with
// the constants and counters of the banner.
#include <cstdint>

void CreditsBanner();
void ZoomScene();
void Greetings();

// Frames each credits line stays on the banner.
constexpr std::uint16_t LINE_FRAMES = 32;
// The banner's top row at the start of a line, and its rise per frame.
constexpr std::int16_t BANNER_START_TOP = 155;
constexpr std::int16_t BANNER_RISE = 8;

// Frames left of the current credits line.
extern std::uint16_t lineFrames;
// Frames until the next blur pass of the text band.
extern std::uint16_t blurCountdown;
