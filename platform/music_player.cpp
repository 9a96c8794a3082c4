// Placeholder until the music player lands: every module loads and nothing plays.
#include "platform/machine.h"
#include "platform/music.h"

std::uint16_t musicError = 0;

void InitMusic() { RecordMusicCall("InitMusic"); }
void ResetSongPosition() { RecordMusicCall("ResetSongPosition"); }
bool LoadMusic(const char*) {
  RecordMusicCall("LoadMusic");
  return true;
}
void StartMusic() { RecordMusicCall("StartMusic"); }
void StopMusic() { RecordMusicCall("StopMusic"); }
void FreeMusic() { RecordMusicCall("FreeMusic"); }
