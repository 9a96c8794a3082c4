#include "effects/reflection_blur_zoom.h"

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

// A run of sixteen bytes of a row, added in 8-bit arithmetic that wraps;
// seen as two 64-bit halves (low bytes first in this machine's byte order)
// to move bytes along the run.
using BlurBytes = std::uint8_t __attribute__((vector_size(16)));
using BlurHalves = std::uint64_t __attribute__((vector_size(16)));
static_assert(TEXTURE_WIDTH % sizeof(BlurBytes) == 0 && sizeof(BlurBytes) % GROUP_BYTES == 0,
              "a row is whole runs and a run whole groups");
constexpr BlurBytes GROUP_FIRST_BYTES = {0xFF, 0, 0, 0, 0xFF, 0, 0, 0, 0xFF, 0, 0, 0, 0xFF, 0, 0, 0};

BlurBytes LoadBlurBytes(const std::uint8_t* from) {
  BlurBytes bytes;
  std::memcpy(&bytes, from, sizeof bytes);
  return bytes;
}

// The last byte of `before`, then the first fifteen of `run`: each byte's
// left neighbour.
BlurBytes AfterLastOf(BlurBytes before, BlurBytes run) {
  const BlurHalves halves = (BlurHalves)run;
  const BlurHalves carried = __builtin_shufflevector((BlurHalves)before, halves, 1, 2) >> 56;
  return (BlurBytes)((halves << 8) | carried);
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
  // between them. A row's twenty vectors are spelled out, so the loop's
  // counting does not stand between one load and the next.
  std::uint8_t* const back = BackBuffer.Bytes();
  for (std::uint16_t i = 0; i < REFLECTION_ROWS; ++i) {
    const std::uint8_t* from = back + (REFLECTED_LAST_ROW - 2 * i) * ROW_BYTES;
    std::uint8_t* to = back + (REFLECTION_FIRST_ROW + i) * ROW_BYTES;
#pragma GCC unroll 20
    for (std::uint16_t x = 0; x < ROW_BYTES; x += sizeof(PixelPairs)) {
      PixelPairs pairs;
      std::memcpy(&pairs, from + x, sizeof pairs);
      pairs = ((pairs << 8) | (pairs >> 8)) ^ REFLECTION_PAIR_FLIP;
      std::memcpy(to + x, &pairs, sizeof pairs);
    }
  }
}

void BlurTextBand() {
  // Row by row and sixteen bytes at a time, in place, which gives the same
  // bytes as the group-by-group walk: every byte takes its upper neighbour
  // from the row above, finished already, and its lower and right neighbours
  // from the old values (a run's right neighbours lie past it, not written
  // yet). Its left neighbour is old too, except for a group's first byte,
  // whose left neighbour is the last byte of the group before, new by then.
  // So a run is computed first from the old bytes, which is right for all but
  // the groups' first bytes, and then those again from the new bytes before
  // them: a group's last byte is final after the first step, and before the
  // run lies the last byte of the run before (before a row's first run, the
  // row above's last byte; above row 98, row 97's, which the blur never
  // writes). A run is stored only after the next run's loads, so the load of
  // that run's left neighbours, one byte into it, need not wait for the store
  // (it reads that byte old, for a group's first byte that is recomputed).
  // Rows 97 to 234 lie inside the buffer, so plain pointers serve.
  std::uint8_t* const texture = TextureBuffer.Bytes();
  for (std::uint16_t row = 0; row < BLUR_ROWS; ++row) {
    std::uint8_t* const line = texture + BLUR_START + row * TEXTURE_WIDTH;
    BlurBytes before = LoadBlurBytes(line - sizeof(BlurBytes));
    BlurBytes blurred = {};
    for (std::uint16_t x = 0; x < TEXTURE_WIDTH; x += sizeof(BlurBytes)) {
      const BlurBytes around = LoadBlurBytes(line + x + TEXTURE_WIDTH) + LoadBlurBytes(line + x + 1) +
                               LoadBlurBytes(line + x - TEXTURE_WIDTH);
      const BlurBytes once = (around + LoadBlurBytes(line + x - 1)) >> 2;
      if (x > 0) std::memcpy(line + x - sizeof blurred, &blurred, sizeof blurred);
      const BlurBytes again = (around + AfterLastOf(before, once)) >> 2;
      blurred = (again & GROUP_FIRST_BYTES) | (once & ~GROUP_FIRST_BYTES);
      before = once;
    }
    std::memcpy(line + TEXTURE_WIDTH - sizeof blurred, &blurred, sizeof blurred);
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
