// compose-module: the modules it writes, read back by hand and by libopenmpt;
// the show's song as a listener gets it; and its messages for bad song files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <libopenmpt/libopenmpt.hpp>
#include <libopenmpt/libopenmpt_ext.hpp>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "tools/compose-module/module_writer.h"
#include "tools/compose-module/song.h"
#include "tools/compose-module/synth.h"

namespace {

// Tests the module composer from its functions up to the finished program. Song text goes through
// ParseSong to WriteModule, and the resulting bytes are checked by reading the layout by hand and
// by letting libopenmpt load, inspect and play them. Modules found in the build folder are
// compared byte for byte with a fresh composition, so they have to be built first and composing
// has to be repeatable. Synthesis is tested separately on small recipes. Malformed songs must end
// in a SongError, or in a failing program, that names the file and the line.
const std::string BUILD_DIR = INTRO_BUILD_DIR;
const std::string SONG_PATH = std::string(INTRO_SOURCE_DIR) + "/assets/bugtheme.song";
const std::string FIXTURE_SONG_PATH =
    std::string(INTRO_SOURCE_DIR) + "/tools/compose-module/fixture.song";
const std::string TOOL_PATH = BUILD_DIR + "/tools/compose-module/compose-module";

// A file that cannot be opened gives an empty string, so it shows up as a failed comparison or
// size check in the caller.
std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::uint8_t> ReadBytes(const std::string& path) {
  std::string text = ReadText(path);
  return std::vector<std::uint8_t>(text.begin(), text.end());
}

// Gives the module bytes for a song text, as M.K. unless told otherwise. Parse and write errors
// leave as exceptions, so a bad text fails the calling test.
std::vector<std::uint8_t> Compose(const std::string& text, ModuleFormat format = ModuleFormat::MK) {
  return WriteModule(ParseSong(text, "test.song"), format);
}

// ---------------------------------------------------------------------------
// A module's layout, read straight from its bytes.

int Word(const std::vector<std::uint8_t>& b, std::size_t at) { return b[at] << 8 | b[at + 1]; }

// Checks everything a player trusts in the header: the sample lengths and
// loops, the order list and pattern count, and that the file holds exactly
// the patterns and sample data the header announces.
void ExpectValidLayout(const std::vector<std::uint8_t>& b, int samples, int channels,
                       const std::string& signature) {
  // Title, 30 bytes per sample, order count and restart byte, 128 orders, signature. With 31
  // samples and a four-letter signature that is 20 + 930 + 2 + 128 + 4 = 1084; with 15 samples and
  // no signature it is 600.
  const std::size_t headerSize = 20 + 30 * samples + 2 + 128 + signature.size();
  // Keeps the header reads below inside the vector. A fatal check returns only from this helper,
  // so the calling test still goes on.
  ASSERT_GE(b.size(), headerSize);
  std::size_t sampleBytes = 0;
  // One slot more than there are samples: pattern cells number samples from 1, and 0 means that
  // none is named.
  std::vector<bool> present(samples + 1, false);
  for (int s = 0; s < samples; ++s) {
    const std::size_t at = 20 + 30 * s;
    // Lengths and loop positions are stored in words of two bytes, hence the doubling when
    // sampleBytes is summed. The loop test can compare them directly, as both sides are in words.
    const int length = Word(b, at + 22), volume = b[at + 25];
    const int loopStart = Word(b, at + 26), loopLength = Word(b, at + 28);
    EXPECT_LE(b[at + 24], 15) << "sample " << s + 1 << " finetune";
    EXPECT_LE(volume, 64) << "sample " << s + 1;
    EXPECT_GE(loopLength, 1) << "sample " << s + 1;
    // A loop length of one word is the format's mark for a sample without a loop, so only longer
    // loops must fit inside the sample.
    if (loopLength > 1) {
      EXPECT_LE(loopStart + loopLength, length) << "sample " << s + 1 << " loop";
    }
    sampleBytes += 2 * std::size_t(length);
    present[s + 1] = length > 0;
  }
  const std::size_t orderAt = 20 + 30 * samples;
  const int orders = b[orderAt];
  EXPECT_GE(orders, 1);
  EXPECT_LE(orders, 128);
  int patterns = 0;
  for (int i = 0; i < 128; ++i) {
    if (i >= orders) {
      EXPECT_EQ(b[orderAt + 2 + i], 0) << "unused order entry " << i;
    }
    // The file stores no pattern count; it is the highest order entry plus one. Orders 0, 2, 1
    // mean three patterns. Unused entries are 0 and cannot raise the result.
    patterns = std::max(patterns, b[orderAt + 2 + i] + 1);
  }
  EXPECT_EQ(std::string(b.begin() + long(orderAt) + 130, b.begin() + long(headerSize)), signature);
  // A pattern has 64 rows and a cell takes 4 bytes, so four channels need 1024 bytes per pattern
  // and eight need 2048.
  const std::size_t patternBytes = std::size_t(patterns) * 64 * channels * 4;
  // Equality rules out both missing and trailing bytes. It is fatal because the cell loop reads up
  // to the end of the patterns.
  ASSERT_EQ(b.size(), headerSize + patternBytes + sampleBytes);
  for (std::size_t at = headerSize; at < headerSize + patternBytes; at += 4) {
    const int period = (b[at] & 0x0F) << 8 | b[at + 1];
    // The sample number is split over two bytes: its high four bits are at the top of the first,
    // its low four at the top of the third. Sample 17 is 0x11, so both hold 1 there. The rest of
    // the first byte belongs to the 12-bit period.
    const int sample = (b[at] & 0xF0) | b[at + 2] >> 4;
    // Period 0 is a cell without a note. Others must match a table entry exactly, as a near value
    // would play out of tune.
    if (period != 0) {
      EXPECT_NE(std::find(std::begin(NOTE_PERIODS), std::end(NOTE_PERIODS), period),
                std::end(NOTE_PERIODS))
          << "period " << period << " at byte " << at;
    }
    // Fatal because the number is used as an index into present on the next lines.
    ASSERT_LE(sample, samples) << "at byte " << at;
    if (sample != 0) {
      EXPECT_TRUE(present[sample]) << "empty sample " << sample << " at byte " << at;
    }
  }
}

// ---------------------------------------------------------------------------
// Listening through libopenmpt.

struct Audio {
  // Both channels always have the same length, since Render appends equal counts to them; the
  // loops below take their bound from left alone.
  std::vector<float> left, right;
  static constexpr int SAMPLE_RATE = 22050;
  double Seconds() const { return left.size() / double(SAMPLE_RATE); }
  double Peak() const {
    double peak = 0.0;
    for (std::size_t i = 0; i < left.size(); ++i) {
      peak = std::max({peak, std::fabs(double(left[i])), std::fabs(double(right[i]))});
    }
    return peak;
  }
  // Covers the half-open range from..to over both channels together, hence the divisor of twice
  // the frame count. The range must not be empty: it would divide zero by zero, and a greater-than
  // check against the resulting NaN fails.
  double Rms(std::size_t from, std::size_t to) const {
    double sum = 0.0;
    for (std::size_t i = from; i < to; ++i) {
      sum += double(left[i]) * left[i] + double(right[i]) * right[i];
    }
    return std::sqrt(sum / (2.0 * double(to - from)));
  }
  double Rms() const { return Rms(0, left.size()); }
};

// Reads blocks until the time is reached or the module ends. The time is tested only between
// blocks, so the result can run over by up to 4096 frames, about 0.19 s.
Audio Render(openmpt::module& module, double maxSeconds) {
  Audio audio;
  std::vector<float> l(4096), r(4096);
  while (audio.Seconds() < maxSeconds) {
    std::size_t count = module.read(Audio::SAMPLE_RATE, l.size(), l.data(), r.data());
    if (count == 0) break;
    // The last block can be short; only the frames actually delivered are copied.
    audio.left.insert(audio.left.end(), l.begin(), l.begin() + long(count));
    audio.right.insert(audio.right.end(), r.begin(), r.begin() + long(count));
  }
  return audio;
}

// Uses module_ext instead of the plain module because the channel test needs its interactive
// extension for muting. libopenmpt throws if it cannot read the bytes.
std::unique_ptr<openmpt::module_ext> Load(const std::vector<std::uint8_t>& bytes) {
  return std::make_unique<openmpt::module_ext>(bytes);
}

// ---------------------------------------------------------------------------
// The modules the build writes.

struct FixtureCase {
  const char* file;
  ModuleFormat format;
  int channels;
  int samples;
  // Empty for the 15-sample format, which carries no signature; the layout check then expects the
  // patterns right after the order list.
  const char* signature;
  const char* type;  // libopenmpt's name for the format it recognised
};

const FixtureCase FIXTURES[] = {
    {"mk.mod", ModuleFormat::MK, 4, 31, "M.K.", "mod"},
    {"flt4.mod", ModuleFormat::FLT4, 4, 31, "FLT4", "mod"},
    {"6chn.mod", ModuleFormat::SixChannels, 6, 31, "6CHN", "mod"},
    {"8chn.mod", ModuleFormat::EightChannels, 8, 31, "8CHN", "mod"},
    {"octa.mod", ModuleFormat::Octa, 8, 31, "OCTA", "mod"},
    {"15sample.mod", ModuleFormat::FifteenSamples, 4, 15, "", "stk"},
};

class FixtureModuleTest : public testing::TestWithParam<FixtureCase> {};

TEST_P(FixtureModuleTest, HasAValidLayoutAndPlaysWithItsChannels) {
  const FixtureCase& c = GetParam();
  const std::vector<std::uint8_t> bytes = ReadBytes(BUILD_DIR + "/fixtures/modules/" + c.file);
  ExpectValidLayout(bytes, c.samples, c.channels, c.signature);
  // Ties the built file to the present composer: a fixture left over from an older song or writer
  // fails here.
  EXPECT_EQ(bytes, WriteModule(ParseSong(ReadText(FIXTURE_SONG_PATH), FIXTURE_SONG_PATH), c.format));

  auto module = Load(bytes);
  EXPECT_EQ(module->get_metadata("type"), c.type);
  EXPECT_EQ(module->get_num_channels(), c.channels);
  Audio audio = Render(*module, 2.0);
  // The level only separates sound from silence or near silence; it says nothing about the notes
  // played.
  EXPECT_GT(audio.Rms(), 0.05);
}

INSTANTIATE_TEST_SUITE_P(Formats, FixtureModuleTest, testing::ValuesIn(FIXTURES),
                         [](const testing::TestParamInfo<FixtureCase>& info) {
                           std::string name = info.param.file;
                           // Test names may not contain a dot, so "mk.mod" becomes "mk". The part
                           // before the dot has to differ between the rows.
                           return name.substr(0, name.find('.'));
                         });

TEST(BugthemeModule, HasAValidFourChannelLayoutAndIsWhatTheSongComposes) {
  const std::vector<std::uint8_t> bytes = ReadBytes(BUILD_DIR + "/BUGTHEME.MOD");
  ExpectValidLayout(bytes, 31, 4, "M.K.");
  const std::string text = ReadText(SONG_PATH);
  const std::vector<std::uint8_t> first = Compose(text);
  // Composing twice would expose anything that changes between runs, such as an unseeded random
  // source, before the comparison with the built file.
  EXPECT_EQ(first, Compose(text)) << "the same song gave other bytes";
  EXPECT_EQ(first, bytes) << "BUGTHEME.MOD is not what assets/bugtheme.song composes";
}

// The show lasts about 53 seconds and the song loops under it: a pass of
// 60 to 90 seconds, never clipping, and with no gap anywhere, the jump from
// its end back to its start included.
TEST(BugthemeModule, PlaysAMinuteOrMoreLoudWithoutClippingOrGaps) {
  auto module = Load(ReadBytes(BUILD_DIR + "/BUGTHEME.MOD"));
  const double pass = module->get_duration_seconds();
  EXPECT_GE(pass, 60.0);
  EXPECT_LE(pass, 90.0);
  // A repeat count of 1 means one repeat after the first pass, so the jump back to the start is
  // rendered too.
  module->set_repeat_count(1);
  // The extra second lets the module end by itself. The next check needs nearly two passes, so a
  // song that stopped after the first is caught.
  Audio audio = Render(*module, 2 * pass + 1.0);
  ASSERT_GE(audio.Seconds(), 2 * pass - 0.5);
  EXPECT_LT(audio.Peak(), 0.9);
  EXPECT_GT(audio.Rms(), 0.1);
  // A quarter of a second is 5512 frames. A pause can only be found if it quiets a whole window,
  // and a tail shorter than one window is not examined.
  const std::size_t window = Audio::SAMPLE_RATE / 4;
  for (std::size_t at = 0; at + window <= audio.left.size(); at += window) {
    EXPECT_GT(audio.Rms(at, at + window), 0.02) << "quiet at " << at / double(Audio::SAMPLE_RATE) << " s";
  }
}

TEST(BugthemeModule, EveryChannelPlays) {
  const std::vector<std::uint8_t> bytes = ReadBytes(BUILD_DIR + "/BUGTHEME.MOD");
  for (int solo = 0; solo < 4; ++solo) {
    // Each solo loads the module again, since rendering moves the play position and the mute
    // settings stay with the object.
    auto module = Load(bytes);
    // The interface comes back as an untyped pointer and belongs to the module, so it is used only
    // while that module lives.
    auto* interactive = static_cast<openmpt::ext::interactive*>(
        module->get_interface(openmpt::ext::interactive_id));
    for (int c = 0; c < 4; ++c) interactive->set_channel_mute_status(c, c != solo);
    // 90 seconds is the longest pass the test above allows, so a channel that enters late is still
    // heard.
    EXPECT_GT(Render(*module, 90.0).Rms(), 0.02) << "channel " << solo + 1;
  }
}

// ---------------------------------------------------------------------------
// What a song file says, as a player reads it back.

const char TWO_SAMPLES[] = R"(title "cells"
sample 1 "one"
  length 0.01
  voice sine
end
sample 17 "seventeen"
  length 0.01
  voice square freq=A4
end
)";

