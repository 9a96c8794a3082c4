// The opening captions, the fly-by and the reveal, run on the headless host.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <vector>

#include "assets/data_segment.h"
#include "assets/shared_state.h"
#include "platform/headless.h"
#include "platform/machine.h"
#include "platform/video_memory.h"
#include "render3d/render3d.h"
#include "tests/timeline/show_run.h"
#include "text/text_table.h"
#include "timeline/captions_flyby_reveal.h"
#include "timeline/intro.h"

namespace {

// In a run of the three scenes alone the captions take retraces 1 to 1020,
// fly-by frame k waits for retrace 1020 + k and fade step j for retraces
// 1220 + 2j - 1 and 1220 + 2j.
constexpr std::uint32_t CAPTION_RETRACES = 1020;
constexpr std::uint32_t FLY_BY_FIRST = CAPTION_RETRACES + 1;
constexpr std::uint32_t FADE_FIRST = CAPTION_RETRACES + 200 + 1;
constexpr std::uint8_t ESC = 0x01, ESC_RELEASE = 0x81;
constexpr std::uint8_t ROW_199_MARK = 77;


void ThreeScenes() {
  PrepareGraphics();
  OpeningCaptions();
  for (int x = 0; x < 320; ++x) ScreenMemory[199 * 320 + x] = ROW_199_MARK;
  FlyBy();
  PictureReveal();
}

// A run of the three scenes alone.
struct SceneRun : ShowRun {
  SceneRun(std::vector<ScheduledKey> keys, std::vector<std::uint32_t> keep = {})
      : ShowRun(ThreeScenes, std::move(keys), std::move(keep)) {}
};

std::array<int, 3> Entry(int i) { return ::Entry(DacEntries(), i); }

bool CaptionRowsHoldColour8(const Screen& s) {
  for (int y = 180; y < 188; ++y) {
    for (int x = 10; x < 218; ++x) {
      if (s[y * 320 + x] == 8) return true;
    }
  }
  return false;
}

TEST(FullFlyByAndFade, LeaveTheObjectThePhaseAndThePaletteWhereTheyBelong) {
  // After frame k the screen is seen at the start of retrace FLY_BY_FIRST + k.
  SceneRun run({}, {FLY_BY_FIRST + 1, FLY_BY_FIRST + 130, FLY_BY_FIRST + 131, FLY_BY_FIRST + 199});
  EXPECT_EQ(run.lastRetrace, CAPTION_RETRACES + 200 + 128);
  EXPECT_EQ(static_cast<int>(FirstPart.tx), -192);
  EXPECT_EQ(static_cast<int>(FirstPart.ty), -82);
  EXPECT_EQ(static_cast<int>(FirstPart.angleZ), 311);
  EXPECT_EQ(animPhase, 1000);
  EXPECT_EQ(textCursor, TEXT_GREETINGS);

  // The first frame wipes rows 0 to 198 and leaves row 199 alone.
  const Screen& first = run.screens[FLY_BY_FIRST + 1];
  for (int i = 0; i < 199 * 320; ++i) ASSERT_EQ(first[i], 0) << "offset " << i;
  for (int x = 0; x < 320; ++x) ASSERT_EQ(first[199 * 320 + x], ROW_199_MARK);

  // The caption comes with frame 131 and stays.
  EXPECT_FALSE(CaptionRowsHoldColour8(run.screens[FLY_BY_FIRST + 130]));
  EXPECT_TRUE(CaptionRowsHoldColour8(run.screens[FLY_BY_FIRST + 131]));
  EXPECT_TRUE(CaptionRowsHoldColour8(run.screens[FLY_BY_FIRST + 199]));

  // A full fade: the photograph's entries become greys, 31 comes round again.
  for (int i = 0; i < 31; ++i) EXPECT_EQ(Entry(i), (std::array<int, 3>{2 * (i + 1), 2 * (i + 1), 2 * (i + 1)})) << i;
  EXPECT_EQ(Entry(31), (std::array<int, 3>{62, 62, 0}));
  for (int i = 240; i < 256; ++i) EXPECT_EQ(Entry(i), (std::array<int, 3>{0, 0, 0})) << i;
  EXPECT_EQ(Entry(32), (std::array<int, 3>{0, 0, 0}));
  EXPECT_EQ(Entry(47), (std::array<int, 3>{63, 0, 0}));
}

// Rows and columns that hold a non-zero pixel.
struct Ink {
  std::vector<bool> rows = std::vector<bool>(200);
  int leftmostBelowRow100 = 320;
};
Ink InkOf(const Screen& s) {
  Ink ink;
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) {
      if (s[y * 320 + x] == 0) continue;
      ink.rows[y] = true;
      if (y >= 100) ink.leftmostBelowRow100 = std::min(ink.leftmostBelowRow100, x);
    }
  }
  return ink;
}

// Every inked row lies in one of `bands` and every band holds ink.
void ExpectInkInBands(const Ink& ink, std::vector<std::pair<int, int>> bands, const char* when) {
  for (int y = 0; y < 200; ++y) {
    bool inBand = false;
    for (auto [top, bottom] : bands) inBand = inBand || (y >= top && y <= bottom);
    if (ink.rows[y]) {
      EXPECT_TRUE(inBand) << when << ": ink on row " << y;
    }
  }
  for (auto [top, bottom] : bands) {
    bool inked = false;
    for (int y = top; y <= bottom; ++y) inked = inked || ink.rows[y];
    EXPECT_TRUE(inked) << when << ": no ink on rows " << top << " to " << bottom;
  }
}

