#pragma once
// A test-only view of the music player: what it loaded and what it plays.
#include <cstddef>
#include <cstdint>

// Channels of the loaded module; 0 when none is loaded.
int LoadedMusicChannels();

// True from StartMusic to StopMusic (or FreeMusic, or a new LoadMusic).
bool MusicPlaying();

// Renders `frames` interleaved 16-bit stereo frames of the loaded module on
// the caller's thread, from where the song stands. Only while not playing;
// returns the frames rendered (0 when nothing is loaded or it is playing).
std::size_t RenderLoadedMusic(std::int16_t* stereo, std::size_t frames, int sampleRate);
