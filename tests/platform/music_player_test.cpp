// The music player: loading and its three errors, every module kind, the
// rendered sound, the host's audio callbacks from StartMusic to StopMusic.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/host.h"
#include "platform/machine_testing.h"
#include "platform/music.h"
#include "platform/music_player_testing.h"
#include "tests/platform/module_fixture.h"

namespace {

constexpr int RATE = 48000;

class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "music_player_test.XXXXXX").string();
    path_ = mkdtemp(pattern.data());
    chmod(path_.c_str(), 0755);  // open to the unprivileged user of the permission case
  }
  ~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  std::string File(const std::string& name) const { return path_ + "/" + name; }
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

void WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::uint8_t> RandomBytes(std::size_t size, unsigned seed) {
  std::mt19937 random(seed);
  std::vector<std::uint8_t> bytes(size);
  for (auto& b : bytes) b = static_cast<std::uint8_t>(random());
  return bytes;
}

int Peak(const std::vector<std::int16_t>& samples, std::size_t from = 0) {
  int peak = 0;
  for (std::size_t i = from; i < samples.size(); ++i) peak = std::max(peak, std::abs(int{samples[i]}));
  return peak;
}

std::vector<std::int16_t> RenderSeconds(double seconds, int rate) {
  std::vector<std::int16_t> stereo(static_cast<std::size_t>(seconds * rate) * 2);
  EXPECT_EQ(RenderLoadedMusic(stereo.data(), stereo.size() / 2, rate), stereo.size() / 2);
  return stereo;
}

// ---- Load failures: each leaves the right error and the player loadable.

struct LoadFailureCase {
  const char* name;
  std::function<std::string(const TempDir&)> make;  // returns the path to load
  std::uint16_t error;
};

std::string Write(const TempDir& dir, const std::vector<std::uint8_t>& bytes) {
  const std::string path = dir.File("BAD.MOD");
  WriteFile(path, bytes);
  return path;
}

std::vector<std::uint8_t> Truncated(ModuleKind kind, std::size_t cut) {
  std::vector<std::uint8_t> bytes = BuildModule(kind);
  bytes.erase(bytes.end() - static_cast<long>(cut), bytes.end());
  return bytes;
}