TEST(ComposeModule, CellsReachThePlayerAsWritten) {
  const std::string text = std::string(TWO_SAMPLES) + R"(
track up      # a comment after a name
  C-1 01 C20
  C#2 17 # C#2 is a note, this is a comment
  A-3 .. 037
  rest 13
end
pattern p
  1: up+2*2 up*2
  4: up*4
end
order p p
)";
  // Six channels are more than the pattern names, which lets the checks below look at empty ones.
  // The track is 3 cells and 13 rests, 16 rows, so both named channels fill 64 rows.
  auto module = Load(Compose(text, ModuleFormat::SixChannels));
  ASSERT_EQ(module->get_num_channels(), 6);
  ASSERT_EQ(module->get_num_orders(), 2);
  ASSERT_EQ(module->get_num_patterns(), 1);
  using M = openmpt::module;
  // Rows and channels count from 0 here but channels count from 1 in the song text, so its channel
  // 4 is index 3.
  auto cell = [&](int row, int channel, int command) {
    return int(module->get_pattern_row_channel_command(0, row, channel, command));
  };
  // libopenmpt numbers notes from C-0 = 1, so C-1 is its 49.
  EXPECT_EQ(cell(0, 0, M::command_note), 49 + 2);
  EXPECT_EQ(cell(1, 0, M::command_note), 49 + 15);
  EXPECT_EQ(cell(16, 0, M::command_note), 49 + 2);
  // Row 32 starts the untransposed half, so the same C-1 is a plain 49 again.
  EXPECT_EQ(cell(32, 0, M::command_note), 49);
  EXPECT_EQ(cell(2, 0, M::command_note), 49 + 35);
  // Row 50 is row 2 of the fourth repeat: A-3 is 33 semitones above C-1. Its raised copy at row 2
  // gives 35.
  EXPECT_EQ(cell(50, 0, M::command_note), 49 + 33);
  EXPECT_EQ(cell(1, 0, M::command_instrument), 17);
  EXPECT_EQ(cell(0, 0, M::command_instrument), 1);
  // Two dots in the sample column leave the instrument at 0, although the cell has a note.
  EXPECT_EQ(cell(2, 0, M::command_instrument), 0);
  // The effect is compared as text, from character 10 of the formatted cell onward, to see the
  // letter and digits as a song author writes them.
  EXPECT_EQ(module->format_pattern_row_channel(0, 0, 0, 0, true).substr(10), "C20");
  EXPECT_EQ(module->format_pattern_row_channel(0, 2, 0, 0, true).substr(10), "037");
  EXPECT_EQ(cell(0, 1, M::command_note), 0) << "a channel the pattern does not name is empty";
  EXPECT_EQ(cell(16, 2, M::command_note), 0);
  EXPECT_EQ(cell(48, 3, M::command_instrument), 1);
  EXPECT_EQ(cell(0, 5, M::command_note), 0);
  // Names count from 0, so sample 17 is at index 16. It keeps its slot even though samples 2 to 16
  // are not defined.
  EXPECT_EQ(module->get_sample_names()[16], "seventeen");
}

