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
// Eight pairs of pixels, and REFLECTION_COLOUR_OFFSET on both bytes of a pair.
using PixelPairs = std::uint16_t __attribute__((vector_size(16)));
constexpr std::uint16_t REFLECTION_PAIR_FLIP = REFLECTION_COLOUR_OFFSET * 0x0101;
static_assert(SCREEN_WIDTH % sizeof(PixelPairs) == 0, "a row is a whole number of vectors");
static_assert(REFLECTION_COLOUR_OFFSET == 0x80, "adding the offset is a flip of the top bit");

// The blur's area: TextureBuffer rows 98 to 233 in groups of four bytes.
constexpr std::uint16_t BLUR_FIRST_ROW = 98;
constexpr std::uint16_t BLUR_START = BLUR_FIRST_ROW * TEXTURE_WIDTH;  // 25,088
constexpr std::uint16_t BLUR_ROWS = 136;  // 8,704 groups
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
  // The rows lie wholly inside the buffer (row 199 ends at 64,000), so they
  // are worked through plain pointers, eight pairs of pixels at a time: each
  // pair is one 16-bit lane of a vector. Turning a lane by 8 bits exchanges
  // its two bytes whatever the byte order, and adding 0x80 to a byte modulo
  // 256 flips its top bit, so the XOR recolours both bytes with no carry
  // between them.
  std::uint8_t* const back = BackBuffer.Bytes();
  for (std::uint16_t i = 0; i < REFLECTION_ROWS; ++i) {
    const std::uint8_t* from = back + (REFLECTED_LAST_ROW - 2 * i) * ROW_BYTES;
    std::uint8_t* to = back + (REFLECTION_FIRST_ROW + i) * ROW_BYTES;
    for (std::uint16_t x = 0; x < ROW_BYTES; x += sizeof(PixelPairs)) {
      PixelPairs pairs;
      std::memcpy(&pairs, from + x, sizeof pairs);
      pairs = ((pairs << 8) | (pairs >> 8)) ^ REFLECTION_PAIR_FLIP;
      std::memcpy(to + x, &pairs, sizeof pairs);
    }
  }
}

void BlurTextBand() {
  // Row by row, which gives the same bytes as the group-by-group walk: every
  // byte of a row takes its upper neighbour from the row above, finished
  // already, and its lower and right neighbours from the old values. Its left
  // neighbour is old too, except for a group's first byte, whose left
  // neighbour is the last byte of the group before, new by then. So the whole
  // row is computed first from the buffer as it stands, which is right for
  // all but those first bytes (column 0's left neighbour, column 255 of the
  // row above, is final already), and then the first byte of every later
  // group again from the new value beside it. Rows 97 to 234 lie inside the buffer, so plain
  // pointers serve.
  std::uint8_t* const texture = TextureBuffer.Bytes();
  for (std::uint16_t row = 0; row < BLUR_ROWS; ++row) {
    std::uint8_t* const line = texture + BLUR_START + row * TEXTURE_WIDTH;
    std::array<std::uint8_t, TEXTURE_WIDTH> blurred;
    for (std::uint16_t x = 0; x < TEXTURE_WIDTH; ++x) {
      blurred[x] = QuarterOfByteSum(line[x + TEXTURE_WIDTH], line[x - 1], line[x + 1], line[x - TEXTURE_WIDTH]);
    }
    for (std::uint16_t x = GROUP_BYTES; x < TEXTURE_WIDTH; x += GROUP_BYTES) {
      blurred[x] = QuarterOfByteSum(line[x + TEXTURE_WIDTH], blurred[x - 1], line[x + 1], line[x - TEXTURE_WIDTH]);
    }
    std::memcpy(line, blurred.data(), TEXTURE_WIDTH);
  }
}

void SaveScreenToPicture() { std::memcpy(PictureBuffer.Bytes(), ScreenMemory.Bytes(), PICTURE_SIZE); }

void ZoomPicture() {
  const std::uint32_t columnStep = ZoomStep(zoomLeft, zoomRight, SCREEN_WIDTH);
  const std::uint32_t rowStep = ZoomStep(zoomTop, zoomBottom, SCREEN_HEIGHT);
  const auto top = static_cast<std::uint32_t>(static_cast<std::int32_t>(zoomTop));
  const auto left = static_cast<std::uint32_t>(static_cast<std::int32_t>(zoomLeft));
  // Local copies, so that a screen store does not force a reload of the
  // buffers' base pointers for every pixel; same 16-bit offsets.
  const Buffer64K screen = ScreenMemory;
  const Buffer64K picture = PictureBuffer;
  std::uint16_t o = ZOOM_FIRST_OFFSET;
  for (std::uint32_t c = ZOOM_ROW_COUNTERS; c >= 1; --c) {
    const std::uint32_t y = ((c * rowStep) >> FIXED_SHIFT) + 1 + top;
    const auto base = static_cast<std::uint16_t>(ROW_BYTES * y + ZOOM_ROW_BASE - left);
    std::uint32_t a = static_cast<std::uint32_t>(base) << FIXED_SHIFT;
    for (std::uint16_t k = 0; k < SCREEN_WIDTH; ++k) {
      screen[o] = picture[static_cast<std::uint16_t>(a >> FIXED_SHIFT)];
      o = static_cast<std::uint16_t>(o - 1);
      a -= columnStep;
    }
  }
}
