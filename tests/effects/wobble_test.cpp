#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "assets/shared_buffers.h"
#include "assets/shared_state.h"
#include "effects/effect_map_buffer.h"
#include "effects/wobble.h"
#include "platform/video_memory.h"

namespace {

TEST(BuildSineTable, KnownEntries) {
  BuildSineTable();
  const struct {
    int index;
    int value;
  } cases[] = {
      {0, 20}, {1, 19}, {2, 19}, {3, 18}, {4, 18}, {5, 18}, {6, 17}, {7, 17}, {8, 16}, {9, 16},
      {67, 0},          // the first trough
      {224, 40},        // the first crest
      {11315, 17},      // 17.49998, the value nearest a half
      {32767, 1},       // s = -32,768
      {32768, 39},      // s = 32,767
      {65534, 20},      // s = 1
  };
  for (const auto& c : cases) EXPECT_EQ(SineTable[static_cast<std::uint16_t>(c.index)], c.value) << "entry " << c.index;
}

TEST(BuildSineTable, ValuesStayInTheWaveAndTheLastByteIsKept) {
  EXPECT_EQ(&SineTable, &EffectMapBuffer);
  EffectMapBuffer[65535] = 50;  // what the lens map leaves there
  BuildSineTable();
  int lowest = 255;
  int highest = 0;
  for (int i = 0; i < SINE_TABLE_ENTRIES; ++i) {
    lowest = std::min<int>(lowest, SineTable[static_cast<std::uint16_t>(i)]);
    highest = std::max<int>(highest, SineTable[static_cast<std::uint16_t>(i)]);
  }
  EXPECT_EQ(lowest, 0);
  EXPECT_EQ(highest, 40);
  EXPECT_EQ(EffectMapBuffer[65535], 50);
}

TEST(PresentWobbled, PixelSources) {
  BuildSineTable();
  const struct {
    std::uint16_t phase;
    int x, y;
    int source;
  } cases[] = {
      {0, 0, 0, 18},                        // entries 1 and 2 are 19 and 19
      {0, 319, 0, 335},
      {1000, 0, 0, 65536 - 18},             // after a full fly-by: both entries 1
      {1000 + 199 * 8, 0, 0, 65536 - 20},   // the last wobbled frame: both entries 0
  };
  for (const auto& c : cases) {
    std::memset(BackBuffer.Bytes(), 0, Buffer64K::SIZE);
    BackBuffer[static_cast<std::uint16_t>(c.source)] = 0xEE;
    animPhase = c.phase;
    PresentWobbled();
    EXPECT_EQ(ScreenMemory[static_cast<std::uint16_t>(c.y * SCREEN_WIDTH + c.x)], 0xEE)
        << "animPhase " << c.phase << ", pixel (" << c.x << ", " << c.y << ")";
  }
}

// BackBuffer holds the low byte of each offset, so a screen pixel tells how
// far its source lay from it (modulo 256).
TEST(PresentWobbled, ShiftsStayWithinTheWaveAndRow199IsKept) {
  BuildSineTable();
  for (int i = 0; i < 65536; ++i) BackBuffer[static_cast<std::uint16_t>(i)] = static_cast<std::uint8_t>(i);
  std::memset(ScreenMemory.Bytes(), 0x5A, Buffer64K::SIZE);
  for (const std::uint16_t phase : {0, 1000, 2592, 65535}) {
    animPhase = phase;
    PresentWobbled();
    int least = 255;
    int most = -255;
    for (int o = 0; o < 199 * SCREEN_WIDTH; ++o) {
      const int shift = static_cast<std::int8_t>(static_cast<std::uint8_t>(ScreenMemory[static_cast<std::uint16_t>(o)] - o));
      least = std::min(least, shift);
      most = std::max(most, shift);
    }
    EXPECT_GE(least, -20) << "animPhase " << phase;
    EXPECT_LE(most, 60) << "animPhase " << phase;
    for (int o = 199 * SCREEN_WIDTH; o < 65536; ++o)
      ASSERT_EQ(ScreenMemory[static_cast<std::uint16_t>(o)], 0x5A) << "offset " << o << ", animPhase " << phase;
  }
}

}  // namespace
