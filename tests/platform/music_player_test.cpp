// The music player: loading and its three errors, every module kind, what
// reaches libopenmpt, the rendered sound, the host's audio callbacks from
// StartMusic to StopMusic.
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
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>
#include <libopenmpt/libopenmpt.hpp>

#include "platform/host.h"
#include "platform/machine_testing.h"
#include "platform/music_player.h"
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

// The bytes as libopenmpt plays them on its own, without dither: how the
// file itself sounds.
std::vector<std::int16_t> RenderDirectly(const std::vector<std::uint8_t>& bytes, std::size_t frames, int rate) {
  std::ostringstream log;
  openmpt::module module(bytes.data(), bytes.size(), log);
  module.set_repeat_count(-1);
  module.ctl_set_integer("dither", 0);
  std::vector<std::int16_t> stereo(frames * 2);
  std::size_t done = 0;
  while (done < frames) {
    const std::size_t got = module.read_interleaved_stereo(rate, frames - done, stereo.data() + done * 2);
    if (got == 0) break;
    done += got;
  }
  EXPECT_EQ(done, frames);
  return stereo;
}

std::string LibraryType(const std::vector<std::uint8_t>& bytes) {
  std::ostringstream log;
  return openmpt::module(bytes.data(), bytes.size(), log).get_metadata("type");
}

// ---- Load failures: each leaves the right error and the player loadable.

