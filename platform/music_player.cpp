// The music player on libopenmpt: it loads ProTracker modules ("M.K.",
// "FLT4", "6CHN", "8CHN", "OCTA" and 15-sample modules), and from StartMusic
// to StopMusic the host's audio thread renders the module, looping for ever.
// The audio thread touches only the player's module, and only while playing.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <libopenmpt/libopenmpt.hpp>
#include <memory>
#include <new>
#include <ostream>
#include <string>
#include <vector>

#include "platform/host.h"
#include "platform/machine_testing.h"
#include "platform/music_player.h"
#include "platform/dos_file.h"
#include "platform/music_player_testing.h"
#include "platform/protracker_check.h"

std::uint16_t musicError = 0;

namespace {

// A module larger than this is refused before it is read.
constexpr std::uint64_t MODULE_SIZE_LIMIT = std::uint64_t{64} << 20;

// Reads the whole file; 0 or the error word's value.
std::uint16_t ReadModuleFile(const char* fileName, std::vector<std::byte>& data) {
  // O_NONBLOCK: opening a FIFO must not wait for a writer.
  const int fd = open(ResolveDosFileName(fileName).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return MUSIC_ERR_OPEN;
  struct stat info {};
  std::uint16_t error = 0;
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    error = MUSIC_ERR_OPEN;
  } else if (static_cast<std::uint64_t>(info.st_size) > MODULE_SIZE_LIMIT) {
    error = MUSIC_ERR_MEMORY;
  } else {
    try {
      data.resize(static_cast<std::size_t>(info.st_size));
    } catch (const std::bad_alloc&) {
      error = MUSIC_ERR_MEMORY;
    }
    std::size_t have = 0;
    while (error == 0 && have < data.size()) {
      const ssize_t got = read(fd, data.data() + have, data.size() - have);
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) error = MUSIC_ERR_OPEN;
      if (got <= 0) break;  // a file that shrank is judged on what it has
      have += static_cast<std::size_t>(got);
    }
    if (error == 0) data.resize(have);
  }
  close(fd);
  return error;
}

// libopenmpt's remarks on odd files are of no use to a user of the show.
std::ostream& SilentLog() {
  static std::ostream log(nullptr);
  return log;
}

// Module types libopenmpt reports for the files the player takes.
bool IsProTrackerType(const std::string& type) { return type == "mod" || type == "stk"; }

std::size_t handedToLibrary = 0;

// libopenmpt's control of the dither it adds to 16-bit output: noise from a
// seed of its own, so that no two renders of a module are quite the same.
constexpr char DITHER_CONTROL[] = "dither";

// The module, or null with `error` set. Only a module that passed the
// structure check reaches libopenmpt, and with its names blanked, so that
// no loader but the ProTracker one claims it.
std::unique_ptr<openmpt::module> OpenModule(std::vector<std::byte>& data, std::uint16_t& error) {
  error = MUSIC_ERR_FORMAT;
  const ModuleShape shape = CheckProTrackerModule(data);
  if (shape.channels == 0) return nullptr;
  BlankModuleNames(data, shape);
  ++handedToLibrary;
  std::unique_ptr<openmpt::module> module;
  try {
    module = std::make_unique<openmpt::module>(data.data(), data.size(), SilentLog());
  } catch (const std::bad_alloc&) {
    error = MUSIC_ERR_MEMORY;
    return nullptr;
  } catch (const openmpt::exception&) {
    return nullptr;
  }
  // A 15-sample module with some other tracker's tag at byte 1,080 would be
  // read as a 31-sample one: the player does not play it as another kind.
  if (!IsProTrackerType(module->get_metadata("type")) || module->get_num_channels() != shape.channels ||
      module->get_num_samples() != shape.samples) {
    return nullptr;
  }
  module->set_repeat_count(-1);
  error = 0;
  return module;
}

// Renders the module on the host's audio thread.
class ModuleSource final : public AudioSource {
 public:
  void Play(openmpt::module* module, int sampleRate) {
    module_ = module;
    sampleRate_ = sampleRate;
  }

  void Render(std::int16_t* stereo, int frames) override {
    std::size_t done = 0;
    try {
      while (done < static_cast<std::size_t>(frames)) {
        const std::size_t got =
            module_->read_interleaved_stereo(sampleRate_, static_cast<std::size_t>(frames) - done, stereo + done * 2);
        if (got == 0) break;
        done += got;
      }
    } catch (...) {
      // An audio callback must not throw: what is missing is silence.
    }
    std::memset(stereo + done * 2, 0, (static_cast<std::size_t>(frames) - done) * 2 * sizeof(std::int16_t));
  }

 private:
  openmpt::module* module_ = nullptr;
  int sampleRate_ = 48000;
};

struct Player {
  std::unique_ptr<openmpt::module> module;
  int channels = 0;  // kept apart from the module, which the audio thread may be rendering
  ModuleSource source;
  bool playing = false;
};

Player& ThePlayer() {
  static Player player;
  return player;
}

void Halt() {
  Player& player = ThePlayer();
  if (!player.playing) return;
  CurrentHost().StopAudio();
  player.playing = false;
}

}  // namespace

void InitMusic() { RecordMusicCall("InitMusic"); }

void ResetSongPosition() {
  RecordMusicCall("ResetSongPosition");
  Player& player = ThePlayer();
  if (player.module != nullptr && !player.playing) player.module->set_position_order_row(0, 0);
}

bool LoadMusic(const char* fileName) {
  RecordMusicCall("LoadMusic");
  std::vector<std::byte> data;
  std::uint16_t error = ReadModuleFile(fileName, data);
  std::unique_ptr<openmpt::module> module;
  if (error == 0) module = OpenModule(data, error);
  if (error != 0) {
    musicError = error;
    return false;
  }
  Halt();  // the audio thread must let go of the module it plays
  ThePlayer().channels = module->get_num_channels();
  ThePlayer().module = std::move(module);
  musicError = 0;
  return true;
}

void StartMusic() {
  RecordMusicCall("StartMusic");
  Player& player = ThePlayer();
  if (player.module == nullptr || player.playing) return;
  player.source.Play(player.module.get(), CurrentHost().AudioSampleRate());
  player.playing = true;
  CurrentHost().StartAudio(&player.source);
}

void StopMusic() {
  RecordMusicCall("StopMusic");
  Halt();
}

void FreeMusic() {
  RecordMusicCall("FreeMusic");
  Halt();
  ThePlayer().module.reset();
  ThePlayer().channels = 0;
}

int LoadedMusicChannels() { return ThePlayer().channels; }

bool MusicPlaying() { return ThePlayer().playing; }

std::size_t RenderLoadedMusic(std::int16_t* stereo, std::size_t frames, int sampleRate) {
  Player& player = ThePlayer();
  if (player.module == nullptr || player.playing) return 0;
  const std::int64_t dither = player.module->ctl_get_integer(DITHER_CONTROL);
  player.module->ctl_set_integer(DITHER_CONTROL, 0);
  std::size_t done = 0;
  while (done < frames) {
    const std::size_t got = player.module->read_interleaved_stereo(sampleRate, frames - done, stereo + done * 2);
    if (got == 0) break;
    done += got;
  }
  player.module->ctl_set_integer(DITHER_CONTROL, dither);
  return done;
}

std::size_t ModulesHandedToLibrary() { return handedToLibrary; }

std::string LoadedMusicFormat() {
  const Player& player = ThePlayer();
  return player.module == nullptr ? std::string() : player.module->get_metadata("type_long");
}
