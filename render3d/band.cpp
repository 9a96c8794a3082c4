/*
 * Tracks which rows of the 3D frame change, so that clearing and presenting touch little more than
 * the object. RestartBand, WidenBand and SettleBand run in that order each frame over shared
 * globals. The heights change only in SettleBand, so ClearBand needs a settled band, before
 * RestartBand moves the top, and PresentBand comes after settling.
 */
#include "render3d/band.h"

#include <algorithm>
#include <cstring>

#include "assets/data_segment.h"
#include "assets/shared_buffers.h"
#include "platform/video_memory.h"
#include "platform/word_math.h"

namespace {

constexpr std::int16_t EMPTY_BAND_TOP = 200;
constexpr std::int16_t EMPTY_BAND_BOTTOM = 0;
constexpr std::int16_t FULL_BAND_TOP = 0;
constexpr std::int16_t FULL_BAND_BOTTOM = 199;
constexpr std::int16_t BAND_MIN_ROW = 0;
constexpr std::int16_t BAND_MAX_ROW = 199;

std::int16_t ClampRow(std::int16_t row) {
  if (row < BAND_MIN_ROW) return BAND_MIN_ROW;
  if (row > BAND_MAX_ROW) return BAND_MAX_ROW;
  return row;
}

// The byte ranges of `rows` rows from row `top`, at 16-bit offsets that wrap
// at the end of the buffer: at most two pieces, and never more than the
// whole buffer.
template <typename Piece>
void ForEachRowBytes(std::int16_t top, std::int16_t rows, Piece piece) {
  // An empty band settles to 199 and 0, height -199; cast to size_t, that would become a huge
  // count.
  if (rows <= 0) return;
  const auto start = static_cast<std::uint16_t>(top * SCREEN_WIDTH);
  std::size_t count = std::min<std::size_t>(static_cast<std::size_t>(rows) * SCREEN_WIDTH, Buffer64K::SIZE);
  // Top 204 starts at 65,280, so one row splits into 256 bytes there and 64 at offset 0. Settled
  // bands end by byte 63,680 and never split.
  const std::size_t first = std::min<std::size_t>(count, Buffer64K::SIZE - start);
  piece(start, first);
  if (count > first) piece(0, count - first);
}

}  // namespace

std::int16_t bandTop = 0;
std::int16_t bandBottom = 1;
std::int16_t bandHeight = 1;
std::int16_t lastBandTop = 0;
std::int16_t lastBandBottom = 1;
std::int16_t presentTop = 0;
std::int16_t presentBottom = 1;
std::int16_t presentHeight = 1;
std::int16_t fullBandMode = 0;

void RestartBand() {
  lastBandTop = bandTop;
  lastBandBottom = bandBottom;
  if (fullBandMode == FULL_BAND_ON) {
    bandTop = FULL_BAND_TOP;
    bandBottom = FULL_BAND_BOTTOM;
  } else {
    bandTop = EMPTY_BAND_TOP;
    bandBottom = EMPTY_BAND_BOTTOM;
  }
}

// Both tests must run: the first row, say 50, turns the empty 200 and 0 into 50 and 50.
void WidenBand(std::int16_t row) {
  if (row < bandTop) bandTop = row;
  if (row > bandBottom) bandBottom = row;
}

void SettleBand() {
  bandTop = ClampRow(bandTop);
  bandBottom = ClampRow(bandBottom);
  bandHeight = Wrap16(bandBottom - bandTop);
  // Rows the object has left still show its old image, so they are copied too: last 40 to 100 and
  // now 60 to 120 give 40 to 120.
  presentTop = bandTop < lastBandTop ? bandTop : lastBandTop;
  presentBottom = bandBottom > lastBandBottom ? bandBottom : lastBandBottom;
  presentHeight = Wrap16(presentBottom - presentTop);
}

void ClearBand() {
  ForEachRowBytes(bandTop, bandHeight, [](std::uint16_t start, std::size_t count) {
    std::memset(BackBuffer.Bytes() + start, 0, count);
  });
}

// Leaves the band values alone, so PresentBand still copies only the present band's rows.
void CopyBackground() {
  std::memcpy(BackBuffer.Bytes(), PictureBuffer.Bytes(), static_cast<std::size_t>(SCREEN_WIDTH) * SCREEN_HEIGHT);
}

void PresentBand() {
  ForEachRowBytes(presentTop, presentHeight, [](std::uint16_t start, std::size_t count) {
    std::memcpy(ScreenMemory.Bytes() + start, BackBuffer.Bytes() + start, count);
  });
}
