#include "effects/lens_tables.h"

#include <cmath>
#include <cstdlib>
#include <numbers>

#include "assets/shared_buffers.h"
#include "assets/shared_state.h"
#include "effects/effect_map_buffer.h"
#include "platform/video_memory.h"
#include "platform/word_math.h"

namespace {

alignas(16) std::uint8_t distanceBytes[Buffer64K::SIZE];

}  // namespace

const Buffer64K DistanceTable{distanceBytes};
const Buffer64K& AngleTable = TextureBuffer;
const Buffer64K& LensMap = EffectMapBuffer;

std::uint16_t lensWidth = 0;
std::uint16_t lensHeight = 0;
std::int16_t lensRadius = 0;

void BuildDistanceTable() {
  std::uint16_t offset = 0;
  for (int y = 0; y < SCREEN_HEIGHT; ++y) {
    for (int x = 0; x < SCREEN_WIDTH; ++x) {
      const int dx = std::abs(x - DISTANCE_CENTRE_X);
      const int dy = std::abs(y - DISTANCE_CENTRE_Y);
      const double distance = std::sqrt(static_cast<double>(dx * dx + dy * dy)) / 256.0 * 255.0;
      DistanceTable[offset++] = static_cast<std::uint8_t>(RoundToWord(distance));
    }
  }
}

namespace {

// Direction of the pixel (x, y) seen from the screen centre, modulo 256.
std::uint8_t Direction(int x, int y) {
  // Held in single precision, as the original keeps it.
  constexpr float STEPS_PER_RADIAN = static_cast<float>(ANGLE_STEPS / (2.0 * std::numbers::pi));
  const int dx = std::abs(x - SCREEN_CENTRE_X);
  const int dy = std::abs(y - SCREEN_CENTRE_Y);
  if (dy == 0) return x < SCREEN_CENTRE_X ? 128 : 0;
  if (dx == 0) return y < SCREEN_CENTRE_Y ? 192 : 64;
  const int a = RoundToWord(std::atan(static_cast<double>(dy) / dx) * STEPS_PER_RADIAN);
  int direction;
  if (x > SCREEN_CENTRE_X)
    direction = y > SCREEN_CENTRE_Y ? a : ANGLE_STEPS - a;
  else
    direction = y > SCREEN_CENTRE_Y ? 128 - a : 128 + a;
  return static_cast<std::uint8_t>(direction);  // 256 becomes 0
}

}  // namespace

void BuildAngleTable() {
  std::uint16_t offset = 0;
  for (int y = 0; y < SCREEN_HEIGHT; ++y)
    for (int x = 0; x < SCREEN_WIDTH; ++x) AngleTable[offset++] = Direction(x, y);
}

void BuildLensMap() {
  const std::uint16_t hw = lensWidth / 2;
  const std::uint16_t hh = lensHeight / 2;
  lensRadius = static_cast<std::int16_t>(hw - LENS_MARGIN);
  // The window's bottom-right pixel is (SCREEN_CENTRE_X + hw, SCREEN_CENTRE_Y + hh).
  ScanLensWindow(Offset320(SCREEN_CENTRE_X + hw, SCREEN_CENTRE_Y + hh), [hw, hh](std::uint16_t pixel, std::uint16_t entry) {
    const std::int16_t d = DistanceTable[pixel];
    std::uint16_t target = 0;
    if (d <= lensRadius) {
      const double squared = d * d;
      const double theta = AngleTable[pixel] * std::numbers::pi / (ANGLE_STEPS / 2);
      textX = RoundToWord(std::cos(theta) * squared);
      textY = RoundToWord(std::sin(theta) * squared);
      // Shifts that floor: a product of -1 to -64 becomes -1.
      textX = static_cast<std::int16_t>(textX >> 6);
      textY = static_cast<std::int16_t>(textY >> 6);
      target = Offset320(textX + hw, textY + hh);
    }
    LensMap.SetWord(entry, target);
  });
}
