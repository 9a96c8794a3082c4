#pragma once
// The music player: six operations and an error word. The module plays from
// order 0 and loops for ever, in the background, from StartMusic to StopMusic.
#include <cstdint>

constexpr std::uint16_t MUSIC_ERR_OPEN = 1;    // the file cannot be opened or read
constexpr std::uint16_t MUSIC_ERR_FORMAT = 2;  // the file is no module the player can play
constexpr std::uint16_t MUSIC_ERR_MEMORY = 3;  // the module cannot be held in memory

extern std::uint16_t musicError;

void InitMusic();
void ResetSongPosition();
// `fileName` is zero-terminated; a name without a folder is looked for in the
// current directory. False on failure, with musicError set.
bool LoadMusic(const char* fileName);
void StartMusic();
void StopMusic();
void FreeMusic();
