// The desktop host, run on SDL's window-less drivers (video "dummy" with the
// software renderer, audio "dummy" or "disk"). Every case runs a small
// program through RunOnDesktop in a child process, since the host ends the
// process; the program reports a failed check on standard error and ends
// with code 1.
#include <SDL.h>
#include <time.h>

#include <csignal>
#include <cstring>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/desktop_host.h"
#include "platform/dos.h"
#include "platform/machine_testing.h"
#include "platform/music_player.h"
#include "platform/ports.h"
#include "platform/video_bios.h"
#include "platform/video_memory.h"
#include "tests/platform/module_fixture.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr double RETRACE_RATE = 70.086;

// What the child's program needs, set by the test before the fork.
std::string modulePath;
int signalToRaise = 0;

void Fail(const char* what) {
  std::fprintf(stderr, "check failed: %s\n", what);
  DosTerminate(1);
}
void Check(bool ok, const char* what) {
  if (!ok) Fail(what);
}

bool RetraceBit() { return (InPort(PORT_INPUT_STATUS) & INPUT_STATUS_RETRACE) != 0; }

// As the show waits: for the bit to read 1, then 0. Returns the polls made.
int WaitRetrace() {
  int polls = 1;
  while (!RetraceBit()) ++polls;
  ++polls;
  while (RetraceBit()) ++polls;
  return polls;
}

void UseSdlDrivers(const char* video, const char* audio) {
  setenv("SDL_VIDEODRIVER", video, 1);
  setenv("SDL_AUDIODRIVER", audio, 1);
  setenv("SDL_RENDER_DRIVER", "software", 1);
}

std::string WriteFixtureModule(const std::filesystem::path& folder) {
  const std::vector<std::uint8_t> bytes = BuildModule(ModuleKind::MK);
  const std::string path = (folder / "FIXTURE.MOD").string();
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                               static_cast<std::streamsize>(bytes.size()));
  return path;
}