// ---------------------------------------------------------------------------
// Synthesis.

SampleRecipe ToneRecipe() {
  SampleRecipe recipe;
  recipe.length = 0.5;
  recipe.voices.push_back(Voice{});
  recipe.voices[0].freq = 305.0;  // 91.5 cycles from 0.2 s to the end: a loop there would jump
  return recipe;
}

// The largest jump between neighbouring bytes after from, used as a measure of how steep the wave
// itself gets. The differences are taken as int, so they do not wrap at the limits of a signed
// byte.
int LargestStep(const SampleData& data, std::size_t from) {
  int step = 0;
  for (std::size_t i = from + 1; i < data.bytes.size(); ++i) {
    step = std::max(step, std::abs(data.bytes[i] - data.bytes[i - 1]));
  }
  return step;
}

TEST(SynthesizeSample, LoopedToneWrapsWithoutAStep) {
  // Tries both ways to close a loop: cycle 0 relies on a crossfade of 0.02 s, and 305 on a loop of
  // whole cycles without any fade.
  for (double cycle : {0.0, 305.0}) {
    SampleRecipe recipe = ToneRecipe();
    recipe.loopStart = 0.2;
    recipe.loopCycle = cycle;
    recipe.crossfade = cycle > 0.0 ? 0.0 : 0.02;
    const SampleData data = SynthesizeSample(recipe);
    ASSERT_TRUE(data.looped);
    // Length and loop start have to be even because a module stores them in words of two bytes.
    ASSERT_EQ(data.bytes.size() % 2, 0u);
    ASSERT_EQ(data.loopStart % 2, 0u);
    // The player goes from the last byte straight to loopStart. That jump may be no larger than
    // the steps already inside the loop, otherwise it would click.
    const int wrap = std::abs(data.bytes[data.loopStart] - data.bytes.back());
    EXPECT_LE(wrap, LargestStep(data, data.loopStart)) << "cycle " << cycle;
    if (cycle > 0.0) {
      const double period = NoteRate(recipe.baseNote) / cycle;
      const double cycles = (data.bytes.size() - data.loopStart) / period;
      // The period is in sample frames, so 1.0 / period is one frame expressed in cycles: the loop
      // may miss a whole number of cycles by one frame at most.
      EXPECT_NEAR(cycles, std::round(cycles), 1.0 / period) << "the loop holds whole cycles";
    }
  }
}

