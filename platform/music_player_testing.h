#pragma once
// A test-only view of the music player: what it loaded and what it plays.
#include <cstddef>
#include <cstdint>
#include <string>

// Channels of the loaded module; 0 when none is loaded.
int LoadedMusicChannels();

// The module library's name for the format of the loaded module, such as
// "ProTracker MOD (M.K.)"; empty when none is loaded.
std::string LoadedMusicFormat();

// How many files the player has handed to the module library so far: a file
// that fails the player's own checks is never handed over.
std::size_t ModulesHandedToLibrary();

// True from StartMusic to StopMusic (or FreeMusic, or a new LoadMusic).
bool MusicPlaying();

// Renders `frames` interleaved 16-bit stereo frames of the loaded module on
// the caller's thread, from where the song stands, without the dither that
// playback adds, so that a render is the same every time. Only while not
// playing; returns the frames rendered (0 when nothing is loaded or it is
// playing).
std::size_t RenderLoadedMusic(std::int16_t* stereo, std::size_t frames, int sampleRate);
