#include "render3d/banner_quad.h"

#include <cmath>

#include "assets/shared_buffers.h"
#include "assets/shared_state.h"
#include "platform/word_math.h"
#include "render3d/transform.h"

std::int16_t cornerPhase = 0;
std::int16_t bannerTop = 0;

const CornerWobble CornerWobbleTable[CORNER_WOBBLE_COUNT] = {
    {8.2f, 29.0f},       // a
    {5.5f, 26.0f},       // b
    {7.25f, 22.26874f},  // c
    {6.25f, 24.2817f},   // d
};

namespace {

// The phase over the divisor, its sine or cosine and the product with the
// amplitude stay in double; only the result is rounded, ties to even.
std::int16_t Wobble(std::int16_t phase, float divisor, double (*wave)(double), float amplitude) {
  const double radians = static_cast<double>(phase) / static_cast<double>(divisor);
  return RoundToWord(wave(radians) * static_cast<double>(amplitude));
}

double Sine(double x) { return std::sin(x); }
double Cosine(double x) { return std::cos(x); }

struct BannerCorner {
  std::int32_t x, y;
  std::int16_t u, v;
};

void PutCorner(std::uint16_t entry, const BannerCorner& corner) {
  auto put = [entry](std::uint16_t field, std::int32_t value) {
    PolygonBuffer.SetWord(static_cast<std::uint16_t>(entry + field), static_cast<std::uint16_t>(Wrap16(value)));
  };
  put(PolygonRecord::SCREEN_X, corner.x);
  put(PolygonRecord::SCREEN_Y, corner.y);
  put(PolygonRecord::U, corner.u);
  put(PolygonRecord::V, corner.v);
  put(PolygonRecord::SHADE, 0);
}

}  // namespace

void BuildTextQuad() {
  // animPhase is read as a signed word like the other two inputs.
  const std::int16_t w = Wobble(static_cast<std::int16_t>(animPhase), BANNER_NARROWING_DIVISOR, Cosine,
                                BANNER_HALF_WIDTH);
  std::int16_t wobble[CORNER_WOBBLE_COUNT];
  for (int i = 0; i < CORNER_WOBBLE_COUNT; ++i) {
    wobble[i] = Wobble(cornerPhase, CornerWobbleTable[i].divisor, Sine, CornerWobbleTable[i].amplitude);
  }
  const std::int32_t a = wobble[0], b = wobble[1], c = wobble[2], d = wobble[3];

  constexpr std::int16_t LEFT_U = 0;
  constexpr std::int16_t RIGHT_U = TEXTURE_WIDTH - 1;
  constexpr std::int16_t TOP_V = BANNER_TEXT_ROW;
  constexpr std::int16_t BOTTOM_V = BANNER_TEXT_ROW + BANNER_TEXT_HEIGHT;
  const std::int32_t top = bannerTop;
  const std::int32_t bottom = top + BANNER_HEIGHT;
  // Each wobble moves one corner sideways and the opposite corner up or down.
  constexpr int CORNERS = 4;
  const BannerCorner corners[CORNERS] = {
      {SCREEN_CENTRE_X - w + a, top - c, LEFT_U, TOP_V},        // top left
      {SCREEN_CENTRE_X + w + b, top + d, RIGHT_U, TOP_V},       // top right
      {SCREEN_CENTRE_X + w + c, bottom - a, RIGHT_U, BOTTOM_V}, // bottom right
      {SCREEN_CENTRE_X - w + d, bottom + b, LEFT_U, BOTTOM_V},  // bottom left
  };

  PolygonBuffer.SetWord(BANNER_RECORD_OFFSET, BANNER_ENTRY_COUNT);
  std::uint16_t entry = BANNER_RECORD_OFFSET + (PolygonRecord::ENTRIES - PolygonRecord::ENTRY_COUNT);
  for (int i = 0; i < BANNER_ENTRY_COUNT; ++i) {
    PutCorner(entry, corners[i % CORNERS]);  // the last entry closes the outline
    entry = static_cast<std::uint16_t>(entry + PolygonRecord::ENTRY_SIZE);
  }
}