TEST(SynthesizeSample, OneShotIsSilentAtBothEndsAndNormalisedToItsPeak) {
  SampleRecipe recipe = ToneRecipe();
  recipe.peak = 0.6;
  // Far above full scale on purpose: the result must be scaled down to the recipe's peak instead
  // of being clipped.
  recipe.voices[0].level = 7.0;
  recipe.voices[0].decay = 0.1;
  const SampleData data = SynthesizeSample(recipe);
  EXPECT_FALSE(data.looped);
  // The length is rounded up to whole words and then doubled to bytes, so it is even for any rate.
  ASSERT_EQ(data.bytes.size(), 2 * std::size_t(std::ceil(0.5 * NoteRate(12) / 2)));
  // Players go on repeating the first word of a sample without a loop, so both its bytes must be 0
  // or the note would leave a tone or an offset behind.
  EXPECT_EQ(data.bytes[0], 0);
  EXPECT_EQ(data.bytes[1], 0);
  EXPECT_EQ(data.bytes.back(), 0);
  int peak = 0;
  for (std::int8_t b : data.bytes) peak = std::max(peak, std::abs(int(b)));
  // 0.6 of the largest signed byte, 127, is 76.2, which gives 76.
  EXPECT_EQ(peak, 76);
}

TEST(SynthesizeSample, NoiseFollowsItsSeed) {
  SampleRecipe recipe = ToneRecipe();
  recipe.voices[0].wave = Wave::Noise;
  recipe.voices[0].freq = 0.0;
  const SampleData first = SynthesizeSample(recipe);
  // Equal seeds must give equal bytes; the comparisons between built and freshly composed modules
  // depend on it.
  EXPECT_EQ(first.bytes, SynthesizeSample(recipe).bytes);
  recipe.voices[0].seed = 2;
  EXPECT_NE(first.bytes, SynthesizeSample(recipe).bytes);
}

