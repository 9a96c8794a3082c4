/*
 * Lays out a parsed song as the bytes of a ProTracker module. WriteModule looks up the format's
 * limits, and CheckFits throws on a song that breaks them before any sound is synthesized. The
 * samples are then made ahead of the first output byte, because their headers, which come early in
 * the file, hold the lengths. After that everything is appended strictly in file order, so moving
 * one step shifts all that follows.
 */
#include "tools/compose-module/module_writer.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "tools/compose-module/synth.h"

namespace {

constexpr FormatInfo FORMATS[] = {
    {ModuleFormat::MK, "mk", "M.K.", 4, 31},
    {ModuleFormat::FLT4, "flt4", "FLT4", 4, 31},
    {ModuleFormat::SixChannels, "6chn", "6CHN", 6, 31},
    {ModuleFormat::EightChannels, "8chn", "8CHN", 8, 31},
    {ModuleFormat::Octa, "octa", "OCTA", 8, 31},
    {ModuleFormat::FifteenSamples, "15sample", "", 4, 15},
};

constexpr int MAX_PATTERNS = 64;
constexpr int MAX_ORDERS = 128;

// Appends exactly `size` bytes: short text is padded with zeros, and long text is cut, which
// leaves no terminating zero.
void PutText(std::vector<std::uint8_t>& out, const std::string& text, std::size_t size) {
  for (std::size_t i = 0; i < size; ++i) {
    out.push_back(i < text.size() ? static_cast<std::uint8_t>(text[i]) : 0);
  }
}

// High byte first, as the format wants: 0x1234 becomes 12 34. Bits above the low 16 are lost.
void PutWord(std::vector<std::uint8_t>& out, std::size_t value) {
  out.push_back(static_cast<std::uint8_t>(value >> 8));
  out.push_back(static_cast<std::uint8_t>(value & 0xFF));
}

// Throws at the first misfit, with the song line that caused it.
void CheckFits(const Song& song, const FormatInfo& info) {
  auto fail = [&](int line, const std::string& message) {
    throw SongError(SongErrorText(song.fileName, line, message));
  };
  for (const Pattern& pattern : song.patterns) {
    if (pattern.channelsUsed > info.channels) {
      fail(pattern.channelsLine, "channel " + std::to_string(pattern.channelsUsed) +
                                     " does not exist in a " + std::to_string(info.channels) +
                                     "-channel module");
    }
  }
  // A line of 0 marks a sample the song does not define. For the 15-sample layout the loop starts
  // at index 15, which the message calls sample 16.
  for (int i = info.samples; i < MAX_SAMPLES; ++i) {
    if (song.samples[i].line != 0) {
      fail(song.samples[i].line, "sample " + std::to_string(i + 1) + " does not exist in a " +
                                     std::to_string(info.samples) + "-sample module");
    }
  }
  if (info.samples == 15) {
    for (const SampleRecipe& recipe : song.samples) {
      if (recipe.finetune != 0) fail(recipe.line, "a 15-sample module has no finetune");
    }
  }
  if (song.patterns.size() > MAX_PATTERNS) {
    fail(song.orderLine, "the order list uses " + std::to_string(song.patterns.size()) +
                             " patterns; a module holds " + std::to_string(MAX_PATTERNS));
  }
  if (song.order.size() > MAX_ORDERS) {
    fail(song.orderLine, "the order list has " + std::to_string(song.order.size()) +
                             " entries; a module holds " + std::to_string(MAX_ORDERS));
  }
}

// An absent sample (no recipe, no data) gets an all-zero header with the
// one-word loop that means "no loop".
void PutSampleHeader(std::vector<std::uint8_t>& out, const SampleRecipe& recipe,
                     const SampleData& data) {
  const bool present = !data.bytes.empty();
  PutText(out, present ? recipe.name : "", 22);
  // Lengths and loop positions are stored in words of two bytes, so 3000 bytes are written as
  // 1500. Sizes and loop starts have to be even for the header to match the data.
  PutWord(out, data.bytes.size() / 2);
  // The mask keeps a signed finetune as a four-bit two's complement value: -1 becomes 15.
  out.push_back(static_cast<std::uint8_t>(present ? recipe.finetune & 0x0F : 0));
  out.push_back(static_cast<std::uint8_t>(present ? recipe.volume : 0));
  // A loop runs from loopStart to the end of the sample: 2000 bytes looped from 1200 give a start
  // of 600 words and a length of 400.
  if (data.looped) {
    PutWord(out, data.loopStart / 2);
    PutWord(out, (data.bytes.size() - data.loopStart) / 2);
  } else {
    PutWord(out, 0);
    PutWord(out, 1);
  }
}

// Packs a cell into four bytes, with the sample number split between the first and third. Sample
// 18, period 428, effect 0xC and parameter 0x40 give 11 AC 2C 40. A negative note means none and
// is written as period 0. The effect must fit four bits, or it would spill into the sample number.
void PutCell(std::vector<std::uint8_t>& out, const Cell& cell) {
  int period = cell.note >= 0 ? NOTE_PERIODS[cell.note] : 0;
  out.push_back(static_cast<std::uint8_t>((cell.sample & 0xF0) | (period >> 8)));
  out.push_back(static_cast<std::uint8_t>(period & 0xFF));
  out.push_back(static_cast<std::uint8_t>(((cell.sample & 0x0F) << 4) | cell.effect));
  out.push_back(static_cast<std::uint8_t>(cell.param));
}

}  // namespace

