// Reads the song file format. A song file is a list of blocks:
//
//   title "name"                      at most 20 characters
//   sample N "name" ... end           a synthesis recipe for sample N (1 to 31)
//   track NAME ... end                rows of one channel, one cell a line
//   pattern NAME ... end              "C: track track ..." for each channel C
//   order NAME NAME ...               the patterns in playing order
//
// A '#' at the start of a word begins a comment (so C#2 is a note). Tracks
// and patterns may be used before they are defined; every name is resolved
// once the whole file is read.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>

#include "tools/compose-module/song.h"

// Turns the text of a song file into a checked Song, stopping at the first fault with a SongError
// that names the line. The Parser constructor cuts the text into lines of words, and Run then
// walks them with one shared cursor, pos_, handing each opening line to a Read method; Block moves
// the same cursor on past the matching "end". Samples go straight into song_, while tracks,
// pattern specs and order names are kept aside because they may refer to things defined further
// down. After the last line, Run goes through the order names and ResolvePattern lays tracks out
// into rows of cells. A pattern that the order list does not name is never resolved, so an unknown
// track or a wrong row count in it raises no error.
std::string SongErrorText(const std::string& fileName, int line, const std::string& message) {
  return fileName + ":" + std::to_string(line) + ": " + message;
}

namespace {

// A line with at least one word: Split drops blank and comment-only lines, so readers may use
// tokens[0] without a check. Quoted text is one token, stored without its quotes.
struct Line {
  int number = 0;
  std::vector<std::string> tokens;
};

// cells and cellLines run in parallel, one entry a row. They must grow together, since
// ResolvePattern uses the row index of a cell to find the line to name in an error.
struct Track {
  int line = 0;
  std::vector<Cell> cells;
  std::vector<int> cellLines;
};

// One word of a channel line, with the track still held by name because it may be defined later.
// The transpose is in semitones and is applied to each repeat alike.
struct TrackUse {
  std::string name;
  int transpose = 0;
  int repeat = 1;
};

// The tracks that fill one channel, top to bottom in the order written; channel is 1-based.
struct ChannelSpec {
  int line = 0;
  int channel = 0;
  std::vector<TrackUse> uses;
};

struct PatternSpec {
  int line = 0;
  std::string name;
  std::vector<ChannelSpec> channels;
};

// A setting that is a plain number, held in a field of T.
template <typename T>
struct NumberSetting {
  // The word in the file that selects this setting, compared exactly, so case matters.
  const char* key;
  // A pointer to member, which lets one table row say where the value goes; the field must be a
  // double, so whole-number settings such as volume are read separately.
  double T::*field;
  // Both bounds are inclusive.
  double low;
  double high;
};

// A length within these bounds can still be too long for a module; ReadSample checks that once the
// base note is known.
const NumberSetting<SampleRecipe> SAMPLE_NUMBERS[] = {
    {"length", &SampleRecipe::length, 0.001, 60.0},
    {"peak", &SampleRecipe::peak, 0.01, 1.0},
    {"drive", &SampleRecipe::drive, 0.0, 20.0},
    {"crossfade", &SampleRecipe::crossfade, 0.0, 10.0},
    {"fade", &SampleRecipe::fade, 0.0, 60.0},
};

// "freq" and "to" are missing here because they also accept pitch names and go through Frequency.
// The lower bound of 1 on "cto" keeps 0 free to mean that no sweep was given, which ReadVoice
// relies on.
const NumberSetting<Voice> VOICE_NUMBERS[] = {
    {"glide", &Voice::glide, 0.0, 60.0},         {"detune", &Voice::detune, -1200.0, 1200.0},
    {"duty", &Voice::duty, 0.01, 0.99},          {"level", &Voice::level, -10.0, 10.0},
    {"delay", &Voice::delay, 0.0, 60.0},         {"attack", &Voice::attack, 0.0, 60.0},
    {"decay", &Voice::decay, 0.0, 60.0},         {"sustain", &Voice::sustain, 0.0, 1.0},
    {"cutoff", &Voice::cutoff, 1.0, 100000.0},   {"cto", &Voice::cutoffTo, 1.0, 100000.0},
    {"sweep", &Voice::sweep, 0.0, 60.0},         {"res", &Voice::resonance, 0.0, 0.95},
};

// Leaves out '+', '-' and '*', so that ReadPattern can find where a track name ends and its shift
// or repeat begins.
bool IsNameChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

bool IsHexDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

bool IsName(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), IsNameChar);
}