const LoadFailureCase LOAD_FAILURES[] = {
    {"MissingFile", [](const TempDir& d) { return d.File("NOSUCH.MOD"); }, MUSIC_ERR_OPEN},
    {"MissingFolder", [](const TempDir& d) { return d.File("nosuch/BUGTHEME.MOD"); }, MUSIC_ERR_OPEN},
    {"Directory",
     [](const TempDir& d) {
       std::filesystem::create_directory(d.File("A.MOD"));
       return d.File("A.MOD");
     },
     MUSIC_ERR_OPEN},
    {"EmptyFile", [](const TempDir& d) { return Write(d, {}); }, MUSIC_ERR_FORMAT},
    {"TruncatedSampleData", [](const TempDir& d) { return Write(d, Truncated(ModuleKind::MK, 1)); },
     MUSIC_ERR_FORMAT},
    {"TruncatedPatterns", [](const TempDir& d) { return Write(d, Truncated(ModuleKind::EightChannels, 1500)); },
     MUSIC_ERR_FORMAT},
    {"TruncatedHeader", [](const TempDir& d) { return Write(d, Truncated(ModuleKind::MK, 2000)); },
     MUSIC_ERR_FORMAT},
    {"Truncated15Samples", [](const TempDir& d) { return Write(d, Truncated(ModuleKind::FifteenSamples, 1)); },
     MUSIC_ERR_FORMAT},
    {"RandomBytes", [](const TempDir& d) { return Write(d, RandomBytes(4000, 1)); }, MUSIC_ERR_FORMAT},
    {"FewRandomBytes", [](const TempDir& d) { return Write(d, RandomBytes(10, 2)); }, MUSIC_ERR_FORMAT},
    {"RandomBytesWithSignature",
     [](const TempDir& d) {
       std::vector<std::uint8_t> bytes = RandomBytes(8000, 3);
       std::copy_n("M.K.", 4, bytes.begin() + 1080);
       return Write(d, bytes);
     },
     MUSIC_ERR_FORMAT},
    {"TextFile",
     [](const TempDir& d) {
       const std::string text = "This is no module, only some words of text.\n";
       return Write(d, std::vector<std::uint8_t>(text.begin(), text.end()));
     },
     MUSIC_ERR_FORMAT},
    {"OverSizeLimit",
     [](const TempDir& d) {
       // Sparse: 64 MiB + 1 that occupy no disk and must never be read.
       const std::string path = d.File("HUGE.MOD");
       const int fd = open(path.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
       EXPECT_EQ(ftruncate(fd, (off_t{64} << 20) + 1), 0);
       close(fd);
       return path;
     },
     MUSIC_ERR_MEMORY},
};

void PrintTo(const LoadFailureCase& c, std::ostream* os) { *os << c.name; }

class LoadFailureTest : public testing::TestWithParam<LoadFailureCase> {};

TEST_P(LoadFailureTest, GivesItsErrorAndLeavesThePlayerLoadable) {
  const TempDir dir;
  const std::string bad = GetParam().make(dir);
  const std::string good = dir.File("GOOD.MOD");
  WriteFile(good, BuildModule(ModuleKind::MK));

  InitMusic();
  ResetSongPosition();
  EXPECT_FALSE(LoadMusic(bad.c_str())) << bad;
  EXPECT_EQ(musicError, GetParam().error) << bad;
  EXPECT_EQ(LoadedMusicChannels(), 0);

  EXPECT_TRUE(LoadMusic(good.c_str()));
  EXPECT_EQ(LoadedMusicChannels(), 4);
  FreeMusic();
}

INSTANTIATE_TEST_SUITE_P(Cases, LoadFailureTest, testing::ValuesIn(LOAD_FAILURES),
                         [](const testing::TestParamInfo<LoadFailureCase>& info) { return info.param.name; });

// A file the user may not read. Root reads every file, so as root the case
// runs in a child process that has given up its privileges.
TEST(MusicPlayerTest, UnreadableFileGivesOpenError) {
  const TempDir dir;
  const std::string locked = dir.File("LOCKED.MOD");
  const std::string good = dir.File("GOOD.MOD");
  WriteFile(locked, BuildModule(ModuleKind::MK));
  WriteFile(good, BuildModule(ModuleKind::MK));
  chmod(locked.c_str(), 0000);
  chmod(good.c_str(), 0644);

  // Exit code: 10 * musicError after the locked file, + 1 if then the good one loads.
  auto attempt = [&] {
    const bool lockedLoaded = LoadMusic(locked.c_str());
    const int first = lockedLoaded ? 0 : musicError;
    const bool goodLoaded = LoadMusic(good.c_str());
    return first * 10 + (goodLoaded ? 1 : 0);
  };
  if (geteuid() != 0) {
    EXPECT_EQ(attempt(), MUSIC_ERR_OPEN * 10 + 1);
    return;
  }
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        constexpr uid_t NOBODY = 65534;
        if (setgid(NOBODY) != 0 || setuid(NOBODY) != 0) std::_Exit(99);
        std::_Exit(attempt());
      },
      testing::ExitedWithCode(MUSIC_ERR_OPEN * 10 + 1), "");
}

// ---- Every module kind loads, has its channels and sounds.

class ModuleKindTest : public testing::TestWithParam<ModuleKindInfo> {};

TEST_P(ModuleKindTest, LoadsWithItsChannelsAndRendersSound) {
  const TempDir dir;
  const std::string path = dir.File("KIND.MOD");
  WriteFile(path, BuildModule(GetParam().kind));

  InitMusic();
  ResetSongPosition();
  ASSERT_TRUE(LoadMusic(path.c_str())) << "musicError " << musicError;
  EXPECT_EQ(LoadedMusicChannels(), GetParam().channels);
  EXPECT_GT(Peak(RenderSeconds(0.5, RATE)), 1000);
  FreeMusic();
  EXPECT_EQ(LoadedMusicChannels(), 0);
}