class DesktopHostTest : public testing::Test {
 protected:
  void SetUp() override {
    // Fork without re-running the test: the child sees what the test set up.
    GTEST_FLAG_SET(death_test_style, "fast");
    folder_ = std::filesystem::temp_directory_path() /
              ("desktop_host_test." + std::to_string(getpid()));
    std::filesystem::create_directories(folder_);
    modulePath = WriteFixtureModule(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  std::filesystem::path folder_;
};

// ---- The clock.

void PacedRetraces() {
  constexpr int WAITS = 36;
  WaitRetrace();
  timespec cpuStart{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpuStart);
  const Clock::time_point start = Clock::now();
  int mostPolls = 0;
  for (int i = 0; i < WAITS; ++i) mostPolls = std::max(mostPolls, WaitRetrace());
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  timespec cpuEnd{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpuEnd);
  const double cpuSeconds = double(cpuEnd.tv_sec - cpuStart.tv_sec) + double(cpuEnd.tv_nsec - cpuStart.tv_nsec) * 1e-9;

  std::fprintf(stderr, "%d waits in %.3f s, %.3f s of CPU, at most %d polls a wait\n", WAITS, seconds, cpuSeconds,
               mostPolls);
  Check(seconds >= WAITS / RETRACE_RATE * 0.99, "retraces come no faster than 70.086 a second");
  Check(seconds < WAITS / RETRACE_RATE + 5.0, "retraces keep coming");
  Check(mostPolls <= 3, "a read that would repeat the last value sleeps until the bit changes");
  Check(cpuSeconds < seconds * 0.5, "waiting for a retrace costs little CPU");
  DosTerminate(0);
}

TEST_F(DesktopHostTest, RetracesComeAtTheVgaRateAndAWaitSleeps) {
  EXPECT_EXIT(
      {
        UseSdlDrivers("dummy", "dummy");
        RunOnDesktop(PacedRetraces);
      },
      testing::ExitedWithCode(0), "");
}

void ReturningProgram() {}

TEST_F(DesktopHostTest, AProgramThatReturnsEndsWithZero) {
  EXPECT_EXIT(
      {
        UseSdlDrivers("dummy", "dummy");
        RunOnDesktop(ReturningProgram);
      },
      testing::ExitedWithCode(0), "");
}

void EndWithSeven() { DosTerminate(7); }

TEST_F(DesktopHostTest, TerminateEndsWithTheReturnCode) {
  EXPECT_EXIT(
      {
        UseSdlDrivers("dummy", "dummy");
        RunOnDesktop(EndWithSeven);
      },
      testing::ExitedWithCode(7), "");
}

// ---- The keyboard.

struct KeyCase {
  SDL_Scancode key;
  std::vector<std::uint8_t> press;    // what the port shows, one code a retrace
  std::vector<std::uint8_t> release;
};

const KeyCase KEY_CASES[] = {
    {SDL_SCANCODE_ESCAPE, {0x01}, {0x81}},
    {SDL_SCANCODE_RETURN, {0x1C}, {0x9C}},
    {SDL_SCANCODE_SPACE, {0x39}, {0xB9}},
    {SDL_SCANCODE_A, {0x1E}, {0x9E}},
    {SDL_SCANCODE_Q, {0x10}, {0x90}},
    {SDL_SCANCODE_Z, {0x2C}, {0xAC}},
    {SDL_SCANCODE_1, {0x02}, {0x82}},
    {SDL_SCANCODE_9, {0x0A}, {0x8A}},
    {SDL_SCANCODE_0, {0x0B}, {0x8B}},
    {SDL_SCANCODE_UP, {0xE0, 0x48}, {0xE0, 0xC8}},
    {SDL_SCANCODE_DOWN, {0xE0, 0x50}, {0xE0, 0xD0}},
    {SDL_SCANCODE_LEFT, {0xE0, 0x4B}, {0xE0, 0xCB}},
    {SDL_SCANCODE_RIGHT, {0xE0, 0x4D}, {0xE0, 0xCD}},
};

void PushKey(SDL_Scancode key, bool pressed, bool repeat = false) {
  SDL_Event event{};
  event.type = pressed ? SDL_KEYDOWN : SDL_KEYUP;
  event.key.state = pressed ? SDL_PRESSED : SDL_RELEASED;
  event.key.repeat = repeat ? 1 : 0;
  event.key.keysym.scancode = key;
  event.key.keysym.sym = SDL_GetKeyFromScancode(key);
  SDL_PushEvent(&event);
}

// Each retrace after the event shows the next code of `codes` in the port.
void ExpectCodes(const std::vector<std::uint8_t>& codes, const char* what) {
  for (const std::uint8_t code : codes) {
    WaitRetrace();
    const std::uint8_t seen = InPort(PORT_KEYBOARD_DATA);
    if (seen != code) {
      std::fprintf(stderr, "%s: port 0x60 holds 0x%02X, expected 0x%02X\n", what, seen, code);
      Fail(what);
    }
  }
}

void TypeEveryKey() {
  Check(InPort(PORT_KEYBOARD_DATA) == 0x9C, "the port holds the release of Enter at start");
  for (const KeyCase& c : KEY_CASES) {
    const char* name = SDL_GetScancodeName(c.key);
    PushKey(c.key, true);
    ExpectCodes(c.press, name);
    PushKey(c.key, true, /*repeat=*/true);  // auto-repeat sends nothing new
    PushKey(c.key, false);
    ExpectCodes(c.release, name);
  }
  // A press and a release that arrive together are each seen for a retrace.
  PushKey(SDL_SCANCODE_ESCAPE, true);
  PushKey(SDL_SCANCODE_ESCAPE, false);
  ExpectCodes({0x01, 0x81}, "Esc tapped within one retrace");
  // A key pressed after Esc is the last code even while Esc is held.
  PushKey(SDL_SCANCODE_ESCAPE, true);
  ExpectCodes({0x01}, "Esc held");
  PushKey(SDL_SCANCODE_A, true);
  ExpectCodes({0x1E}, "A after Esc");
  DosTerminate(0);
}

TEST_F(DesktopHostTest, KeysReachThePortAsSetOneScanCodes) {
  EXPECT_EXIT(
      {
        UseSdlDrivers("dummy", "dummy");
        RunOnDesktop(TypeEveryKey);
      },
      testing::ExitedWithCode(0), "");
}

// ---- Closing the window.

void PrintMusicCalls() {
  for (const std::string& call : MusicCalls()) std::fprintf(stderr, "%s ", call.c_str());
  std::fprintf(stderr, "\n");
}

void PlayThenCloseWindow() {
  std::atexit(PrintMusicCalls);
  InitMusic();
  ResetSongPosition();
  Check(LoadMusic(modulePath.c_str()), "the fixture module loads");
  StartMusic();
  for (int i = 0; i < 5; ++i) WaitRetrace();
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  for (int i = 0; i < 100; ++i) WaitRetrace();
  Fail("closing the window ends the program");
}

TEST_F(DesktopHostTest, ClosingTheWindowStopsTheMusicAndEndsWithZero) {
  EXPECT_EXIT(
      {
        UseSdlDrivers("dummy", "dummy");
        RunOnDesktop(PlayThenCloseWindow);
      },
      testing::ExitedWithCode(0), "StartMusic StopMusic \n");
}

// ---- No display, no sound, sound on disk.

TEST_F(DesktopHostTest, WithoutADisplayItSaysSoAndEndsWithOne) {
  EXPECT_EXIT(
      {
        UseSdlDrivers("no-such-video-driver", "dummy");
        RunOnDesktop(ReturningProgram);
      },
      testing::ExitedWithCode(1), "intro: cannot open a window");
}

TEST_F(DesktopHostTest, WithNoDisplayToReachItDoesNotDrawNowhere) {
  EXPECT_EXIT(
      {
        unsetenv("SDL_VIDEODRIVER");
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        RunOnDesktop(ReturningProgram);
      },
      testing::ExitedWithCode(1), "intro: cannot open a window: no display found");
}

void PlayBriefly() {
  InitMusic();
  ResetSongPosition();
  Check(LoadMusic(modulePath.c_str()), "the fixture module loads");
  StartMusic();
  for (int i = 0; i < 35; ++i) WaitRetrace();  // half a second
  StopMusic();
  FreeMusic();
  DosTerminate(0);
}

TEST_F(DesktopHostTest, WithoutAnAudioDeviceTheShowRunsSilently) {
  EXPECT_EXIT(
      {
        UseSdlDrivers("dummy", "no-such-audio-driver");
        RunOnDesktop(PlayBriefly);
      },
      testing::ExitedWithCode(0), "intro: no audio device .*; the show runs without sound\n$");
}

TEST_F(DesktopHostTest, TheMusicPlaysOnTheAudioDevice) {
  const std::string audioFile = (folder_ / "audio.raw").string();
  EXPECT_EXIT(
      {
        UseSdlDrivers("dummy", "disk");
        setenv("SDL_DISKAUDIOFILE", audioFile.c_str(), 1);
        RunOnDesktop(PlayBriefly);
      },
      testing::ExitedWithCode(0), "");
  std::ifstream in(audioFile, std::ios::binary);
  std::vector<std::int16_t> samples;
  std::int16_t sample = 0;
  while (in.read(reinterpret_cast<char*>(&sample), sizeof sample)) samples.push_back(sample);
  int peak = 0;
  for (const std::int16_t s : samples) peak = std::max(peak, std::abs(int{s}));
  EXPECT_GT(samples.size() / 2, 48000u / 4) << "at least a quarter second of stereo frames";
  EXPECT_GT(peak, 1000);
}

// ---- The picture.

struct Pixel {
  int r, g, b;
  bool operator==(const Pixel&) const = default;
};

// The window's pixel at (x, y) as last presented.
Pixel WindowPixel(int x, int y) {
  SDL_Window* window = SDL_GetWindowFromID(1);
  if (window == nullptr) Fail("the host's window exists");
  SDL_Renderer* renderer = SDL_GetRenderer(window);
  std::uint8_t rgb[3] = {};
  SDL_Rect one{x, y, 1, 1};
  if (SDL_RenderReadPixels(renderer, &one, SDL_PIXELFORMAT_RGB24, rgb, 3) != 0) Fail("the window can be read");
  return {rgb[0], rgb[1], rgb[2]};
}

void ExpectPixel(int x, int y, Pixel expected, const char* what) {
  const Pixel seen = WindowPixel(x, y);
  if (!(seen == expected)) {
    std::fprintf(stderr, "%s: pixel (%d, %d) is (%d, %d, %d), expected (%d, %d, %d)\n", what, x, y, seen.r, seen.g,
                 seen.b, expected.r, expected.g, expected.b);
    Fail(what);
  }
}

void ShowBothModes() {
  // Mode 13h: entry 1 = (63, 32, 1) shows as (255, 130, 4).
  VideoBiosSetMode(VIDEO_MODE_GRAPHICS);
  OutPort(PORT_DAC_WRITE_INDEX, 1);
  OutPort(PORT_DAC_DATA, 63);
  OutPort(PORT_DAC_DATA, 32);
  OutPort(PORT_DAC_DATA, 1);
  for (std::size_t i = 0; i < VISIBLE_GRAPHICS_BYTES; ++i) ScreenMemory[static_cast<std::uint16_t>(i)] = 1;
  ScreenMemory[0] = 0;  // the top-left pixel stays black
  WaitRetrace();
  const Pixel orange{255, 130, 4};
  ExpectPixel(480, 360, orange, "the 960x720 window's centre");
  ExpectPixel(0, 0, {0, 0, 0}, "pixel (0, 0) fills the window's top-left 3x3.6");
  ExpectPixel(2, 2, {0, 0, 0}, "pixel (0, 0) fills the window's top-left 3x3.6");
  ExpectPixel(3, 0, orange, "pixel (1, 0) begins at window column 3: nearest scaling");
  ExpectPixel(959, 719, orange, "the window's bottom-right corner");

  // A 16:9 window: black bars left and right of a centred 960x720 picture.
  SDL_SetWindowSize(SDL_GetWindowFromID(1), 1280, 720);
  for (int i = 0; i < 3; ++i) WaitRetrace();
  ExpectPixel(159, 360, {0, 0, 0}, "the left bar of a 1280x720 window");
  ExpectPixel(160, 360, orange, "the picture's left edge in a 1280x720 window");
  ExpectPixel(1119, 360, orange, "the picture's right edge in a 1280x720 window");
  ExpectPixel(1120, 360, {0, 0, 0}, "the right bar of a 1280x720 window");

  // Text mode: a blank cell white on blue, then a full block (character 219).
  SDL_SetWindowSize(SDL_GetWindowFromID(1), 960, 720);
  VideoBiosSetMode(VIDEO_MODE_TEXT);
  TextMemory[0] = ' ';
  TextMemory[1] = 0x1F;
  TextMemory[2] = 219;
  TextMemory[3] = 0x0E;  // yellow on black
  for (int i = 0; i < 3; ++i) WaitRetrace();
  ExpectPixel(5, 10, {0x00, 0x00, 0xAA}, "a blank cell's blue background");
  ExpectPixel(14, 10, {0xFF, 0xFF, 0x55}, "a block character in yellow");
  DosTerminate(0);
}

TEST_F(DesktopHostTest, ShowsBothModesLetterboxedWithCrispPixels) {
  EXPECT_EXIT(
      {
        UseSdlDrivers("dummy", "dummy");
        RunOnDesktop(ShowBothModes);
      },
      testing::ExitedWithCode(0), "");
}

// Lines one pixel wide, white on black, scaled by `scale` into the 960x720
// window along a row (or down a column): each must give the window the same
// light, however the scale divides, with at most two soft window pixels at
// each of its edges and the whole-multiple part solid.
void ExpectEvenLines(const char* what, bool down, int sourceLength, bool (*lit)(int), double scale) {
  const int length = down ? 720 : 960;
  std::vector<int> line;
  for (int i = 0; i < length; ++i) line.push_back(down ? WindowPixel(480, i).g : WindowPixel(i, 360).g);
  for (int p = 1; p + 1 < sourceLength; ++p) {
    if (!lit(p)) continue;
    const int first = static_cast<int>(p * scale) - 1, last = static_cast<int>((p + 1) * scale) + 1;
    int light = 0, solid = 0, soft = 0;
    for (int i = std::max(first, 0); i <= std::min(last, length - 1); ++i) {
      const int v = line[static_cast<std::size_t>(i)];
      light += v;
      solid += v == 255;
      soft += v > 0 && v < 255;
    }
    if (std::abs(light - scale * 255) > 0.25 * 255 || soft > 4 || solid < static_cast<int>(scale) - 1) {
      std::fprintf(stderr, "%s: source pixel %d gives light %d (%.0f expected), %d solid and %d soft pixels\n", what,
                   p, light, scale * 255, solid, soft);
      Fail(what);
    }
  }
}

bool Even(int p) { return p % 2 == 0; }
bool CellColumnThree(int p) { return p % TEXT_CELL_WIDTH == 3; }

void ShowStripes() {
  // Graphics: every other column white (3x across, a whole multiple), then every other row (3.6x down).
  VideoBiosSetMode(VIDEO_MODE_GRAPHICS);
  OutPort(PORT_DAC_WRITE_INDEX, 1);
  for (int c = 0; c < 3; ++c) OutPort(PORT_DAC_DATA, 63);
  for (int y = 0; y < SCREEN_HEIGHT; ++y) {
    for (int x = 0; x < SCREEN_WIDTH; ++x) ScreenMemory[static_cast<std::uint16_t>(y * SCREEN_WIDTH + x)] = Even(x);
  }
  for (int i = 0; i < 3; ++i) WaitRetrace();
  ExpectEvenLines("graphics columns at 3x", false, SCREEN_WIDTH, Even, 3.0);
  for (int y = 0; y < SCREEN_HEIGHT; ++y) {
    for (int x = 0; x < SCREEN_WIDTH; ++x) ScreenMemory[static_cast<std::uint16_t>(y * SCREEN_WIDTH + x)] = Even(y);
  }
  for (int i = 0; i < 3; ++i) WaitRetrace();
  ExpectEvenLines("graphics rows at 3.6x", true, SCREEN_HEIGHT, Even, 3.6);

  // Text: the glyph of character 0xB3 is one column (column 3) of its cell; 640 pixels across at 1.5x.
  VideoBiosSetMode(VIDEO_MODE_TEXT);
  for (std::size_t cell = 0; cell < VISIBLE_TEXT_BYTES / 2; ++cell) {
    TextMemory[cell * 2] = 0xB3;
    TextMemory[cell * 2 + 1] = 0x0F;
  }
  for (int i = 0; i < 3; ++i) WaitRetrace();
  ExpectEvenLines("text strokes at 1.5x", false, TEXT_SCREEN_WIDTH, CellColumnThree, 1.5);
  DosTerminate(0);
}

TEST_F(DesktopHostTest, EveryPixelComesOutTheSameSizeAtAnyScale) {
  EXPECT_EXIT(
      {
        UseSdlDrivers("dummy", "dummy");
        RunOnDesktop(ShowStripes);
      },
      testing::ExitedWithCode(0), "");
}

// ---- A start-up failure over a missing file; signals.

void LoadMissingModule() {
  if (!LoadMusic("NOSUCH.MOD")) DosTerminate(1);
  DosTerminate(0);
}

TEST_F(DesktopHostTest, AMissingFileAtStartUpIsNamedWithTheFolderItWasLookedFor) {
  std::filesystem::current_path(folder_);
  EXPECT_EXIT(
      {
        UseSdlDrivers("dummy", "dummy");
        RunOnDesktop(LoadMissingModule);
      },
      testing::ExitedWithCode(1),
      "intro: NOSUCH.MOD is not in " + folder_.string() + ", the folder the intro was started in; start the intro in "
          "the folder that holds it");
}

void RaiseSignal() {
  WaitRetrace();
  raise(signalToRaise);
  Fail("the signal ends the program at once");
}

TEST_F(DesktopHostTest, CtrlCAndSigtermEndTheShowAtOnceWithTheSignalsStatus) {
  for (const int signal : {SIGINT, SIGTERM}) {
    signalToRaise = signal;
    EXPECT_EXIT(
        {
          UseSdlDrivers("dummy", "dummy");
          RunOnDesktop(RaiseSignal);
        },
        testing::KilledBySignal(signal), "")
        << strsignal(signal);
  }
}

}  // namespace
