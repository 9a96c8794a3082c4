#pragma once
// The song as read from a song file: sample recipes, patterns of cells and the
// order list, with the line each part came from so that later checks can name
// it in their messages.
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// A bad song file, or a song that does not fit the module format asked for.
// The message starts with "FILE:LINE: ".
class SongError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum class Wave { Sine, Triangle, Saw, Square, Pulse, Noise };
enum class FilterType { None, LowPass, HighPass, BandPass };

// One oscillator of a sample, with its own pitch glide, envelope and filter.
// Times are in seconds, frequencies in Hz, at the sample's base note.
struct Voice {
  Wave wave = Wave::Sine;
  double freq = 261.63;      // start frequency (for noise: hold rate, 0 = every sample)
  double freqTo = 0.0;       // glide target; 0 = no glide
  double glide = 0.0;        // time constant of the glide
  double detune = 0.0;       // cents
  double duty = 0.5;         // pulse width, 0 < duty < 1
  double level = 1.0;
  double delay = 0.0;        // silent lead-in before the attack
  double attack = 0.0;       // linear rise
  double decay = 0.0;        // time constant of the fall towards `sustain`; 0 = none
  double sustain = 1.0;
  std::uint32_t seed = 1;    // noise generator seed
  FilterType filter = FilterType::None;
  double cutoff = 1000.0;
  double cutoffTo = 0.0;     // sweep target; 0 = no sweep
  double sweep = 0.0;        // time constant of the sweep
  double resonance = 0.0;    // 0 to 0.95
};

struct SampleRecipe {
  int line = 0;
  std::string name;
  int baseNote = 12;         // note index (0 = C-1) that plays the sample at its synthesis rate
  double length = 0.1;       // seconds
  int volume = 64;
  int finetune = 0;          // -8 to 7
  double peak = 0.98;        // the loudest point after normalisation, of full scale
  double drive = 0.0;        // soft saturation; 0 = clean
  std::optional<double> loopStart;  // seconds; the loop runs to the end of the sample
  double loopCycle = 0.0;    // Hz; the loop is made a whole number of its cycles; 0 = as given
  double crossfade = 0.02;   // seconds blended across the loop point
  double fade = 0.005;       // fade-out at the end of a one-shot sample
  std::vector<Voice> voices;
};

// One cell of a pattern. note is -1 for none, else 0 (C-1) to 35 (B-3).
struct Cell {
  int note = -1;
  int sample = 0;
  int effect = 0;
  int param = 0;
};

constexpr int PATTERN_ROWS = 64;
constexpr int MAX_CHANNELS = 8;
constexpr int MAX_SAMPLES = 31;
constexpr int NOTE_COUNT = 36;

// Amiga periods at finetune 0, C-1 to B-3: the three octaves a module can hold.
constexpr int NOTE_PERIODS[NOTE_COUNT] = {
    856, 808, 762, 720, 678, 640, 604, 570, 538, 508, 480, 453,
    428, 404, 381, 360, 339, 320, 302, 285, 269, 254, 240, 226,
    214, 202, 190, 180, 170, 160, 151, 143, 135, 127, 120, 113};

// The playing rate of a sample at `note` (C-2 plays at 8363 Hz, the rate PC
// players give period 428).
constexpr double NoteRate(int note) { return 8363.0 * 428.0 / NOTE_PERIODS[note]; }

// The most sample data one sample can hold: 65,535 words.
constexpr int MAX_SAMPLE_BYTES = 131070;

struct Pattern {
  int line = 0;
  std::string name;
  int channelsUsed = 0;      // highest channel given, 1-based
  int channelsLine = 0;      // the line that gives that channel
  // rows[r][c], PATTERN_ROWS rows of MAX_CHANNELS cells.
  std::vector<std::vector<Cell>> rows;
};

struct Song {
  std::string fileName;
  std::string title;
  std::vector<SampleRecipe> samples;  // index 0 is sample 1; absent slots have no voices and line 0
  std::vector<Pattern> patterns;      // in the order of first use in the order list
  std::vector<int> order;             // indexes into patterns
  int orderLine = 0;
};

// Reads a song file's text; `fileName` is used in error messages.
Song ParseSong(std::string_view text, const std::string& fileName);

// "FILE:LINE: message", the form of every error about a song.
std::string SongErrorText(const std::string& fileName, int line, const std::string& message);
