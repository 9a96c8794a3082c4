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
#include "platform/machine.h"
#include "platform/music.h"
#include "platform/dos_file.h"
#include "platform/music_player_testing.h"

std::uint16_t musicError = 0;

namespace {

// A module larger than this is refused before it is read.
constexpr std::uint64_t MODULE_SIZE_LIMIT = std::uint64_t{64} << 20;

// ProTracker layout: a 20-byte title, 30-byte sample headers, the song length,
// one spare byte, 128 order entries, (31-sample modules only) a 4-byte
// signature, then the patterns of 64 rows and then the sample data.
constexpr std::size_t TITLE_BYTES = 20;
constexpr std::size_t SAMPLE_HEADER_BYTES = 30;
constexpr std::size_t ORDER_ENTRIES = 128;
constexpr std::size_t ROWS_PER_PATTERN = 64;
constexpr std::size_t NOTE_BYTES = 4;
constexpr int PATTERN_LIMIT = 128;

struct Signature {
  char tag[5];
  int channels;
};
constexpr Signature SIGNATURES[] = {
    {"M.K.", 4}, {"FLT4", 4}, {"6CHN", 6}, {"8CHN", 8}, {"OCTA", 8}};

struct ModuleShape {
  int samples = 0;   // 15 or 31
  int channels = 0;  // 0: not a module of ours
};

std::uint8_t ByteAt(const std::vector<std::byte>& data, std::size_t offset) {
  return std::to_integer<std::uint8_t>(data[offset]);
}

// The kind of module the signature names; a file without one is read as a
// 15-sample module, as the original player did.
ModuleShape ShapeOf(const std::vector<std::byte>& data) {
  const std::size_t signatureOffset = TITLE_BYTES + 31 * SAMPLE_HEADER_BYTES + 2 + ORDER_ENTRIES;
  if (data.size() >= signatureOffset + 4) {
    for (const Signature& signature : SIGNATURES) {
      if (std::memcmp(data.data() + signatureOffset, signature.tag, 4) == 0) return {31, signature.channels};
    }
  }
  return {15, 4};
}

// True when the bytes hold every pattern and every sample byte that the
// header announces: libopenmpt plays truncated modules, the player refuses them.
bool IsCompleteModule(const std::vector<std::byte>& data, const ModuleShape& shape) {
  const std::size_t songLengthOffset = TITLE_BYTES + static_cast<std::size_t>(shape.samples) * SAMPLE_HEADER_BYTES;
  const std::size_t ordersOffset = songLengthOffset + 2;
  const std::size_t patternsOffset = ordersOffset + ORDER_ENTRIES + (shape.samples == 31 ? 4 : 0);
  if (data.size() < patternsOffset) return false;

  const int songLength = ByteAt(data, songLengthOffset);
  if (songLength < 1 || songLength > static_cast<int>(ORDER_ENTRIES)) return false;
  int patterns = 0;
  for (std::size_t i = 0; i < ORDER_ENTRIES; ++i) {
    const int pattern = ByteAt(data, ordersOffset + i);
    if (pattern < PATTERN_LIMIT && pattern + 1 > patterns) patterns = pattern + 1;
  }

  std::uint64_t sampleBytes = 0;
  for (int s = 0; s < shape.samples; ++s) {
    const std::size_t header = TITLE_BYTES + static_cast<std::size_t>(s) * SAMPLE_HEADER_BYTES;
    const std::uint64_t words = (std::uint64_t{ByteAt(data, header + 22)} << 8) | ByteAt(data, header + 23);
    sampleBytes += words * 2;
  }
  const std::uint64_t needed = patternsOffset +
                               std::uint64_t{static_cast<std::uint64_t>(patterns)} * ROWS_PER_PATTERN *
                                   static_cast<std::uint64_t>(shape.channels) * NOTE_BYTES +
                               sampleBytes;
  return data.size() >= needed;
}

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

// The module, or null with `error` set.
std::unique_ptr<openmpt::module> OpenModule(const std::vector<std::byte>& data, std::uint16_t& error) {
  error = MUSIC_ERR_FORMAT;
  if (data.empty()) return nullptr;
  const ModuleShape shape = ShapeOf(data);
  if (!IsCompleteModule(data, shape)) return nullptr;
  if (openmpt::probe_file_header(openmpt::probe_file_header_flags_modules2, data.data(), data.size(),
                                 data.size()) != openmpt::probe_file_header_result_success) {
    return nullptr;
  }
  std::unique_ptr<openmpt::module> module;
  try {
    module = std::make_unique<openmpt::module>(data.data(), data.size(), SilentLog());
  } catch (const std::bad_alloc&) {
    error = MUSIC_ERR_MEMORY;
    return nullptr;
  } catch (const openmpt::exception&) {
    return nullptr;
  }
  if (!IsProTrackerType(module->get_metadata("type")) || module->get_num_channels() != shape.channels) {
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
  std::size_t done = 0;
  while (done < frames) {
    const std::size_t got = player.module->read_interleaved_stereo(sampleRate, frames - done, stereo + done * 2);
    if (got == 0) break;
    done += got;
  }
  return done;
}