INSTANTIATE_TEST_SUITE_P(Kinds, ModuleKindTest, testing::ValuesIn(MODULE_KINDS),
                         [](const testing::TestParamInfo<ModuleKindInfo>& info) { return info.param.name; });

TEST(MusicPlayerTest, NameWithoutFolderIsLookedForInTheCurrentDirectory) {
  const TempDir dir;
  WriteFile(dir.File("BUGTHEME.MOD"), BuildModule(ModuleKind::MK));
  const auto before = std::filesystem::current_path();
  std::filesystem::current_path(dir.Path());
  const bool loaded = LoadMusic("BUGTHEME.MOD");
  std::filesystem::current_path(before);
  EXPECT_TRUE(loaded);
  FreeMusic();
}

TEST(MusicPlayerTest, SongLoopsForEver) {
  // The fixture's song is one pattern at speed 6, 125 BPM: 7.68 seconds.
  const TempDir dir;
  const std::string path = dir.File("LOOP.MOD");
  WriteFile(path, BuildModule(ModuleKind::MK));
  ASSERT_TRUE(LoadMusic(path.c_str()));
  constexpr int LOW_RATE = 8000;
  const std::vector<std::int16_t> sound = RenderSeconds(20.0, LOW_RATE);
  EXPECT_GT(Peak(sound, sound.size() - LOW_RATE * 2), 1000) << "silent in the last second";
  FreeMusic();
}

TEST(MusicPlayerTest, ResetSongPositionGoesBackToOrderZero) {
  // Order 0 sounds for 7.68 seconds, order 1 is silent.
  const TempDir dir;
  const std::string path = dir.File("TWO.MOD");
  WriteFile(path, BuildModule(ModuleKind::MK, /*silentSecondOrder=*/true));
  ASSERT_TRUE(LoadMusic(path.c_str()));
  constexpr int LOW_RATE = 8000;
  const std::vector<std::int16_t> song = RenderSeconds(9.0, LOW_RATE);
  EXPECT_GT(Peak(std::vector<std::int16_t>(song.begin(), song.begin() + LOW_RATE)), 1000) << "order 0 sounds";
  EXPECT_LT(Peak(song, song.size() - LOW_RATE / 2), 50) << "order 1 is silent";
  ResetSongPosition();
  EXPECT_GT(Peak(RenderSeconds(0.25, LOW_RATE)), 1000) << "order 0 again";
  FreeMusic();
}

TEST(MusicPlayerTest, FailedLoadKeepsTheModuleLoadedBefore) {
  const TempDir dir;
  WriteFile(dir.File("SIX.MOD"), BuildModule(ModuleKind::SixChannels));
  ASSERT_TRUE(LoadMusic(dir.File("SIX.MOD").c_str()));
  EXPECT_FALSE(LoadMusic(dir.File("NOSUCH.MOD").c_str()));
  EXPECT_EQ(LoadedMusicChannels(), 6);
  FreeMusic();
}

TEST(MusicPlayerTest, RecordsEachOperationInCallOrder) {
  const TempDir dir;
  WriteFile(dir.File("A.MOD"), BuildModule(ModuleKind::MK));
  const std::size_t before = MusicCalls().size();
  InitMusic();
  ResetSongPosition();
  ASSERT_TRUE(LoadMusic(dir.File("A.MOD").c_str()));
  StartMusic();
  StopMusic();
  FreeMusic();
  const std::vector<std::string> calls(MusicCalls().begin() + static_cast<long>(before), MusicCalls().end());
  EXPECT_EQ(calls, (std::vector<std::string>{"InitMusic", "ResetSongPosition", "LoadMusic", "StartMusic",
                                              "StopMusic", "FreeMusic"}));
}

// ---- Playback through the host's audio thread.

// A host whose loudspeaker is a thread that renders as fast as it can.
class AudioThreadHost final : public Host {
 public:
  bool ReadRetraceBit() override { return false; }
  bool GrantMemoryResize() override { return true; }
  void Printed(const std::string&) override {}
  [[noreturn]] void Terminate(int returnCode) override { std::_Exit(returnCode); }
  int AudioSampleRate() const override { return RATE; }