// Serves for one song: Run moves the result out of song_, and pos_ is not rewound.
class Parser {
 public:
  // Splitting copies each word into a string of its own, so `text` need not outlive the
  // constructor. An unterminated quote throws from here, before Run is called.
  Parser(std::string_view text, const std::string& fileName) : fileName_(fileName) {
    Split(text);
  }

  Song Run();

 private:
  // Marked noreturn so that methods with a result, such as Block and TrackerNote, can end in a
  // call to it without a return statement.
  [[noreturn]] void Fail(int line, const std::string& message) const {
    throw SongError(SongErrorText(fileName_, line, message));
  }

  void Split(std::string_view text);
  // The lines of the block that begins at lines_[pos_ - 1], up to its "end".
  std::vector<Line> Block(const Line& opening, const std::string& what);

  void ReadTitle(const Line& line);
  void ReadSample(const Line& opening);
  void ReadVoice(const Line& line, SampleRecipe& recipe);
  void ReadTrack(const Line& opening);
  void ReadPattern(const Line& opening);
  void ReadOrder(const Line& line);
  Pattern ResolvePattern(const PatternSpec& spec) const;

  double Number(const Line& line, const std::string& token, double low, double high) const;
  // Sets the field of `target` that `key` names, if it is in `settings`.
  template <typename T, std::size_t N>
  bool SetNumber(const Line& line, const std::string& key, const std::string& value, T& target,
                 const NumberSetting<T> (&settings)[N]) const {
    // Returns false for an unknown key, leaving the caller to try its other settings, but throws
    // when the key is known and the value is bad.
    for (const NumberSetting<T>& setting : settings) {
      if (key == setting.key) {
        target.*setting.field = Number(line, value, setting.low, setting.high);
        return true;
      }
    }
    return false;
  }
  int Integer(const Line& line, const std::string& token, int low, int high) const;
  double Frequency(const Line& line, const std::string& token) const;
  int TrackerNote(const Line& line, const std::string& token) const;
  std::string Text(const Line& line, std::size_t index, std::size_t maxLength) const;
  void Expect(const Line& line, std::size_t count, const std::string& form) const;

  std::string fileName_;
  // Not changed after the constructor, so the references that Run and Block take into it stay
  // valid while the blocks are read.
  std::vector<Line> lines_;
  // Index of the next line to read. It is moved on before a line is handled, so a reader that
  // calls Block starts at the line after its opening.
  std::size_t pos_ = 0;
  Song song_;
  std::map<std::string, Track> tracks_;
  std::vector<PatternSpec> patternSpecs_;
  // The line number and pattern name of each entry, repeats included, in playing order.
  std::vector<std::pair<int, std::string>> orderNames_;
};

void Parser::Split(std::string_view text) {
  int number = 0;
  std::size_t start = 0;
  // "<=" lets a last line without a newline through, and empty text as one blank line. After the
  // last line, start becomes size + 1 and ends the loop.
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view raw = text.substr(start, end - start);
    ++number;
    Line line{number, {}};
    std::size_t i = 0;
    while (i < raw.size()) {
      char c = raw[i];
      // Reached only where a word would start, since the branch for plain words below runs on to
      // the next blank. So "C#2" stays whole, while " #2" begins a comment.
      if (c == '#') break;
      if (c == ' ' || c == '\t' || c == '\r') {
        ++i;
      } else if (c == '"') {
        // The search stays within this line, so quoted text cannot span lines, and there is no
        // escape for a quote inside it. Blanks and '#' between the quotes are kept as text.
        std::size_t close = raw.find('"', i + 1);
        if (close == std::string_view::npos) Fail(number, "unterminated quoted text");
        line.tokens.emplace_back(raw.substr(i + 1, close - i - 1));
        i = close + 1;
      } else {
        std::size_t j = i;
        while (j < raw.size() && raw[j] != ' ' && raw[j] != '\t' && raw[j] != '\r') ++j;
        line.tokens.emplace_back(raw.substr(i, j - i));
        i = j;
      }
    }
    // The line number is stored with the tokens because dropped blank lines make the index in
    // lines_ differ from the line in the file.
    if (!line.tokens.empty()) lines_.push_back(std::move(line));
    start = end + 1;
  }
}

