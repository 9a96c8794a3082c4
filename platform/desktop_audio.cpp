#include "platform/desktop_audio.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

constexpr int CHANNELS = 2;
constexpr int BUFFER_FRAMES = 1024;

}  // namespace

void DesktopAudio::Open() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
    SDL_AudioSpec wanted{};
    wanted.freq = RATE;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = CHANNELS;
    wanted.samples = BUFFER_FRAMES;
    wanted.callback = &DesktopAudio::Fill;
    wanted.userdata = this;
    SDL_AudioSpec obtained{};
    device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);  // SDL converts to the device's format
  }
  if (device_ == 0) std::fprintf(stderr, "intro: no audio device (%s); the show runs without sound\n", SDL_GetError());
}

void DesktopAudio::Close() {
  if (device_ != 0) SDL_CloseAudioDevice(device_);  // no callback runs once it returns
  device_ = 0;
}

void DesktopAudio::Start(AudioSource* source) {
  if (device_ == 0) return;
  SDL_LockAudioDevice(device_);
  source_ = source;
  SDL_UnlockAudioDevice(device_);
  SDL_PauseAudioDevice(device_, 0);
}

// SDL calls the callback with the device locked: once the lock is ours no
// callback runs, and the next one sees no source.
void DesktopAudio::Stop() {
  if (device_ == 0) return;
  SDL_LockAudioDevice(device_);
  source_ = nullptr;
  SDL_UnlockAudioDevice(device_);
  SDL_PauseAudioDevice(device_, 1);
}

void SDLCALL DesktopAudio::Fill(void* userdata, Uint8* stream, int bytes) {
  auto* audio = static_cast<DesktopAudio*>(userdata);
  const int frames = bytes / static_cast<int>(CHANNELS * sizeof(std::int16_t));
  if (audio->source_ != nullptr) {
    audio->source_->Render(reinterpret_cast<std::int16_t*>(stream), frames);
  } else {
    std::memset(stream, 0, static_cast<std::size_t>(bytes));
  }
}
