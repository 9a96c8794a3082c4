#include "effects/reflection_blur_zoom.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "assets/data_segment.h"
#include "assets/shared_buffers.h"
#include "assets/shared_state.h"
#include "platform/video_memory.h"
#include "platform/word_math.h"

std::int16_t& zoomLeft = textX;
std::int16_t& zoomTop = textY;
std::int16_t zoomRight = SCREEN_WIDTH - 1;
std::int16_t zoomBottom = SCREEN_HEIGHT - 1;

namespace {

constexpr std::uint16_t ROW_BYTES = SCREEN_WIDTH;

// The reflection: every second row from REFLECTED_LAST_ROW upwards, one
// destination row each from REFLECTION_FIRST_ROW down.
constexpr std::uint16_t REFLECTION_FIRST_ROW = 150;
constexpr std::uint16_t REFLECTED_LAST_ROW = 149;
constexpr std::uint16_t REFLECTION_ROWS = 49;

// The blur's area: TextureBuffer rows 98 to 233 in groups of four bytes.
constexpr std::uint16_t BLUR_FIRST_ROW = 98;
constexpr std::uint16_t BLUR_START = BLUR_FIRST_ROW * TEXTURE_WIDTH;  // 25,088
constexpr std::uint16_t BLUR_GROUPS = 8704;
constexpr std::uint16_t GROUP_BYTES = 4;

// The zoom writes from the offset just past the visible frame backwards; its
// row bases start 64 bytes lower, five rows above offset 0 modulo 65,536.
constexpr std::uint16_t ZOOM_FIRST_OFFSET = PICTURE_SIZE;
constexpr std::uint32_t ZOOM_ROW_BASE = PICTURE_SIZE - 64;
constexpr std::uint32_t ZOOM_ROW_COUNTERS = SCREEN_HEIGHT;
constexpr int FIXED_SHIFT = 16;
constexpr long double FIXED_ONE = 65536.0L;

// A quarter of the sum of four bytes taken in 8-bit arithmetic, which wraps.
std::uint8_t QuarterOfByteSum(std::uint8_t a, std::uint8_t b, std::uint8_t c, std::uint8_t d) {
  return static_cast<std::uint8_t>(static_cast<std::uint8_t>(a + b + c + d) >> 2);
}

// A side of the rectangle over its screen length as a 16.16 step, rounded to
// nearest in extended precision.
std::uint32_t ZoomStep(std::int16_t from, std::int16_t to, int screenLength) {
  const auto length = static_cast<std::int16_t>(static_cast<std::uint16_t>(to - from));
  const auto step = static_cast<std::int32_t>(std::lrint(length * FIXED_ONE / screenLength));
  return static_cast<std::uint32_t>(step);
}

}  // namespace

void ReflectBackBuffer() {
  for (std::uint16_t i = 0; i < REFLECTION_ROWS; ++i) {
    const auto from = static_cast<std::uint16_t>((REFLECTED_LAST_ROW - 2 * i) * ROW_BYTES);
    const auto to = static_cast<std::uint16_t>((REFLECTION_FIRST_ROW + i) * ROW_BYTES);
    for (std::uint16_t x = 0; x < ROW_BYTES; x += 2) {
      const std::uint8_t left = BackBuffer[Wrap16(from, x)];
      const std::uint8_t right = BackBuffer[Wrap16(from, x + 1)];
      BackBuffer[Wrap16(to, x)] = static_cast<std::uint8_t>(right + REFLECTION_COLOUR_OFFSET);
      BackBuffer[Wrap16(to, x + 1)] = static_cast<std::uint8_t>(left + REFLECTION_COLOUR_OFFSET);
    }
  }
}

void BlurTextBand() {
  for (std::uint16_t g = 0; g < BLUR_GROUPS; ++g) {
    const auto p = static_cast<std::uint16_t>(BLUR_START + g * GROUP_BYTES);
    // The whole group is read before any of it is written.
    std::array<std::uint8_t, GROUP_BYTES> blurred{};
    for (std::uint16_t j = 0; j < GROUP_BYTES; ++j) {
      const std::uint16_t q = Wrap16(p, j);
      blurred[j] = QuarterOfByteSum(TextureBuffer[Wrap16(q, TEXTURE_WIDTH)], TextureBuffer[Wrap16(q, -1)],
                                    TextureBuffer[Wrap16(q, 1)], TextureBuffer[Wrap16(q, -TEXTURE_WIDTH)]);
    }
    for (std::uint16_t j = 0; j < GROUP_BYTES; ++j) TextureBuffer[Wrap16(p, j)] = blurred[j];
  }
}

void SaveScreenToPicture() { std::memcpy(PictureBuffer.Bytes(), ScreenMemory.Bytes(), PICTURE_SIZE); }

void ZoomPicture() {
  const std::uint32_t columnStep = ZoomStep(zoomLeft, zoomRight, SCREEN_WIDTH);
  const std::uint32_t rowStep = ZoomStep(zoomTop, zoomBottom, SCREEN_HEIGHT);
  const auto top = static_cast<std::uint32_t>(static_cast<std::int32_t>(zoomTop));
  const auto left = static_cast<std::uint32_t>(static_cast<std::int32_t>(zoomLeft));
  std::uint16_t o = ZOOM_FIRST_OFFSET;
  for (std::uint32_t c = ZOOM_ROW_COUNTERS; c >= 1; --c) {
    const std::uint32_t y = ((c * rowStep) >> FIXED_SHIFT) + 1 + top;
    const auto base = static_cast<std::uint16_t>(ROW_BYTES * y + ZOOM_ROW_BASE - left);
    std::uint32_t a = static_cast<std::uint32_t>(base) << FIXED_SHIFT;
    for (std::uint16_t k = 0; k < SCREEN_WIDTH; ++k) {
      ScreenMemory[o] = PictureBuffer[static_cast<std::uint16_t>(a >> FIXED_SHIFT)];
      o = static_cast<std::uint16_t>(o - 1);
      a -= columnStep;
    }
  }
}