TEST(OpeningCaptions, ShowEachCaptionInItsRowsAndClearTheLowerHalfBetween) {
  // Caption n is drawn just before the first retrace of its wait.
  SceneRun run({}, {1, 301, 381, 701, 781, 921});
  ExpectInkInBands(InkOf(run.screens[1]), {{20, 35}}, "caption 1");
  ExpectInkInBands(InkOf(run.screens[301]), {{20, 35}, {60, 75}, {120, 151}, {170, 185}}, "captions 1 to 4");
  const Ink oops = InkOf(run.screens[381]);
  ExpectInkInBands(oops, {{20, 35}, {60, 75}, {170, 185}}, "caption 5");
  EXPECT_GE(oops.leftmostBelowRow100, 200);  // drawn where caption 4 was
  ExpectInkInBands(InkOf(run.screens[701]), {{20, 35}, {60, 75}}, "after caption 7's clear");
  ExpectInkInBands(InkOf(run.screens[781]), {{20, 35}, {60, 75}, {120, 151}}, "caption 8");
  const Ink last = InkOf(run.screens[921]);
  ExpectInkInBands(last, {{20, 35}, {60, 75}, {120, 151}, {170, 185}}, "caption 9");
}

TEST(EscHeldFromTheStart, EveryStepStillRunsWithOneRetraceAWait) {
  SceneRun run({{1, ESC}});
  // Ten waits of one retrace, one fly-by frame, one fade step of two.
  EXPECT_EQ(run.lastRetrace, 13u);
  EXPECT_EQ(textCursor, TEXT_GREETINGS);
  EXPECT_EQ(frameCounter, 64);
  EXPECT_EQ(static_cast<int>(FirstPart.tx), 387);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(Entry(i), (std::array<int, 3>{1, 1, 1})) << i;
  for (int j = 16; j < 32; ++j) EXPECT_EQ(Entry(j), (std::array<int, 3>{2 * j + 1, 2 * j + 1, 1})) << j;
}

// Each case runs the show once, so each is a test (and a process) of its own.
class EscDuringTheFlyBy : public ::testing::TestWithParam<std::uint32_t> {};

TEST_P(EscDuringTheFlyBy, TheRevealStillDrawsTheRevealCaption) {
  const std::uint32_t k = GetParam();
  SceneRun run({{CAPTION_RETRACES + k, ESC}, {CAPTION_RETRACES + k + 1, ESC_RELEASE}});
  EXPECT_EQ(textCursor, TEXT_GREETINGS);
  EXPECT_EQ(run.lastRetrace, CAPTION_RETRACES + k + 128);
}
INSTANTIATE_TEST_SUITE_P(BeforeAndDuringTheCaption, EscDuringTheFlyBy, ::testing::Values(50u, 150u));

class EscDuringTheFade : public ::testing::TestWithParam<int> {};

TEST_P(EscDuringTheFade, LeavesThePaletteAsTheLastStepLeftIt) {
  const int k = GetParam();
  SceneRun run({{FADE_FIRST + 2 * static_cast<std::uint32_t>(k) - 1, ESC}});
  EXPECT_EQ(frameCounter, 64 - k + 1);
  EXPECT_EQ(Entry(31), (std::array<int, 3>{(62 + k) % 64, (62 + k) % 64, k}));
  EXPECT_EQ(Entry(0), (std::array<int, 3>{std::min(k, 2), std::min(k, 2), std::min(k, 2)}));
}
INSTANTIATE_TEST_SUITE_P(AfterKSteps, EscDuringTheFade, ::testing::Values(1, 2, 30, 63));

void MergeOnly() {
  PrepareGraphics();
  textCursor = TEXT_REVEAL_CAPTION;
  ScreenMemory[100 * 320 + 5] = 0;
  ScreenMemory[100 * 320 + 6] = 77;
  PictureBuffer[100 * 320 + 5] = 3;
  PictureBuffer[100 * 320 + 6] = 4;
  PictureBuffer[160 * 320 + 7] = 5;
  ScreenMemory[160 * 320 + 7] = 99;  // cleared before the merge
  PictureReveal();
}

TEST(Reveal, MergesOnlyNonZeroScreenPixelsIntoThePictureAndShowsIt) {
  HeadlessConfig config;
  config.keys = {{1, ESC}};
  RunHeadless(config, MergeOnly);
  EXPECT_EQ(PictureBuffer[100 * 320 + 5], 3);
  EXPECT_EQ(PictureBuffer[100 * 320 + 6], 77);
  EXPECT_EQ(PictureBuffer[160 * 320 + 7], 5);
  for (std::uint16_t i = 0; i < 64000; ++i) ASSERT_EQ(ScreenMemory[i], PictureBuffer[i]) << i;
  // The reveal caption, colour 16, lies in rows 10 to 17 of the picture.
  int captionPixels = 0;
  for (int i = 10 * 320; i < 18 * 320; ++i) captionPixels += PictureBuffer[static_cast<std::uint16_t>(i)] == 16;
  EXPECT_GT(captionPixels, 100);
}

TEST(FlyWobble, RocksBetween310And330) {
  EXPECT_EQ(FlyWobbleAngle(0), 320);
  EXPECT_EQ(FlyWobbleAngle(5), 328);    // sin 1 = 0.841
  EXPECT_EQ(FlyWobbleAngle(995), 311);  // sin 199 = -0.880
  EXPECT_EQ(FlyWobbleAngle(static_cast<std::uint16_t>(-5)), 312);
}

}  // namespace
