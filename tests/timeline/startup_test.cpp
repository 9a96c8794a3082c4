// The whole run on the headless host: start-up, failure paths and shut-down.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/headless.h"
#include "platform/machine.h"
#include "platform/machine_testing.h"
#include "platform/video_bios.h"
#include "platform/video_memory.h"
#include "timeline/intro.h"

namespace {

// Runs RunIntro on the headless host and checks its start, its end and its failure paths. The
// ShowRun constructor does the whole run: a retrace callback records the video mode of each frame
// and copies text and palette for the early ones, and the tests then read these records. They also
// read state that outlives the run, such as MusicCalls(), TextMemory and CurrentVideoMode(), so
// the run has to be complete before those checks. The module failure tests first move into a
// folder of their own, since the current folder decides which module the show finds.
struct Frame {
  std::uint32_t retrace;
  std::uint8_t mode;
  std::vector<std::uint8_t> text;  // first 4,000 bytes
  std::vector<std::uint8_t> dac;
};

// Runs the show, keeping the first frames and the mode of every frame.
struct ShowRun {
  HeadlessRunResult result;
  std::vector<Frame> frames;  // the first 260
  std::vector<std::uint8_t> modes;

  // The configuration is taken by value because its onRetrace is replaced here. The callback holds
  // this, which stays valid because RunHeadless is called inside the constructor.
  explicit ShowRun(HeadlessConfig config = {}) {
    config.onRetrace = [this](const DisplaySnapshot& d) {
      modes.push_back(d.mode);
      // 260 frames reach past index 200, the first graphics frame of an undisturbed run. The mode
      // is still recorded for later frames, so the search for graphics covers the whole run.
      if (frames.size() < 260) {
        frames.push_back({d.retrace, d.mode, std::vector<std::uint8_t>(d.text, d.text + 4000),
                          std::vector<std::uint8_t>(d.dac, d.dac + 768)});
      }
    };
    result = RunHeadless(config, RunIntro);
  }
  // Retraces count from 1 and the vector from 0, so graphics first seen at modes[200] gives
  // retrace 201. That leaves 0 free to mean that graphics mode was never set.
  std::uint32_t FirstGraphicsRetrace() const {
    for (std::size_t i = 0; i < modes.size(); ++i) {
      if (modes[i] == VIDEO_MODE_GRAPHICS) return static_cast<std::uint32_t>(i + 1);
    }
    return 0;
  }
};

HeadlessConfig EscHeldFromStart() {
  HeadlessConfig config;
  // Scan code 0x01 is Esc going down. No 0x81 follows, so the key stays down for the whole run.
  config.keys = {{1, 0x01}};
  return config;
}

std::string TextRow(const std::uint8_t* text, int row) {
  std::string s;
  // Text memory holds a character byte and an attribute byte per cell, hence the factor 2: row 1,
  // column 0 is at byte 160. Only the characters are taken.
  for (int column = 0; column < 80; ++column) s.push_back(static_cast<char>(text[(row * 80 + column) * 2]));
  return s;
}

const std::vector<std::string> ALL_MUSIC_CALLS = {"InitMusic",  "ResetSongPosition", "LoadMusic",
                                                  "StartMusic", "StopMusic",         "FreeMusic"};

// Moves the test into an empty folder of its own, optionally with a module file.
void EnterFolderWith(const std::string& moduleBytes, bool withModule) {
  const auto dir = std::filesystem::temp_directory_path() /
                   ("intro-startup-" + std::to_string(::getpid()) + "-" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
  // A module left in a folder of the same name would turn the missing-file case into a normal
  // start.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  std::filesystem::current_path(dir);
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before the show opens it.
  if (withModule) std::ofstream(dir / "BUGTHEME.MOD", std::ios::binary) << moduleBytes;
}

TEST(StartUp, ShowsTheCreditLineFor200RetracesThenStartsTheMusicAndGraphics) {
  ShowRun run;
  // Fatal on purpose: frames[199] and frames[200] are indexed below.
  ASSERT_GE(run.frames.size(), 202u);
  const std::string credit = "This intro uses GUSPLAY 1.5 by Vendrikastolauer (TALVERO), 1993   ";
  // Indexes 0 and 199 are retraces 1 and 200, the first and last of the credit line.
  for (int i : {0, 199}) {
    const Frame& f = run.frames[static_cast<std::size_t>(i)];
    EXPECT_EQ(f.mode, VIDEO_MODE_TEXT);
    EXPECT_EQ(TextRow(f.text.data(), 0).substr(0, 66), credit) << "frame " << f.retrace;
    EXPECT_EQ(f.text[1], 0x0F);
    // The credit is 66 characters with its three trailing spaces, so its last attribute is at byte
    // 131 and byte 132 begins the first cleared cell.
    EXPECT_EQ(f.text[65 * 2 + 1], 0x0F);
    EXPECT_EQ(f.text[66 * 2], 0);  // the rest of the screen is cleared to 0
    EXPECT_EQ(f.text[3999], 0);
  }
  EXPECT_EQ(run.FirstGraphicsRetrace(), 201u);
  // Palette at the first graphics frame: the yellow ramp over the base palette.
  const Frame& first = run.frames[200];
  for (int j = 0; j < 32; ++j) {
    EXPECT_EQ(first.dac[j * 3], 2 * j);
    EXPECT_EQ(first.dac[j * 3 + 1], 2 * j);
    EXPECT_EQ(first.dac[j * 3 + 2], 0);
  }
  EXPECT_EQ(first.dac[32 * 3], 0);     // the red ramp starts from black
  EXPECT_EQ(first.dac[47 * 3], 63);
  EXPECT_EQ(first.dac[250 * 3], 41);
  EXPECT_EQ(MusicCalls(), ALL_MUSIC_CALLS);
}

TEST(StartUp, EscDuringTheCreditLineEndsItsWaitAndTheStartUpGoesOn) {
  HeadlessConfig config;
  // The press at retrace 50 brings graphics at 51 instead of 201.
  config.keys = {{50, 0x01}, {51, 0x81}};
  ShowRun run(config);
  EXPECT_EQ(run.FirstGraphicsRetrace(), 51u);
  EXPECT_EQ(run.result.returnCode, 0);
}

TEST(StartUp, EscHeldFromTheStartStillStartsTheMusicAndEndsNormally) {
  ShowRun run(EscHeldFromStart());
  EXPECT_EQ(run.FirstGraphicsRetrace(), 2u);
  EXPECT_EQ(MusicCalls(), ALL_MUSIC_CALLS);
  EXPECT_EQ(run.result.returnCode, 0);
}

TEST(ShutDown, EndsInABlankTextScreenWithTheCursorOnRow23AndReturnCode0) {
  ShowRun run(EscHeldFromStart());
  EXPECT_EQ(run.result.returnCode, 0);
  EXPECT_EQ(CurrentVideoMode(), VIDEO_MODE_TEXT);
  EXPECT_EQ(CursorRow(), 23);
  EXPECT_EQ(CursorColumn(), 0);
  // The final screen holds spaces, unlike the start-up screen, whose cleared cells hold 0.
  for (int row = 0; row < 25; ++row) EXPECT_EQ(TextRow(TextMemory, row), std::string(80, ' '));
  EXPECT_TRUE(run.result.printed.empty());
}

TEST(StartUpFailure, ModuleMissingPrintsAtTheCursorAndNeverSetsGraphics) {
  EnterFolderWith("", false);
  ShowRun run(EscHeldFromStart());
  EXPECT_EQ(run.result.returnCode, 1);
  EXPECT_EQ(run.result.printed, (std::vector<std::string>{"    File or path not found!"}));
  EXPECT_EQ(run.FirstGraphicsRetrace(), 0u);
  EXPECT_EQ(CurrentVideoMode(), VIDEO_MODE_TEXT);
  // The cursor stood on row 1 when the program started; the credit line stays on row 0.
  EXPECT_EQ(TextRow(TextMemory, 1).substr(0, 27), "    File or path not found!");
  EXPECT_EQ(TextRow(TextMemory, 0).substr(0, 4), "This");
  // The list ends at LoadMusic: after a failed load the music is neither started, stopped nor
  // freed.
  EXPECT_EQ(MusicCalls(), (std::vector<std::string>{"InitMusic", "ResetSongPosition", "LoadMusic"}));
}

TEST(StartUpFailure, AFileThatIsNoModulePrintsItsOwnMessage) {
  // 5000 bytes exceed the 1084-byte header of a 31-sample module, so the contents and not a short
  // file cause the refusal.
  EnterFolderWith(std::string(5000, 'x'), true);
  ShowRun run(EscHeldFromStart());
  EXPECT_EQ(run.result.returnCode, 1);
  EXPECT_EQ(run.result.printed, (std::vector<std::string>{"    Not a valid music module!"}));
  EXPECT_EQ(run.FirstGraphicsRetrace(), 0u);
}

TEST(StartUpFailure, MemoryResizeRefusedPrintsTheInternalErrorBeforeAnyMusicCall) {
  HeadlessConfig config = EscHeldFromStart();
  config.refuseMemoryResize = true;
  ShowRun run(config);
  EXPECT_EQ(run.result.returnCode, 1);
  EXPECT_EQ(run.result.printed,
            (std::vector<std::string>{"    Internal Error. Restart the computer and try again."}));
  // An empty list shows that the memory resize is tried before InitMusic.
  EXPECT_TRUE(MusicCalls().empty());
  EXPECT_EQ(run.FirstGraphicsRetrace(), 0u);
}

}  // namespace
