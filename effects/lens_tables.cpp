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

// The farthest a pixel lies from the screen centre, column and row apart.
constexpr int MAX_DX = SCREEN_WIDTH - 1 - SCREEN_CENTRE_X;   // 160
constexpr int MAX_DY = SCREEN_HEIGHT - 1 - SCREEN_CENTRE_Y;  // 100

// round(atan(dy / dx) · 256 / 2π) for every pair of non-zero distances, 0 to
// 64. The table's pixels meet each pair up to four times, once in each
// quarter around the centre; the arctangent is taken once for each, by the
// same computation, so every pixel gets the value it would get on its own.
struct ArcTangents {
  std::uint8_t steps[MAX_DY + 1][MAX_DX + 1];
};

void FillArcTangents(ArcTangents& table) {
  // Held in single precision, as the original keeps it.
  constexpr float STEPS_PER_RADIAN = static_cast<float>(ANGLE_STEPS / (2.0 * std::numbers::pi));
  for (int dy = 1; dy <= MAX_DY; ++dy) {
    for (int dx = 1; dx <= MAX_DX; ++dx) {
      table.steps[dy][dx] =
          static_cast<std::uint8_t>(RoundToWord(std::atan(static_cast<double>(dy) / dx) * STEPS_PER_RADIAN));
    }
  }
}

// Direction of the pixel (x, y) seen from the screen centre, modulo 256.
std::uint8_t Direction(int x, int y, const ArcTangents& arcTangents) {
  const int dx = std::abs(x - SCREEN_CENTRE_X);
  const int dy = std::abs(y - SCREEN_CENTRE_Y);
  if (dy == 0) return x < SCREEN_CENTRE_X ? 128 : 0;
  if (dx == 0) return y < SCREEN_CENTRE_Y ? 192 : 64;
  const int a = arcTangents.steps[dy][dx];
  int direction;
  if (x > SCREEN_CENTRE_X)
    direction = y > SCREEN_CENTRE_Y ? a : ANGLE_STEPS - a;
  else
    direction = y > SCREEN_CENTRE_Y ? 128 - a : 128 + a;
  return static_cast<std::uint8_t>(direction);  // 256 becomes 0
}

}  // namespace

void BuildAngleTable() {
  ArcTangents arcTangents;
  FillArcTangents(arcTangents);
  std::uint16_t offset = 0;
  for (int y = 0; y < SCREEN_HEIGHT; ++y)
    for (int x = 0; x < SCREEN_WIDTH; ++x) AngleTable[offset++] = Direction(x, y, arcTangents);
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