// The search result is used without a test for the end, so each ModuleFormat value needs its row
// in FORMATS.
const FormatInfo& Info(ModuleFormat format) {
  return *std::find_if(std::begin(FORMATS), std::end(FORMATS),
                       [&](const FormatInfo& info) { return info.format == format; });
}

std::optional<ModuleFormat> FormatFromName(std::string_view name) {
  std::string lower(name);
  // The cast matters because tolower is undefined for negative char values. Only the input is
  // lowered, so the names in FORMATS must be lower case.
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const FormatInfo& info : FORMATS) {
    if (lower == info.name) return info.format;
  }
  return std::nullopt;
}

std::string FormatNames() {
  std::string names;
  for (const FormatInfo& info : FORMATS) {
    names += (names.empty() ? "" : ", ") + std::string(info.name);
  }
  return names;
}

std::vector<std::uint8_t> WriteModule(const Song& song, ModuleFormat format) {
  const FormatInfo& info = Info(format);
  CheckFits(song, info);

  std::vector<SampleData> data;
  for (int i = 0; i < info.samples; ++i) {
    const SampleRecipe& recipe = song.samples[i];
    // An undefined sample still takes a place with empty data, which keeps the indexes in step
    // with the sample numbers.
    data.push_back(recipe.line != 0 ? SynthesizeSample(recipe) : SampleData{});
  }

  // Each sample header takes 30 bytes, so the patterns start at 20 + 31 * 30 + 2 + 128 + 4 = 1084,
  // or at 20 + 15 * 30 + 2 + 128 = 600 in the older layout.
  std::vector<std::uint8_t> out;
  PutText(out, song.title, 20);
  for (int i = 0; i < info.samples; ++i) PutSampleHeader(out, song.samples[i], data[i]);
  out.push_back(static_cast<std::uint8_t>(song.order.size()));
  // 127 is what ProTracker writes; the older layout keeps its tempo there
  // (120 stands for the default).
  out.push_back(info.samples == 15 ? 0x78 : 0x7F);
  // The table has 128 bytes whatever the song length; the count written above tells how many of
  // them are played.
  for (int i = 0; i < MAX_ORDERS; ++i) {
    out.push_back(static_cast<std::uint8_t>(i < int(song.order.size()) ? song.order[i] : 0));
  }
  PutText(out, info.signature, info.samples == 15 ? 0 : 4);
  // Patterns go out in vector order, so the order list must hold indexes into song.patterns. Each
  // row needs at least info.channels cells.
  for (const Pattern& pattern : song.patterns) {
    for (const std::vector<Cell>& row : pattern.rows) {
      for (int c = 0; c < info.channels; ++c) PutCell(out, row[c]);
    }
  }
  // Nothing separates the samples; a player finds each one by adding up the header lengths.
  for (const SampleData& sample : data) {
    for (std::int8_t byte : sample.bytes) out.push_back(static_cast<std::uint8_t>(byte));
  }
  return out;
}