// ---------------------------------------------------------------------------
// Bad song files.

struct BadSong {
  // Also becomes the test's name suffix, so it must be unique and hold only letters, digits and
  // underscores.
  const char* name;
  std::string text;
  int line;
  // A part of the expected message, not the whole, so the wording around it may change freely.
  const char* says;
  ModuleFormat format = ModuleFormat::MK;
};

// GoogleTest finds this overload because it stands in the same namespace as BadSong. Without it a
// failing case would be shown as raw bytes.
void PrintTo(const BadSong& c, std::ostream* os) { *os << c.name; }

std::string WithSample(const std::string& rest) {
  return "sample 1 \"s\"\n  voice sine\nend\n" + rest;  // lines 1 to 3
}

// A song that is fine up to its pattern block, which begins on line 8.
std::string WithPattern(const std::string& channels, const std::string& order = "order p\n") {
  return WithSample("track t\n  C-2 01\n  rest 15\nend\npattern p\n" + channels + "end\n" + order);
}

// Line numbers follow from the helpers. ShortChannel plays 2 times 16 rows, 32 of 64, and is
// reported on its channel line, 9. TransposedOut has its full 64 rows, but C-2 raised by 24
// semitones would be C-4, above B-3. A forgotten end is reported where the next block starts, or
// on the block's own first line when the file runs out. A cell naming an undefined sample is
// reported on the track's line, 5, not on the pattern that uses it.
const BadSong BAD_SONGS[] = {
    {"UnknownBlock", "title \"x\"\nsong y\n", 2, "expected title, sample, track, pattern or order"},
    {"LongTitle", "title \"twenty-one characters\"\n", 1, "longer than 20"},
    {"UnknownWave", "sample 1 \"s\"\n  voice sqare\nend\n", 2, "unknown wave 'sqare'"},
    {"UnknownSetting", "sample 1 \"s\"\n  voice sine\n  lenght 2\nend\n", 3,
     "unknown sample setting"},
    {"BadNumber", "sample 1 \"s\"\n  voice sine level=loud\nend\n", 2, "'loud' is not a number"},
    {"NoVoice", "\nsample 1 \"s\"\n  length 1\nend\n", 2, "has no voice"},
    {"LoopPastEnd", "sample 1 \"s\"\n  length 0.1\n  loop 0.2\n  voice sine\nend\n", 3,
     "the loop starts at or after the end"},
    {"SampleTwice", WithSample("sample 1 \"again\"\n  voice sine\nend\n"), 4,
     "already defined on line 1"},
    {"SampleNumber", "sample 32 \"s\"\n", 1, "out of range"},
    {"BadNote", WithSample("track t\n  H-2 01\nend\n"), 5, "'H-2' is not a note"},
    {"NoteTooHigh", WithSample("track t\n  C-4 01\nend\n"), 5, "is not a note from C-1 to B-3"},
    {"BadEffect", WithSample("track t\n  C-2 01 XYZ\nend\n"), 5, "three hex digits"},
    {"SignedEffect", WithSample("track t\n  C-2 01 -12\nend\n"), 5, "three hex digits"},
    {"StopEffect", WithSample("track t\n  --- .. F00\nend\n"), 5, "F00 would stop the song"},
    {"MissingEnd", WithSample("track t\n  C-2 01\npattern p\n"), 6,
     "inside track 't' begun on line 4"},
    {"EndOfFile", WithSample("\n\ntrack t\n  C-2 01\n"), 6, "track 't' has no 'end'"},
    {"ShortChannel", WithPattern("  1: t*2\n"), 9, "channel 1 has 32 rows; a pattern has 64"},
    {"LongChannel", WithPattern("  1: t*5\n"), 9, "more than 64 rows"},
    {"UnknownTrack", WithPattern("  1: t*3 u\n"), 9, "no track named 'u'"},
    {"TransposedOut", WithPattern("  1: t t+24*3\n"), 9,
     "moves the note on line 5 outside C-1 to B-3"},
    {"ChannelTwice", WithPattern("  2: t*4\n  2: t*4\n"), 10, "already given on line 9"},
    {"ChannelNine", WithPattern("  9: t*4\n"), 9, "channel 1 to 8"},
    {"UndefinedSample", "sample 1 \"s\"\n  voice sine\nend\ntrack t\n  C-2 02\n  rest 63\nend\n"
                        "pattern p\n  1: t\nend\norder p\n", 5, "sample 2 is not defined"},
    {"UnknownPattern", WithPattern("  1: t*4\n", "order p q\n"), 11, "no pattern named 'q'"},
    {"NoOrder", WithSample(""), 3, "no order list"},
    {"FifthChannel", WithPattern("  1: t*4\n  5: t*4\n"), 10,
     "channel 5 does not exist in a 4-channel"},
    {"SixteenthSample", "sample 16 \"s\"\n  voice sine\nend\ntrack t\n  C-2 16\n  rest 63\nend\n"
                        "pattern p\n  1: t\nend\norder p\n",
     1, "sample 16 does not exist in a 15-sample",
     ModuleFormat::FifteenSamples},
};