// Returns copies of the body lines without the "end", and leaves pos_ just after it. An empty body
// is returned as it is; callers that need content check for it themselves.
std::vector<Line> Parser::Block(const Line& opening, const std::string& what) {
  static const char* const TOP_LEVEL_WORDS[] = {"title", "sample", "track", "pattern", "order"};
  std::vector<Line> body;
  while (pos_ < lines_.size()) {
    const Line& line = lines_[pos_++];
    if (line.tokens[0] == "end") {
      Expect(line, 1, "end");
      return body;
    }
    // Blocks do not nest, so a top-level word here means that an "end" was left out. Stopping at
    // once names both lines, instead of reading the next block as settings or notes of this one.
    if (std::find(std::begin(TOP_LEVEL_WORDS), std::end(TOP_LEVEL_WORDS), line.tokens[0]) !=
        std::end(TOP_LEVEL_WORDS)) {
      Fail(line.number, "'" + line.tokens[0] + "' inside " + what + " begun on line " +
                            std::to_string(opening.number) + ", which has no 'end'");
    }
    body.push_back(line);
  }
  Fail(opening.number, what + " has no 'end'");
}

// `count` includes the keyword itself, so a setting with one value expects 2.
void Parser::Expect(const Line& line, std::size_t count, const std::string& form) const {
  if (line.tokens.size() != count) Fail(line.number, "expected: " + form);
}

double Parser::Number(const Line& line, const std::string& token, double low,
                      double high) const {
  double value = 0.0;
  auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), value);
  // The whole token must be used up, so "0.5s" fails. from_chars also accepts "inf" and "nan"; the
  // isfinite test turns them away, and NaN would otherwise pass the range test below, as both its
  // comparisons are false.
  if (error != std::errc() || end != token.data() + token.size() || !std::isfinite(value)) {
    Fail(line.number, "'" + token + "' is not a number");
  }
  if (value < low || value > high) {
    Fail(line.number, token + " is out of range (" + std::to_string(low) + " to " +
                          std::to_string(high) + ")");
  }
  return value;
}

// from_chars takes a leading '-' but no '+', so a caller that allows '+' has to strip it first. A
// value too large for int is reported as not a whole number.
int Parser::Integer(const Line& line, const std::string& token, int low, int high) const {
  int value = 0;
  auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), value);
  if (error != std::errc() || end != token.data() + token.size()) {
    Fail(line.number, "'" + token + "' is not a whole number");
  }
  if (value < low || value > high) {
    Fail(line.number, token + " is out of range (" + std::to_string(low) + " to " +
                          std::to_string(high) + ")");
  }
  return value;
}

