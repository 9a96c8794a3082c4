#pragma once
// The desktop's loudspeaker: an SDL audio device (48 kHz, 16-bit stereo)
// filled on SDL's audio thread from the music player's source.
#include <SDL.h>

#include "platform/host.h"

class DesktopAudio {
 public:
  static constexpr int RATE = 48000;

  // Opens the device, paused; without one it says so once on standard error
  // and the show runs silently.
  void Open();
  void Close();
  void Start(AudioSource* source);
  void Stop();

 private:
  static void SDLCALL Fill(void* userdata, Uint8* stream, int bytes);

  SDL_AudioDeviceID device_ = 0;
  AudioSource* source_ = nullptr;  // read on the audio thread, under the device lock
};