  void StartAudio(AudioSource* source) override {
    ++starts;
    running_ = true;
    thread_ = std::thread([this, source] {
      std::vector<std::int16_t> buffer(512 * 2);
      while (running_) {
        inCallback = true;
        source->Render(buffer.data(), 512);
        peak = std::max(peak.load(), Peak(buffer));
        ++renders;
        inCallback = false;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
      }
    });
  }
  void StopAudio() override {
    ++stops;
    running_ = false;
    if (thread_.joinable()) thread_.join();
  }

  std::atomic<int> renders{0};
  std::atomic<int> peak{0};
  std::atomic<bool> inCallback{false};
  int starts = 0;
  int stops = 0;

 private:
  std::atomic<bool> running_{false};
  std::thread thread_;
};

class PlaybackTest : public testing::Test {
 protected:
  void SetUp() override {
    InstallHost(&host_);
    WriteFile(dir_.File("A.MOD"), BuildModule(ModuleKind::MK));
    InitMusic();
    ResetSongPosition();
    ASSERT_TRUE(LoadMusic(dir_.File("A.MOD").c_str()));
  }
  void TearDown() override {
    FreeMusic();
    InstallHost(nullptr);
  }

  void WaitForRenders(int count) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (host_.renders < count && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }

  TempDir dir_;
  AudioThreadHost host_;
};

TEST_F(PlaybackTest, StartMusicPlaysTheModuleOnTheAudioThread) {
  StartMusic();
  EXPECT_TRUE(MusicPlaying());
  EXPECT_EQ(host_.starts, 1);
  WaitForRenders(20);
  EXPECT_GE(host_.renders, 20);
  EXPECT_GT(host_.peak, 1000);
  StopMusic();
}

TEST_F(PlaybackTest, NoCallbackRunsOnceStopMusicHasReturned) {
  StartMusic();
  WaitForRenders(5);
  StopMusic();
  EXPECT_FALSE(MusicPlaying());
  EXPECT_EQ(host_.stops, 1);
  EXPECT_FALSE(host_.inCallback);
  const int rendersAtStop = host_.renders;
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(host_.renders, rendersAtStop);
}

TEST_F(PlaybackTest, FreeMusicWhilePlayingStopsTheAudioFirst) {
  StartMusic();
  WaitForRenders(5);
  FreeMusic();
  EXPECT_EQ(host_.stops, 1);
  EXPECT_EQ(LoadedMusicChannels(), 0);
}

TEST_F(PlaybackTest, StartMusicWithoutAModuleStartsNoAudio) {
  FreeMusic();
  StartMusic();
  EXPECT_FALSE(MusicPlaying());
  EXPECT_EQ(host_.starts, 0);
}

}  // namespace

namespace {

// ---- The modules tools/compose-module writes, when the build has them.

struct ComposedModule {
  const char* file;
  int channels;
};

const ComposedModule COMPOSED_MODULES[] = {{"mk.mod", 4},   {"flt4.mod", 4}, {"6chn.mod", 6},
                                           {"8chn.mod", 8}, {"octa.mod", 8}, {"15sample.mod", 4}};

void PrintTo(const ComposedModule& module, std::ostream* os) { *os << module.file; }

class ComposedModuleTest : public testing::TestWithParam<ComposedModule> {};

TEST_P(ComposedModuleTest, LoadsWithItsChannelsAndRendersSound) {
  const std::string path = std::string(INTRO_BUILD_DIR) + "/fixtures/modules/" + GetParam().file;
  if (!std::filesystem::exists(path)) GTEST_SKIP() << "no " << path << " (tools/compose-module not built)";
  ASSERT_TRUE(LoadMusic(path.c_str())) << path << ": musicError " << musicError;
  EXPECT_EQ(LoadedMusicChannels(), GetParam().channels);
  EXPECT_GT(Peak(RenderSeconds(2.0, RATE)), 1000);
  FreeMusic();
}

INSTANTIATE_TEST_SUITE_P(Composed, ComposedModuleTest, testing::ValuesIn(COMPOSED_MODULES),
                         [](const testing::TestParamInfo<ComposedModule>& info) {
                           std::string name = info.param.file;
                           return name.substr(0, name.find('.'));
                         });

}  // namespace