class BadSongTest : public testing::TestWithParam<BadSong> {};

TEST_P(BadSongTest, NamesTheLine) {
  const BadSong& c = GetParam();
  try {
    // Both steps are inside the try because some errors appear only on writing for a format: a
    // fifth channel is valid song text but has no place in M.K. An exception of another type is
    // not caught here and fails the test.
    WriteModule(ParseSong(c.text, "bad.song"), c.format);
    FAIL() << "no error";
  } catch (const SongError& error) {
    const std::string message = error.what();
    // The message must begin with the name given to ParseSong and the line, as in "bad.song:9: ".
    EXPECT_EQ(message.rfind("bad.song:" + std::to_string(c.line) + ": ", 0), 0u) << message;
    EXPECT_NE(message.find(c.says), std::string::npos) << message;
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, BadSongTest, testing::ValuesIn(BAD_SONGS),
                         [](const testing::TestParamInfo<BadSong>& info) {
                           return std::string(info.param.name);
                         });

// ---------------------------------------------------------------------------
// The program.

// Files of this process in the temporary folder: the plain and the
// sanitizer build may run their suites at the same time.
std::string TempFile(const std::string& name) {
  return testing::TempDir() + std::to_string(::getpid()) + "_" + name;
}

// Returns the raw status of std::system, which the callers compare only with 0. The text reaches
// the shell unquoted, so the shell splits it at spaces. Each call overwrites the errors file, so
// it holds the messages of the latest run alone.
int RunTool(const std::string& arguments, const std::string& errors) {
  return std::system((TOOL_PATH + " " + arguments + " 2>" + errors).c_str());
}

TEST(ComposeModuleProgram, FailsWithTheLineAndWritesNothing) {
  const std::string song = TempFile("bad.song"), out = TempFile("bad.mod");
  const std::string errors = TempFile("bad.txt");
  // The sample line is the third and lacks its name. The temporary stream closes at the end of the
  // statement, before the tool reads the file.
  std::ofstream(song) << "title \"x\"\n\nsample 1\n";
  // With any earlier output gone, a file found after the run could only come from this run.
  std::filesystem::remove(out);
  EXPECT_NE(RunTool(song + " " + out, errors), 0);
  EXPECT_NE(ReadText(errors).find(song + ":3: expected: sample NUMBER"), std::string::npos)
      << ReadText(errors);
  EXPECT_FALSE(std::filesystem::exists(out));

  // The song itself is valid here, so the format name is the only cause of failure.
  EXPECT_NE(RunTool("--format 7chn " + FIXTURE_SONG_PATH + " " + out, errors), 0);
  EXPECT_NE(ReadText(errors).find("unknown format '7chn'"), std::string::npos) << ReadText(errors);
  EXPECT_NE(RunTool(TempFile("no_such.song") + " " + out, errors), 0);
  EXPECT_NE(ReadText(errors).find("cannot read"), std::string::npos) << ReadText(errors);
}

TEST(ComposeModuleProgram, WritesTheFormatAskedFor) {
  const std::string out = TempFile("octa.mod");
  // Messages go to a file beside the module and are shown if the tool fails. The check is fatal,
  // as there would be no module to read.
  ASSERT_EQ(RunTool("--format OCTA " + FIXTURE_SONG_PATH + " " + out, out + ".txt"), 0)
      << ReadText(out + ".txt");
  const std::vector<std::uint8_t> bytes = ReadBytes(out);
  ExpectValidLayout(bytes, 31, 8, "OCTA");
  // The program must give the same bytes as the library calls, so its option handling and file
  // writing add and change nothing.
  EXPECT_EQ(bytes, WriteModule(ParseSong(ReadText(FIXTURE_SONG_PATH), FIXTURE_SONG_PATH), ModuleFormat::Octa));
}

}  // namespace
