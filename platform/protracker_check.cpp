#include "platform/protracker_check.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

// ProTracker layout: a 20-byte title, 30-byte sample headers, the song length,
// one spare byte, 128 order entries, (31-sample modules only) a 4-byte
// signature, then the patterns of 64 rows and then the sample data.
constexpr std::size_t TITLE_BYTES = 20;
constexpr std::size_t SAMPLE_HEADER_BYTES = 30;
constexpr std::size_t SAMPLE_NAME_BYTES = 22;
constexpr std::size_t ORDER_ENTRIES = 128;
constexpr std::size_t SIGNATURE_BYTES = 4;
constexpr std::size_t ROWS_PER_PATTERN = 64;
constexpr std::size_t NOTE_BYTES = 4;
constexpr int PATTERN_LIMIT = 128;
constexpr int VOLUME_LIMIT = 64;

// Within a sample header, after the name: the length in words, the finetune,
// the volume, the loop start and the loop length in words.
constexpr std::size_t LENGTH_FIELD = 22;
constexpr std::size_t VOLUME_FIELD = 25;
constexpr std::size_t LOOP_START_FIELD = 26;
constexpr std::size_t LOOP_LENGTH_FIELD = 28;

struct Signature {
  char tag[5];
  int channels;
};
constexpr Signature SIGNATURES[] = {
    {"M.K.", 4}, {"FLT4", 4}, {"6CHN", 6}, {"8CHN", 8}, {"OCTA", 8}};

constexpr std::size_t SampleHeader(int sample) {
  return TITLE_BYTES + static_cast<std::size_t>(sample) * SAMPLE_HEADER_BYTES;
}
constexpr std::size_t SongLengthOffset(int samples) { return SampleHeader(samples); }
constexpr std::size_t OrdersOffset(int samples) { return SongLengthOffset(samples) + 2; }
constexpr std::size_t SignatureOffset() { return OrdersOffset(31) + ORDER_ENTRIES; }
constexpr std::size_t PatternsOffset(int samples) {
  return OrdersOffset(samples) + ORDER_ENTRIES + (samples == 31 ? SIGNATURE_BYTES : 0);
}

std::uint8_t ByteAt(std::span<const std::byte> data, std::size_t offset) {
  return std::to_integer<std::uint8_t>(data[offset]);
}

std::uint32_t WordAt(std::span<const std::byte> data, std::size_t offset) {
  return (std::uint32_t{ByteAt(data, offset)} << 8) | ByteAt(data, offset + 1);
}

// A file with one of the signatures is a 31-sample module with that many
// channels; any other file is read as a 15-sample module, as the original
// player did.
ModuleShape ShapeOf(std::span<const std::byte> data) {
  if (data.size() >= SignatureOffset() + SIGNATURE_BYTES) {
    for (const Signature& signature : SIGNATURES) {
      if (std::memcmp(data.data() + SignatureOffset(), signature.tag, SIGNATURE_BYTES) == 0) {
        return {31, signature.channels};
      }
    }
  }
  return {15, 4};
}

// A 15-sample module has no tag, so it is told apart by its header: every
// volume at most 64, every loop within its sample and every pattern of the
// song a real one. An empty sample is not looked at: nothing of it plays,
// and stored modules hold odd bytes there.
bool IsPlausibleFifteenSampleHeader(std::span<const std::byte> data, int songLength) {
  for (int s = 0; s < 15; ++s) {
    const std::size_t header = SampleHeader(s);
    const std::uint32_t words = WordAt(data, header + LENGTH_FIELD);
    if (words == 0) continue;
    if (ByteAt(data, header + VOLUME_FIELD) > VOLUME_LIMIT) return false;
    // A loop length of one word or none is no loop. The oldest trackers
    // stored the loop start in bytes, later ones in words: the start is read
    // as bytes, which lets the loops of both through.
    const std::uint32_t loopWords = WordAt(data, header + LOOP_LENGTH_FIELD);
    if (loopWords > 1 && WordAt(data, header + LOOP_START_FIELD) + loopWords * 2 > words * 2) return false;
  }
  const std::size_t orders = OrdersOffset(15);
  for (int i = 0; i < songLength; ++i) {
    if (ByteAt(data, orders + static_cast<std::size_t>(i)) >= PATTERN_LIMIT) return false;
  }
  return true;
}

}  // namespace

ModuleShape CheckProTrackerModule(std::span<const std::byte> data) {
  const ModuleShape shape = ShapeOf(data);
  const std::size_t patternsOffset = PatternsOffset(shape.samples);
  if (data.size() < patternsOffset) return {};

  const int songLength = ByteAt(data, SongLengthOffset(shape.samples));
  if (songLength < 1 || songLength > static_cast<int>(ORDER_ENTRIES)) return {};
  if (shape.samples == 15 && !IsPlausibleFifteenSampleHeader(data, songLength)) return {};

  // The patterns stored are those up to the highest entry of the order
  // list, its unused tail included; entries of 128 and more name none.
  int patterns = 0;
  for (std::size_t i = 0; i < ORDER_ENTRIES; ++i) {
    const int pattern = ByteAt(data, OrdersOffset(shape.samples) + i);
    if (pattern < PATTERN_LIMIT) patterns = std::max(patterns, pattern + 1);
  }
  std::uint64_t sampleBytes = 0;
  for (int s = 0; s < shape.samples; ++s) {
    sampleBytes += std::uint64_t{WordAt(data, SampleHeader(s) + LENGTH_FIELD)} * 2;
  }
  const std::uint64_t needed = patternsOffset +
                               static_cast<std::uint64_t>(patterns) * ROWS_PER_PATTERN *
                                   static_cast<std::uint64_t>(shape.channels) * NOTE_BYTES +
                               sampleBytes;
  // libopenmpt plays truncated modules; the player refuses them.
  if (data.size() < needed) return {};
  return shape;
}

void BlankModuleNames(std::span<std::byte> data, const ModuleShape& shape) {
  if (shape.channels == 0 || data.size() < PatternsOffset(shape.samples)) return;
  std::fill_n(data.begin(), TITLE_BYTES, std::byte{0});
  for (int s = 0; s < shape.samples; ++s) {
    std::fill_n(data.begin() + static_cast<std::ptrdiff_t>(SampleHeader(s)), SAMPLE_NAME_BYTES, std::byte{0});
  }
}