// A frequency in Hz, or a pitch name such as A4 (440 Hz), C#5 or Bb3.
double Parser::Frequency(const Line& line, const std::string& token) const {
  // Counted from C within an octave that begins at C, which is why A and B, first in the alphabet,
  // have the highest values.
  static const int SEMITONES[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  // No number starts with a capital A to G, so the first character settles which form the token
  // has.
  if (!token.empty() && token[0] >= 'A' && token[0] <= 'G') {
    int semitone = SEMITONES[token[0] - 'A'];
    std::size_t i = 1;
    if (i < token.size() && token[i] == '#') {
      ++semitone;
      ++i;
    } else if (i < token.size() && token[i] == 'b') {
      // C is 0, so Cb gives -1 and lands on the B of the octave below: Cb4 becomes 59, the same as
      // B3.
      --semitone;
      ++i;
    }
    // Exactly one digit must remain. The length test comes first and keeps token[i] from being
    // read when the token ends early, as in "A#".
    if (i + 1 != token.size() || token[i] < '0' || token[i] > '9') {
      Fail(line.number, "'" + token + "' is not a pitch (such as A4, C#5 or Bb3)");
    }
    // MIDI numbering, with C4 at 60 and A4 at 69. For Bb3 the semitone is 11 - 1 = 10, so midi is
    // (3 + 1) * 12 + 10 = 58, and the result is 440 * 2^(-11/12), about 233.1 Hz.
    int midi = (token[i] - '0' + 1) * 12 + semitone;
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
  }
  return Number(line, token, 1.0, 100000.0);
}

// A note in tracker form, C-1 to B-3 (sharps as C#2); -1 for "---".
int Parser::TrackerNote(const Line& line, const std::string& token) const {
  static const char* const NOTE_NAMES[] = {"C-", "C#", "D-", "D#", "E-", "F-",
                                       "F#", "G-", "G#", "A-", "A#", "B-"};
  if (token == "---") return -1;
  // The name takes two characters and the octave one, so C#2 gives (2 - 1) * 12 + 1 = 13. Flats
  // are not in the table, nor are lower-case letters.
  if (token.size() == 3 && token[2] >= '1' && token[2] <= '3') {
    for (int i = 0; i < 12; ++i) {
      if (token.compare(0, 2, NOTE_NAMES[i]) == 0) return (token[2] - '1') * 12 + i;
    }
  }
  Fail(line.number, "'" + token + "' is not a note from C-1 to B-3 (or ---)");
}

// The caller must already have checked that the token at `index` exists.
std::string Parser::Text(const Line& line, std::size_t index, std::size_t maxLength) const {
  const std::string& text = line.tokens[index];
  if (text.size() > maxLength) {
    Fail(line.number, "'" + text + "' is longer than " + std::to_string(maxLength) +
                          " characters");
  }
  for (char c : text) {
    // Works whether char is signed or not: bytes above 127 are either negative, and so below 32,
    // or above 126.
    if (c < 32 || c > 126) Fail(line.number, "names hold printable ASCII characters only");
  }
  return text;
}

void Parser::ReadTitle(const Line& line) {
  Expect(line, 2, "title \"name\"");
  song_.title = Text(line, 1, 20);
}

void Parser::ReadSample(const Line& opening) {
  Expect(opening, 3, "sample NUMBER \"name\"");
  int number = Integer(opening, opening.tokens[1], 1, MAX_SAMPLES);
  // A reference into a vector that Run has already sized to MAX_SAMPLES. The vector must not be
  // resized while a sample is being read.
  SampleRecipe& recipe = song_.samples[number - 1];
  if (recipe.line != 0) {
    Fail(opening.number, "sample " + std::to_string(number) + " is already defined on line " +
                             std::to_string(recipe.line));
  }
  // A nonzero line marks the slot as taken. The duplicate check above and the sample check in
  // ResolvePattern both depend on it, and file lines count from 1, so 0 is free to mean undefined.
  recipe.line = opening.number;
  recipe.name = Text(opening, 2, 22);
  // Held back with its line number, because "length" may come after "loop" in the block and the
  // two can be compared only at its end.
  std::optional<std::pair<int, double>> loop;
  int cycleLine = 0;
  for (const Line& line : Block(opening, "sample " + std::to_string(number))) {
    const std::string& key = line.tokens[0];
    if (key == "voice") {
      ReadVoice(line, recipe);
      continue;
    }
    Expect(line, 2, key + " VALUE");
    const std::string& value = line.tokens[1];
    if (SetNumber(line, key, value, recipe, SAMPLE_NUMBERS)) continue;
    if (key == "base") {
      recipe.baseNote = TrackerNote(line, value);
      // TrackerNote accepts "---" and returns -1, which would index outside NOTE_PERIODS in
      // NoteRate.
      if (recipe.baseNote < 0) Fail(line.number, "a sample's base is a note");
    } else if (key == "volume") {
      recipe.volume = Integer(line, value, 0, 64);
    } else if (key == "finetune") {
      recipe.finetune = Integer(line, value, -8, 7);
    } else if (key == "loop") {
      loop = {line.number, Number(line, value, 0.0, 60.0)};
    } else if (key == "cycle") {
      recipe.loopCycle = Frequency(line, value);
      cycleLine = line.number;
    } else {
      Fail(line.number, "unknown sample setting '" + key + "'");
    }
  }
  if (recipe.voices.empty()) Fail(opening.number, "sample " + std::to_string(number) +
                                                      " has no voice");
  // Seconds times bytes per second, checked after the block because "base" sets the rate and may
  // follow "length". At the default base, C-2, the rate is 8363 Hz and the limit about 15.67
  // seconds; at B-3 it is about 31,676 Hz and 4.14 seconds.
  if (recipe.length * NoteRate(recipe.baseNote) > MAX_SAMPLE_BYTES) {
    Fail(opening.number, "sample " + std::to_string(number) + " is longer than a module holds");
  }
  if (loop) {
    if (loop->second >= recipe.length) {
      Fail(loop->first, "the loop starts at or after the end of the sample");
    }
    recipe.loopStart = loop->second;
  } else if (cycleLine != 0) {
    Fail(cycleLine, "'cycle' needs a loop");
  }
}

void Parser::ReadVoice(const Line& line, SampleRecipe& recipe) {
  static const std::map<std::string, Wave> WAVES = {
      {"sine", Wave::Sine},     {"triangle", Wave::Triangle}, {"saw", Wave::Saw},
      {"square", Wave::Square}, {"pulse", Wave::Pulse},       {"noise", Wave::Noise}};
  static const std::map<std::string, FilterType> FILTERS = {
      {"lp", FilterType::LowPass}, {"hp", FilterType::HighPass}, {"bp", FilterType::BandPass}};
  if (line.tokens.size() < 2) Fail(line.number, "expected: voice WAVE key=value ...");
  auto wave = WAVES.find(line.tokens[1]);
  if (wave == WAVES.end()) Fail(line.number, "unknown wave '" + line.tokens[1] + "'");
  Voice voice;
  voice.wave = wave->second;
  // Set before the options are read, so that a "freq" on the line still overrides it. Without
  // this, noise would be held at the 261.63 Hz meant for pitched waves.
  if (voice.wave == Wave::Noise) voice.freq = 0.0;
  bool sustainGiven = false;
  for (std::size_t i = 2; i < line.tokens.size(); ++i) {
    const std::string& token = line.tokens[i];
    std::size_t eq = token.find('=');
    // Splits at the first '=', and needs text on both sides of it. Blanks around the sign fail
    // too, since Split has already made them separate words.
    if (eq == std::string::npos || eq == 0 || eq + 1 == token.size()) {
      Fail(line.number, "expected key=value, not '" + token + "'");
    }
    std::string key = token.substr(0, eq);
    std::string value = token.substr(eq + 1);
    if (key == "freq") {
      voice.freq = Frequency(line, value);
    } else if (key == "to") {
      voice.freqTo = Frequency(line, value);
    } else if (SetNumber(line, key, value, voice, VOICE_NUMBERS)) {
      sustainGiven = sustainGiven || key == "sustain";
    } else if (key == "seed") {
      voice.seed = static_cast<std::uint32_t>(Integer(line, value, 0, 2147483647));
    } else if (key == "filter") {
      auto filter = FILTERS.find(value);
      if (filter == FILTERS.end()) {
        Fail(line.number, "unknown filter '" + value + "' (lp, hp, bp)");
      }
      voice.filter = filter->second;
    } else {
      Fail(line.number, "unknown voice setting '" + key + "'");
    }
  }
  // A decay towards the default sustain of 1 would not fall at all, so "decay=0.3" alone fades to
  // silence, while "decay=0.3 sustain=0.5" settles at half level. Tested after the loop so that
  // the order of the keys makes no difference.
  if (voice.decay > 0.0 && !sustainGiven) voice.sustain = 0.0;
  // Approach in synth.cpp returns the start value when the time constant is 0, so a target without
  // a time would be ignored without a word. Both targets are at least 1 Hz when given as numbers,
  // so above 0 means given.
  if (voice.freqTo > 0.0 && voice.glide <= 0.0) Fail(line.number, "'to' needs a glide time");
  if (voice.cutoffTo > 0.0 && voice.sweep <= 0.0) Fail(line.number, "'cto' needs a sweep time");
  recipe.voices.push_back(voice);
}

void Parser::ReadTrack(const Line& opening) {
  Expect(opening, 2, "track NAME");
  const std::string& name = opening.tokens[1];
  if (!IsName(name)) Fail(opening.number, "'" + name + "' is not a name (letters, digits, _)");
  if (tracks_.count(name)) {
    Fail(opening.number, "track '" + name + "' is already defined on line " +
                             std::to_string(tracks_[name].line));
  }
  Track track;
  track.line = opening.number;
  for (const Line& line : Block(opening, "track '" + name + "'")) {
    if (line.tokens[0] == "rest") {
      Expect(line, 2, "rest ROWS");
      int rows = Integer(line, line.tokens[1], 1, PATTERN_ROWS);
      // Each resting row gets its own empty cell and the same line number, keeping the two vectors
      // equal in length.
      track.cells.insert(track.cells.end(), rows, Cell{});
      track.cellLines.insert(track.cellLines.end(), rows, line.number);
      continue;
    }
    if (line.tokens.size() > 3) Fail(line.number, "expected: NOTE [SAMPLE] [EFFECT]");
    Cell cell;
    cell.note = TrackerNote(line, line.tokens[0]);
    std::size_t i = 1;
    // The length of the word tells the two optional columns apart: up to two characters is a
    // sample, three an effect. So "C-2 C20" has an effect and no sample, and "C-2 5" the reverse.
    if (i < line.tokens.size() && line.tokens[i].size() <= 2) {
      if (line.tokens[i] != "..") cell.sample = Integer(line, line.tokens[i], 1, MAX_SAMPLES);
      ++i;
    }
    if (i < line.tokens.size()) {
      const std::string& effect = line.tokens[i];
      if (effect != "...") {
        // Checked before std::stoi, which would throw its own exception on a word such as "xyz"
        // and would accept a prefix such as "0x1".
        if (effect.size() != 3 || !std::all_of(effect.begin(), effect.end(), IsHexDigit)) {
          Fail(line.number, "an effect is three hex digits, not '" + effect + "'");
        }
        const int value = std::stoi(effect, nullptr, 16);
        // The first digit is the effect and the other two its parameter: C20 is 0xC20, giving
        // effect 0xC and param 0x20, or 32.
        cell.effect = value >> 8;
        cell.param = value & 0xFF;
        if (cell.effect == 0xF && cell.param == 0) {
          Fail(line.number, "F00 would stop the song");
        }
      }
      ++i;
    }
    // Catches a word left over after an effect, as in "C-2 C20 C30", where the second word was
    // taken as the effect and the third has no column.
    if (i != line.tokens.size()) Fail(line.number, "expected: NOTE [SAMPLE] [EFFECT]");
    track.cells.push_back(cell);
    track.cellLines.push_back(line.number);
  }
  // The length is not otherwise checked here: a track may be shorter than a pattern, and
  // ResolvePattern counts the rows once the tracks are joined.
  if (track.cells.empty()) Fail(opening.number, "track '" + name + "' has no rows");
  tracks_[name] = std::move(track);
}

void Parser::ReadPattern(const Line& opening) {
  Expect(opening, 2, "pattern NAME");
  PatternSpec spec;
  spec.line = opening.number;
  spec.name = opening.tokens[1];
  if (!IsName(spec.name)) {
    Fail(opening.number, "'" + spec.name + "' is not a name (letters, digits, _)");
  }
  for (const PatternSpec& other : patternSpecs_) {
    if (other.name == spec.name) {
      Fail(opening.number, "pattern '" + spec.name + "' is already defined on line " +
                               std::to_string(other.line));
    }
  }
  for (const Line& line : Block(opening, "pattern '" + spec.name + "'")) {
    const std::string& head = line.tokens[0];
    // The channel is a single digit joined to its colon, as in "1:", so this test and the
    // conversion below hold while MAX_CHANNELS is 9 or less.
    if (head.size() != 2 || head[1] != ':' || head[0] < '1' || head[0] > '0' + MAX_CHANNELS) {
      Fail(line.number, "expected: CHANNEL: TRACK ... (channel 1 to " +
                            std::to_string(MAX_CHANNELS) + ")");
    }
    ChannelSpec channel;
    channel.line = line.number;
    channel.channel = head[0] - '0';
    for (const ChannelSpec& other : spec.channels) {
      if (other.channel == channel.channel) {
        Fail(line.number, "channel " + head.substr(0, 1) + " is already given on line " +
                              std::to_string(other.line));
      }
    }
    for (std::size_t i = 1; i < line.tokens.size(); ++i) {
      // NAME, NAME+3, NAME-12, NAME*4, NAME+5*2
      const std::string& token = line.tokens[i];
      // For "bass+5*2" the name ends at 4 and the star is at 6, so shift is "+5" and the repeat
      // "2". For "bass*4" the shift is empty. The shift has to come first: "bass*2+5" fails
      // because "2+5" is not a whole number.
      std::size_t nameEnd = 0;
      while (nameEnd < token.size() && IsNameChar(token[nameEnd])) ++nameEnd;
      TrackUse use;
      use.name = token.substr(0, nameEnd);
      std::size_t star = token.find('*', nameEnd);
      std::string shift = token.substr(nameEnd, star == std::string::npos ? std::string::npos
                                                                          : star - nameEnd);
      if (use.name.empty() || (!shift.empty() && shift[0] != '+' && shift[0] != '-')) {
        Fail(line.number, "expected TRACK, TRACK+SEMITONES or TRACK*TIMES, not '" + token + "'");
      }
      if (!shift.empty()) {
        // Drops a '+', which Integer would refuse, but keeps a '-'. The limit of 35 is the
        // distance from C-1 to B-3, the largest move that can keep a note in range.
        use.transpose = Integer(line, shift.substr(shift[0] == '+' ? 1 : 0), -35, 35);
      }
      if (star != std::string::npos) use.repeat = Integer(line, token.substr(star + 1), 1, 64);
      channel.uses.push_back(use);
    }
    if (channel.uses.empty()) Fail(line.number, "channel " + head.substr(0, 1) + " has no track");
    spec.channels.push_back(std::move(channel));
  }
  patternSpecs_.push_back(std::move(spec));
}

void Parser::ReadOrder(const Line& line) {
  if (line.tokens.size() < 2) Fail(line.number, "expected: order PATTERN ...");
  // Several order lines join into one list; orderLine keeps the first of them.
  if (song_.orderLine == 0) song_.orderLine = line.number;
  for (std::size_t i = 1; i < line.tokens.size(); ++i) {
    orderNames_.emplace_back(line.number, line.tokens[i]);
  }
}

// Run calls this after the whole file is read, when tracks_ and song_.samples are complete.
// Channels that the pattern does not give keep their empty cells.
Pattern Parser::ResolvePattern(const PatternSpec& spec) const {
  Pattern pattern;
  pattern.line = spec.line;
  pattern.name = spec.name;
  pattern.rows.assign(PATTERN_ROWS, std::vector<Cell>(MAX_CHANNELS));
  for (const ChannelSpec& channel : spec.channels) {
    // Counts on across the tracks and repeats of the channel, so each one starts where the last
    // ended: a 16-row track with "*4" fills rows 0 to 63.
    int row = 0;
    for (const TrackUse& use : channel.uses) {
      auto found = tracks_.find(use.name);
      if (found == tracks_.end()) Fail(channel.line, "no track named '" + use.name + "'");
      const Track& track = found->second;
      for (int time = 0; time < use.repeat; ++time) {
        for (std::size_t i = 0; i < track.cells.size(); ++i, ++row) {
          // Must come before the write below, which would otherwise run past the end of
          // pattern.rows.
          if (row >= PATTERN_ROWS) {
            Fail(channel.line, "channel " + std::to_string(channel.channel) +
                                   " has more than " + std::to_string(PATTERN_ROWS) + " rows");
          }
          Cell cell = track.cells[i];
          // An empty cell holds -1 and must stay so; shifted by +5 it would turn into note 4, an
          // E-1 that nobody wrote.
          if (cell.note >= 0) {
            cell.note += use.transpose;
            if (cell.note < 0 || cell.note >= NOTE_COUNT) {
              Fail(channel.line, "transposing track '" + use.name + "' by " +
                                     std::to_string(use.transpose) + " moves the note on line " +
                                     std::to_string(track.cellLines[i]) +
                                     " outside C-1 to B-3");
            }
          }
          if (cell.sample != 0 && song_.samples[cell.sample - 1].line == 0) {
            // Names the row in the track, where the sample number stands, whereas a bad transpose
            // is reported at the channel line that asks for it.
            Fail(track.cellLines[i], "sample " + std::to_string(cell.sample) + " is not defined");
          }
          pattern.rows[row][channel.channel - 1] = cell;
        }
      }
    }
    if (row != PATTERN_ROWS) {
      Fail(channel.line, "channel " + std::to_string(channel.channel) + " has " +
                             std::to_string(row) + " rows; a pattern has " +
                             std::to_string(PATTERN_ROWS));
    }
    // Channel lines may come in any order, so the highest is tracked along with its line.
    if (channel.channel > pattern.channelsUsed) {
      pattern.channelsUsed = channel.channel;
      pattern.channelsLine = channel.line;
    }
  }
  return pattern;
}

Song Parser::Run() {
  song_.fileName = fileName_;
  // Has to precede the loop, as ReadSample and ResolvePattern index the slots by sample number.
  song_.samples.resize(MAX_SAMPLES);
  while (pos_ < lines_.size()) {
    const Line& line = lines_[pos_++];
    const std::string& keyword = line.tokens[0];
    if (keyword == "title") {
      ReadTitle(line);
    } else if (keyword == "sample") {
      ReadSample(line);
    } else if (keyword == "track") {
      ReadTrack(line);
    } else if (keyword == "pattern") {
      ReadPattern(line);
    } else if (keyword == "order") {
      ReadOrder(line);
    } else {
      Fail(line.number, "expected title, sample, track, pattern or order, not '" + keyword + "'");
    }
  }
  if (orderNames_.empty()) {
    Fail(lines_.empty() ? 1 : lines_.back().number, "the song has no order list");
  }
  // Patterns are numbered in the order of their first use; unused ones are left out.
  std::map<std::string, int> numbers;
  // The order "A A B A" gives patterns A, B and order 0, 0, 1, 0. Looking the name up in `numbers`
  // first means that each pattern is resolved once, however often it plays.
  for (const auto& [lineNumber, name] : orderNames_) {
    auto known = numbers.find(name);
    if (known == numbers.end()) {
      auto spec = std::find_if(patternSpecs_.begin(), patternSpecs_.end(),
                               [&](const PatternSpec& s) { return s.name == name; });
      if (spec == patternSpecs_.end()) Fail(lineNumber, "no pattern named '" + name + "'");
      // The size before the push_back below is the index the new pattern will get, so the two
      // lines must stay in this order.
      known = numbers.emplace(name, static_cast<int>(song_.patterns.size())).first;
      song_.patterns.push_back(ResolvePattern(*spec));
    }
    song_.order.push_back(known->second);
  }
  // song_ is a member, so a plain return would copy it; the move leaves the parser with nothing to
  // give a second time.
  return std::move(song_);
}

}  // namespace

Song ParseSong(std::string_view text, const std::string& fileName) {
  return Parser(text, fileName).Run();
}
