// The lens, the object over the picture, the wobble, the credits banner, the
// zoom and the greetings, run on the headless host.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <vector>

#include "assets/data_segment.h"
#include "assets/shared_state.h"
#include "effects/effect_map_buffer.h"
#include "effects/lens.h"
#include "effects/reflection_blur_zoom.h"
#include "platform/headless.h"
#include "platform/machine.h"
#include "platform/video_memory.h"
#include "render3d/render3d.h"
#include "tests/timeline/show_run.h"
#include "text/text_table.h"
#include "timeline/credits_zoom_greetings.h"
#include "timeline/intro.h"
#include "timeline/lens_object_wobble.h"

namespace {

// Retraces in a whole run without Esc: the credit line 200, the captions
// 1,020, the fly-by 200, the fade 128, the lens 800, the object over the
// picture 100, the wobble 200, the credits 384, the zoom 160, the greetings 500.
constexpr std::uint32_t LENS_FIRST = 1549;
constexpr std::uint32_t OBJECT_FIRST = 2349;
constexpr std::uint32_t CREDITS_FIRST = 2649;
constexpr std::uint32_t ZOOM_FIRST = 3033;
constexpr std::uint32_t WHOLE_SHOW = 3692;
constexpr std::uint8_t ESC = 0x01, ESC_RELEASE = 0x81;

// The whole run of the program.
struct WholeShowRun : ShowRun {
  WholeShowRun(std::vector<ScheduledKey> keys, std::vector<std::uint32_t> keep = {})
      : ShowRun(RunIntro, std::move(keys), std::move(keep)) {}
};

TEST(WholeShow, Lasts3692RetracesAndLeavesTheObjectAndTheZoomWhereTheScenesPutThem) {
  WholeShowRun run({}, {OBJECT_FIRST - 1, CREDITS_FIRST, ZOOM_FIRST - 1, WHOLE_SHOW});
  EXPECT_EQ(run.result.returnCode, 0);
  EXPECT_EQ(run.result.retraces, WHOLE_SHOW);
  // In the last credits frame, turned by (2, -5, 8) in each of the 100 + 200 +
  // 383 frames after the fly-by.
  const Motion& m = run.motions[ZOOM_FIRST - 1];
  EXPECT_EQ(m.tx, 3);
  EXPECT_EQ(m.ty, -18);
  EXPECT_EQ(m.tz, -1000);
  EXPECT_EQ(m.angleX, 2 * 683);
  EXPECT_EQ(m.angleY, -5 * 683);
  EXPECT_EQ(m.angleZ, 311 + 8 * 683);
  // The zoom's clear of the bytes after the picture reaches the model's header.
  EXPECT_EQ(static_cast<int>(FirstPart.tx), 0);
  EXPECT_EQ(fullBandMode, 1);
  EXPECT_EQ(zoomRight, 159);
  EXPECT_EQ(zoomBottom, 99);
  EXPECT_EQ(textCursor, TEXT_TABLE_SIZE);
  for (int i = 64000; i <= 65534; ++i) ASSERT_EQ(PictureBuffer[static_cast<std::uint16_t>(i)], 0) << i;

  // The lens colours: entries 0 to 31 as the full fade left them, raised by 4.
  const auto& lensPalette = run.palettes[OBJECT_FIRST - 1];
  for (int j = 0; j <= 28; ++j) EXPECT_EQ(Entry(lensPalette.data(), 64 + j), (std::array<int, 3>{2 * j + 6, 2 * j + 6, 2 * j + 6})) << j;
  EXPECT_EQ(Entry(lensPalette.data(), 93), (std::array<int, 3>{0, 0, 0}));
  EXPECT_EQ(Entry(lensPalette.data(), 94), (std::array<int, 3>{2, 2, 2}));
  EXPECT_EQ(Entry(lensPalette.data(), 95), (std::array<int, 3>{2, 2, 4}));

  // The credits palette, and the black above row 150 mirrored as entry 128.
  const auto& creditsPalette = run.palettes[CREDITS_FIRST];
  EXPECT_EQ(Entry(creditsPalette.data(), 31), (std::array<int, 3>{62, 62, 0}));
  EXPECT_EQ(Entry(creditsPalette.data(), 64 + 5), (std::array<int, 3>{0, 10, 10}));
  EXPECT_EQ(Entry(creditsPalette.data(), 128), (std::array<int, 3>{0, 10, 20}));
  EXPECT_EQ(Entry(creditsPalette.data(), 192 + 31), (std::array<int, 3>{0, 0, 62}));

  // The greetings: four texts in their boxes on the blanked screen.
  const Screen& last = run.screens[WHOLE_SHOW];
  struct Box {
    int top, bottom, left, right;
  };
  const Box boxes[] = {{10, 41, 80, 247}, {80, 95, 80, 239}, {120, 135, 130, 193}, {160, 175, 140, 187}};
  int inBox[4] = {};
  for (int y = 0; y < 199; ++y) {
    for (int x = 0; x < 320; ++x) {
      if (last[y * 320 + x] == 0) continue;
      bool inside = false;
      for (int b = 0; b < 4; ++b) {
        if (y >= boxes[b].top && y <= boxes[b].bottom && x >= boxes[b].left && x <= boxes[b].right) {
          ++inBox[b];
          inside = true;
        }
      }
      ASSERT_TRUE(inside) << "pixel (" << x << ", " << y << ")";
    }
  }
  for (int b = 0; b < 4; ++b) EXPECT_GT(inBox[b], 50) << "greeting " << b + 1;
}

TEST(EscHeldFromTheStart, EverySceneRunsOneFrameAndEveryGreetingIsDrawn) {
  WholeShowRun run({{1, ESC}});
  EXPECT_EQ(run.result.returnCode, 0);
  // Credit line 1, captions 10, fly-by 1, fade 2, lens 1, object 1, wobble 1,
  // credits 1, zoom 1, greetings 4.
  EXPECT_EQ(run.result.retraces, 23u);
  EXPECT_EQ(textCursor, TEXT_TABLE_SIZE);
  EXPECT_EQ(lensScreenX, 44);  // moved once from 40
  // The wobble's sine table was still built.
  const std::uint8_t start[] = {20, 19, 19, 18, 18, 18, 17, 17, 16, 16};
  for (int i = 0; i < 10; ++i) EXPECT_EQ(EffectMapBuffer[static_cast<std::uint16_t>(i)], start[i]) << i;
}

TEST(ObjectOverPicture, ItsFirstPresentReplacesTheLensSceneAboveRow199) {
  WholeShowRun run({}, {OBJECT_FIRST, OBJECT_FIRST + 1});
  const Screen& lensLast = run.screens[OBJECT_FIRST];
  const Screen& objectFirst = run.screens[OBJECT_FIRST + 1];
  for (int x = 0; x < 320; ++x) EXPECT_EQ(objectFirst[199 * 320 + x], lensLast[199 * 320 + x]) << x;
  // Away from the object, the picture shows again where the lens last stood.
  int restored = 0, differing = 0;
  for (int y = 0; y < 199; ++y) {
    for (int x = 0; x < 320; ++x) {
      const int i = y * 320 + x;
      if (lensLast[i] != objectFirst[i]) ++differing;
      if (objectFirst[i] == run.pictures[OBJECT_FIRST + 1][i]) ++restored;
    }
  }
  EXPECT_GT(differing, 1000);
  EXPECT_GT(restored, 50000);
}

TEST(CreditsBanner, EachFrameDrawsTheBannerWhereItsLineHasRisenToAndBlursOnSchedule) {
  // Credits frame f waits for retrace CREDITS_FIRST + f - 1, after drawing
  // the banner with the values below; the blur count is the one the frame
  // will count down after its present.
  struct Case {
    std::uint32_t frame;
    int bannerTop, animPhase, cornerPhase, blurCountdown;
  };
  const Case cases[] = {{1, 155, 0, 0, 1},       {2, 147, 5, 2, 1},       {32, -93, 155, 62, 1},
                        {33, 155, 0, 64, 3},     {34, 147, 5, 66, 2},     {35, 139, 10, 68, 1},
                        {36, 131, 15, 70, 1},    {384, -93, 155, 766, 1}};
  std::vector<std::uint32_t> keep;
  for (const Case& c : cases) keep.push_back(CREDITS_FIRST + c.frame - 1);
  WholeShowRun run({}, keep);
  for (const Case& c : cases) {
    EXPECT_EQ(run.banners[CREDITS_FIRST + c.frame - 1],
              (std::array<int, 4>{c.bannerTop, c.animPhase, c.cornerPhase, c.blurCountdown}))
        << "credits frame " << c.frame;
  }
}

class EscInACreditsFrame : public ::testing::TestWithParam<std::uint32_t> {};

TEST_P(EscInACreditsFrame, EndsTheCreditsAfterThatFrameAndTheZoomFollows) {
  const std::uint32_t f = GetParam();
  const std::uint32_t lastCredits = CREDITS_FIRST + f - 1;
  WholeShowRun run({{lastCredits, ESC}, {lastCredits + 1, ESC_RELEASE}}, {lastCredits, lastCredits + 1});
  EXPECT_EQ(run.result.retraces, lastCredits + 160 + 500);
  EXPECT_EQ(run.motions[lastCredits].angleX, 2 * (300 + f - 1));
  // The zoom starts from frame f's screen, saved into the picture.
  const Screen& shown = run.screens[lastCredits + 1];
  const Screen& saved = run.pictures[lastCredits + 1];
  EXPECT_TRUE(std::equal(shown.begin(), shown.begin() + 199 * 320, saved.begin()));
}
INSTANTIATE_TEST_SUITE_P(Frames, EscInACreditsFrame, ::testing::Values(1u, 32u, 383u));

TEST(Zoom, TurnsItsRectangleInsideOutByOneAndStays) {
  // Zoom frame k waits for retrace ZOOM_FIRST + k - 1 with the rectangle it draws.
  WholeShowRun run({}, {ZOOM_FIRST, ZOOM_FIRST + 1, ZOOM_FIRST + 79, ZOOM_FIRST + 80, ZOOM_FIRST + 99, ZOOM_FIRST + 159});
  EXPECT_EQ(run.zoomRectangles[ZOOM_FIRST], (std::array<int, 4>{0, 0, 319, 199}));
  EXPECT_EQ(run.zoomRectangles[ZOOM_FIRST + 1], (std::array<int, 4>{2, 1, 317, 198}));
  EXPECT_EQ(run.zoomRectangles[ZOOM_FIRST + 79], (std::array<int, 4>{158, 79, 161, 120}));
  EXPECT_EQ(run.zoomRectangles[ZOOM_FIRST + 80], (std::array<int, 4>{160, 80, 159, 119}));
  EXPECT_EQ(run.zoomRectangles[ZOOM_FIRST + 99], (std::array<int, 4>{160, 99, 159, 100}));
  EXPECT_EQ(run.zoomRectangles[ZOOM_FIRST + 159], (std::array<int, 4>{160, 100, 159, 99}));
  // The greetings write their positions over the rectangle's top-left corner.
  EXPECT_EQ(zoomLeft, 140);
  EXPECT_EQ(zoomTop, 160);
}

}  // namespace
