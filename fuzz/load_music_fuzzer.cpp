// libFuzzer target of the music player's load path: each input is written to
// a module file, loaded with LoadMusic and, when it loads, played for a
// moment. Besides crashes and sanitizer reports it stops on a broken promise
// of the player: a file that fails its structure check must never reach the
// module library, and a file that passes it must, with its names blanked, be
// claimed by no loader but the ProTracker one.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <libopenmpt/libopenmpt.hpp>
#include <memory>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "platform/machine.h"
#include "platform/music_player.h"
#include "platform/music_player_testing.h"
#include "platform/protracker_check.h"

namespace {

constexpr std::size_t RENDER_FRAMES = 1024;
constexpr int RATE = 48000;

// A folder of the fuzzer's own, removed when it exits.
class ScratchFolder {
 public:
  ScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "load_music_fuzzer.XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
      std::perror("load_music_fuzzer: mkdtemp");
      std::abort();
    }
    path_ = pattern;
  }
  ~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  std::string File(const char* name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

void WriteFile(const std::string& path, const std::uint8_t* data, std::size_t size) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr || std::fwrite(data, 1, size, file) != size || std::fclose(file) != 0) {
    std::perror("load_music_fuzzer: writing the module file");
    std::abort();
  }
}

// The type the module library gives the bytes, or "" when it refuses them.
std::string LibraryType(const std::vector<std::byte>& bytes) {
  static std::ostream silent(nullptr);
  try {
    const openmpt::module module(bytes.data(), bytes.size(), silent);
    return module.get_metadata("type");
  } catch (...) {
    return "";
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const ScratchFolder folder;
  static const std::string path = folder.File("FUZZ.MOD");
  WriteFile(path, data, size);

  const auto bytes = std::as_bytes(std::span(data, size));
  const ModuleShape shape = CheckProTrackerModule(bytes);
  const std::size_t handedBefore = ModulesHandedToLibrary();

  ResetMachine();  // the record of music calls would grow without end
  InitMusic();
  ResetSongPosition();
  const bool loaded = LoadMusic(path.c_str());
  const bool handedOver = ModulesHandedToLibrary() != handedBefore;

  if (handedOver != (shape.channels != 0)) __builtin_trap();
  if (loaded && LoadedMusicChannels() != shape.channels) __builtin_trap();
  if (!loaded && musicError != MUSIC_ERR_FORMAT && musicError != MUSIC_ERR_MEMORY) __builtin_trap();

  if (shape.channels != 0) {
    std::vector<std::byte> blanked(bytes.begin(), bytes.end());
    BlankModuleNames(blanked, shape);
    const std::string type = LibraryType(blanked);
    if (!type.empty() && type != "mod" && type != "stk") {
      std::fprintf(stderr, "load_music_fuzzer: a checked module was claimed as \"%s\"\n", type.c_str());
      __builtin_trap();
    }
  }

  if (loaded) {
    std::vector<std::int16_t> stereo(RENDER_FRAMES * 2);
    RenderLoadedMusic(stereo.data(), RENDER_FRAMES, RATE);
  }
  FreeMusic();
  return 0;
}