struct LoadFailureCase {
  const char* name;
  std::function<std::string(const TempDir&)> make;  // returns the path to load
  std::uint16_t error;
  bool reachesLibrary = false;  // refused by libopenmpt's ProTracker loader, not before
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

// A module of that kind with `bytes` written at `offset`.
std::vector<std::uint8_t> Patched(ModuleKind kind, std::size_t offset, const std::vector<std::uint8_t>& bytes) {
  std::vector<std::uint8_t> module = BuildModule(kind);
  std::copy(bytes.begin(), bytes.end(), module.begin() + static_cast<long>(offset));
  return module;
}

// Offsets in the fixture's 15-sample header: its first sample (16 words,
// looped whole), its second (empty), and the order list.
constexpr std::size_t FIRST_SAMPLE_VOLUME = 45;
constexpr std::size_t FIRST_SAMPLE_LOOP = 46;  // start, then length
constexpr std::size_t SECOND_SAMPLE_HEADER = 50;
constexpr std::size_t FIFTEEN_SAMPLE_ORDERS = 472;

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
    // Other trackers' files that pass for 15-sample modules by length.
    {"ForeignXM", [](const TempDir& d) { return Write(d, BuildForeignFile(ForeignFormat::XM)); }, MUSIC_ERR_FORMAT},
    {"ForeignS3M", [](const TempDir& d) { return Write(d, BuildForeignFile(ForeignFormat::S3M)); }, MUSIC_ERR_FORMAT},
    {"ForeignIT", [](const TempDir& d) { return Write(d, BuildForeignFile(ForeignFormat::IT)); }, MUSIC_ERR_FORMAT},
    // 15-sample modules that fail the header checks.
    {"Volume65",
     [](const TempDir& d) { return Write(d, Patched(ModuleKind::FifteenSamples, FIRST_SAMPLE_VOLUME, {65})); },
     MUSIC_ERR_FORMAT},
    {"LoopPastTheSampleEnd",  // starts at byte 2 of a 16-word sample, 16 words long
     [](const TempDir& d) { return Write(d, Patched(ModuleKind::FifteenSamples, FIRST_SAMPLE_LOOP, {0, 2, 0, 16})); },
     MUSIC_ERR_FORMAT},
    {"SongPlaysPattern128",
     [](const TempDir& d) { return Write(d, Patched(ModuleKind::FifteenSamples, FIFTEEN_SAMPLE_ORDERS, {128})); },
     MUSIC_ERR_FORMAT},
    // A 31-sample tag the player does not take, where a 15-sample module has
    // a note: the library would read it as a 31-sample module.
    {"FifteenSamplesWithForeignTag",
     [](const TempDir& d) {
       return Write(d, Patched(ModuleKind::FifteenSamples, 1080, {'M', '!', 'K', '!'}));
     },
     MUSIC_ERR_FORMAT, true},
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
  const std::size_t handed = ModulesHandedToLibrary();
  EXPECT_FALSE(LoadMusic(bad.c_str())) << bad;
  EXPECT_EQ(musicError, GetParam().error) << bad;
  EXPECT_EQ(LoadedMusicChannels(), 0);
  EXPECT_EQ(ModulesHandedToLibrary() - handed, GetParam().reachesLibrary ? 1U : 0U);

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

// ---- Only ProTracker modules reach libopenmpt, and whatever their names hold,
// its ProTracker loader is the one that takes them.

TEST(MusicPlayerTest, ForeignFixturesAreWhatTheLibraryLoadsAsTheirFormats) {
  EXPECT_EQ(LibraryType(BuildForeignFile(ForeignFormat::XM)), "xm");
  EXPECT_EQ(LibraryType(BuildForeignFile(ForeignFormat::S3M)), "s3m");
  EXPECT_EQ(LibraryType(BuildForeignFile(ForeignFormat::IT)), "it");
  EXPECT_EQ(LibraryType(BuildForeignFile(ForeignFormat::MPTM)), "mptm");
}

// Another tracker's tag in the title: libopenmpt alone would take the module
// for an IT or MPTM file.
class TaggedTitleTest : public testing::TestWithParam<std::tuple<ModuleKindInfo, const char*>> {};

TEST_P(TaggedTitleTest, PlaysAsTheModuleWithoutTheTag) {
  const auto& [info, tag] = GetParam();
  const std::vector<std::uint8_t> plain = BuildModule(info.kind);
  std::vector<std::uint8_t> tagged = plain;
  std::copy_n(tag, 4, tagged.begin());
  ASSERT_NE(LibraryType(tagged), LibraryType(plain));

  const TempDir dir;
  WriteFile(dir.File("TAGGED.MOD"), tagged);
  const std::size_t handed = ModulesHandedToLibrary();
  ASSERT_TRUE(LoadMusic(dir.File("TAGGED.MOD").c_str())) << "musicError " << musicError;
  EXPECT_EQ(ModulesHandedToLibrary() - handed, 1U);
  EXPECT_EQ(LoadedMusicChannels(), info.channels);
  EXPECT_EQ(LoadedMusicFormat(),
            *info.signature ? std::string("ProTracker MOD (") + info.signature + ")" : std::string("Soundtracker"));
  EXPECT_EQ(RenderSeconds(1.0, RATE), RenderDirectly(plain, RATE, RATE));
  FreeMusic();
}

INSTANTIATE_TEST_SUITE_P(Kinds, TaggedTitleTest,
                         testing::Combine(testing::ValuesIn(MODULE_KINDS), testing::Values("IMPM", "tpm.")),
                         [](const testing::TestParamInfo<TaggedTitleTest::ParamType>& info) {
                           const char* tag = std::get<1>(info.param);
                           return std::string(std::get<0>(info.param).name) + (tag[0] == 'I' ? "_IMPM" : "_tpm");
                         });

// An IT file with "tpm." at 0 and "8CHN" at 1,080 that holds what it
// announces as an 8-channel module is one to the player, and only to
// libopenmpt's ProTracker loader.
TEST(MusicPlayerTest, MptmFileWithAnEightChannelTagLoadsAsAProTrackerModule) {
  const TempDir dir;
  WriteFile(dir.File("MPTM.MOD"), BuildForeignFile(ForeignFormat::MPTM));
  const std::size_t handed = ModulesHandedToLibrary();
  ASSERT_TRUE(LoadMusic(dir.File("MPTM.MOD").c_str())) << "musicError " << musicError;
  EXPECT_EQ(ModulesHandedToLibrary() - handed, 1U);
  EXPECT_EQ(LoadedMusicFormat(), "ProTracker MOD (8CHN)");
  EXPECT_EQ(LoadedMusicChannels(), 8);
  FreeMusic();
}

// Odd but harmless bytes in 15-sample headers that stored modules hold.
TEST(MusicPlayerTest, FifteenSampleModulesWithOddButHarmlessHeadersLoad) {
  const struct {
    const char* name;
    std::size_t offset;
    std::vector<std::uint8_t> bytes;
  } cases[] = {
      // Loop start 16 in bytes, length 8 words: the second half of the sample
      // (past its end if the start were in words).
      {"loop start in bytes", FIRST_SAMPLE_LOOP, {0, 16, 0, 8}},
      // An empty sample with a loop of 500 words from word 300.
      {"empty sample with a loop", SECOND_SAMPLE_HEADER + 22, {0, 0, 0, 64, 0x01, 0x2C, 0x01, 0xF4}},
  };
  const TempDir dir;
  for (const auto& c : cases) {
    WriteFile(dir.File("ODD.MOD"), Patched(ModuleKind::FifteenSamples, c.offset, c.bytes));
    EXPECT_TRUE(LoadMusic(dir.File("ODD.MOD").c_str())) << c.name << ": musicError " << musicError;
    EXPECT_EQ(LoadedMusicChannels(), 4) << c.name;
    FreeMusic();
  }
}

TEST(MusicPlayerTest, NameWithoutFolderIsLookedForInTheCurrentDirectory) {
  // Six channels, unlike the four of the BUGTHEME.MOD in the folder the tests start in.
  const TempDir dir;
  WriteFile(dir.File("BUGTHEME.MOD"), BuildModule(ModuleKind::SixChannels));
  const auto before = std::filesystem::current_path();
  std::filesystem::current_path(dir.Path());
  const bool loaded = LoadMusic("BUGTHEME.MOD");
  std::filesystem::current_path(before);
  EXPECT_TRUE(loaded);
  EXPECT_EQ(LoadedMusicChannels(), 6) << "the module of the current directory";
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
  const char* file;  // in the build folder
  int channels;
};

const ComposedModule COMPOSED_MODULES[] = {
    {"BUGTHEME.MOD", 4},          {"fixtures/modules/mk.mod", 4},   {"fixtures/modules/flt4.mod", 4},
    {"fixtures/modules/6chn.mod", 6}, {"fixtures/modules/8chn.mod", 8}, {"fixtures/modules/octa.mod", 8},
    {"fixtures/modules/15sample.mod", 4}};

void PrintTo(const ComposedModule& module, std::ostream* os) { *os << module.file; }

std::vector<std::uint8_t> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class ComposedModuleTest : public testing::TestWithParam<ComposedModule> {};

// The whole song and the start of its repeat, sample for sample as libopenmpt
// plays the file itself, and the same with "IMPM" over the title.
TEST_P(ComposedModuleTest, LoadsWithItsChannelsAndPlaysAsTheFileDoes) {
  const std::string path = std::string(INTRO_BUILD_DIR) + "/" + GetParam().file;
  if (!std::filesystem::exists(path)) GTEST_SKIP() << "no " << path << " (tools/compose-module not built)";
  const std::vector<std::uint8_t> bytes = ReadFile(path);
  std::ostringstream log;
  const double seconds = openmpt::module(bytes.data(), bytes.size(), log).get_duration_seconds() + 1.0;
  const std::vector<std::int16_t> expected =
      RenderDirectly(bytes, static_cast<std::size_t>(seconds * RATE), RATE);
  EXPECT_GT(Peak(expected), 1000);

  std::vector<std::uint8_t> tagged = bytes;
  std::copy_n("IMPM", 4, tagged.begin());
  const TempDir dir;
  WriteFile(dir.File("TAGGED.MOD"), tagged);
  for (const std::string& file : {path, dir.File("TAGGED.MOD")}) {
    ASSERT_TRUE(LoadMusic(file.c_str())) << file << ": musicError " << musicError;
    EXPECT_EQ(LoadedMusicChannels(), GetParam().channels);
    EXPECT_TRUE(RenderSeconds(seconds, RATE) == expected) << file;
    FreeMusic();
  }
}

INSTANTIATE_TEST_SUITE_P(Composed, ComposedModuleTest, testing::ValuesIn(COMPOSED_MODULES),
                         [](const testing::TestParamInfo<ComposedModule>& info) {
                           std::string name = info.param.file;
                           name = name.substr(name.rfind('/') + 1);
                           return name.substr(0, name.find('.'));
                         });

}  // namespace
