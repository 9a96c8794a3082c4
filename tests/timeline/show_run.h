#pragma once
// Runs a program of the show on the headless host with a key script and keeps
// what the display and the shared variables held at the start of chosen
// retraces.
#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <vector>

#include "assets/data_segment.h"
#include "assets/shared_state.h"
#include "effects/reflection_blur_zoom.h"
#include "platform/headless.h"
#include "render3d/render3d.h"
#include "timeline/credits_zoom_greetings.h"
#include "timeline/intro.h"

using Screen = std::array<std::uint8_t, 64000>;
using Palette = std::array<std::uint8_t, 768>;

// The object's motion fields at one moment.
struct Motion {
  int tx, ty, tz, angleX, angleY, angleZ;
};

struct ShowRun {
  HeadlessRunResult result;
  std::map<std::uint32_t, Screen> screens;
  std::map<std::uint32_t, Screen> pictures;
  std::map<std::uint32_t, Palette> palettes;
  std::map<std::uint32_t, Motion> motions;
  std::map<std::uint32_t, std::array<int, 4>> zoomRectangles;
  std::map<std::uint32_t, std::array<int, 4>> banners;  // bannerTop, animPhase, cornerPhase, blurCountdown
  std::uint32_t lastRetrace = 0;

  ShowRun(void (*program)(), std::vector<ScheduledKey> keys, std::vector<std::uint32_t> keep = {}) {
    HeadlessConfig config;
    config.keys = std::move(keys);
    config.onRetrace = [this, keep](const DisplaySnapshot& d) {
      lastRetrace = d.retrace;
      if (std::find(keep.begin(), keep.end(), d.retrace) == keep.end()) return;
      const std::uint32_t r = d.retrace;
      std::copy(d.screen, d.screen + 64000, screens[r].begin());
      std::copy(PictureBuffer.Bytes(), PictureBuffer.Bytes() + 64000, pictures[r].begin());
      std::copy(d.dac, d.dac + 768, palettes[r].begin());
      zoomRectangles[r] = {zoomLeft, zoomTop, zoomRight, zoomBottom};
      banners[r] = {bannerTop, animPhase, cornerPhase, blurCountdown};
      motions[r] = {FirstPart.tx, FirstPart.ty, FirstPart.tz, FirstPart.angleX, FirstPart.angleY, FirstPart.angleZ};
    };
    result = RunHeadless(config, program);
  }
};

inline std::array<int, 3> Entry(const std::uint8_t* dac, int i) { return {dac[i * 3], dac[i * 3 + 1], dac[i * 3 + 2]}; }
