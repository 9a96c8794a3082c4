/*
 * Parses the line-based model text into a TextModel and flattens that into a stream of 16-bit
 * words. Vertices are numbered from 1 in the text, and the stream keeps those numbers unchanged.
 * Checks that concern one line happen as it is read; those that need the whole model wait until
 * the end, so a face may come before the vertices it uses.
 */
#include "tools/make-model/model_text.h"

#include <fstream>
#include <sstream>

namespace {

bool Fail(std::string& error, int line, const std::string& what) {
  error = "line " + std::to_string(line) + ": " + what;
  return false;
}

// Stores the low byte first, whatever the host's byte order: 300 (0x012C) becomes 2C 01. Negative
// values go out in two's complement, so -2 becomes FE FF.
void PutWord(std::vector<std::uint8_t>& bytes, int value) {
  const auto word = static_cast<std::uint16_t>(value);
  bytes.push_back(static_cast<std::uint8_t>(word));
  bytes.push_back(static_cast<std::uint8_t>(word >> 8));
}

}  // namespace

bool ParseModelText(const std::string& text, TextModel& model, std::string& error) {
  model = {};
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  bool havePart = false;
  while (std::getline(lines, line)) {
    ++number;
    // Without a '#', find gives npos and substr keeps the whole line. A line holding only a
    // comment ends up without a keyword and is skipped.
    line = line.substr(0, line.find('#'));
    std::istringstream in(line);
    std::string keyword;
    if (!(in >> keyword)) continue;
    if (keyword == "part") {
      for (int& value : model.motion)
        if (!(in >> value)) return Fail(error, number, "part needs tx ty tz angleX angleY angleZ");
      havePart = true;
    } else if (keyword == "vertex") {
      int index = 0;
      TextVertex v;
      if (!(in >> index >> v.x >> v.y >> v.z)) return Fail(error, number, "vertex needs N x y z");
      // With two vertices stored only number 3 is accepted. Gaps and duplicates are thus refused,
      // and a vertex's number is its position plus one.
      if (index != static_cast<int>(model.vertices.size()) + 1)
        return Fail(error, number, "vertex " + std::to_string(index) + " out of order");
      model.vertices.push_back(v);
    } else if (keyword == "face") {
      TextFace face;
      if (!(in >> face.name)) return Fail(error, number, "face needs a name");
      // The rest of the line is split at the bars: "1 0 0 | 2 63 0" yields two entries of three
      // numbers. An empty item between two bars fails as an incomplete entry.
      std::string rest;
      std::getline(in, rest);
      std::istringstream entries(rest);
      std::string item;
      while (std::getline(entries, item, '|')) {
        std::istringstream e(item);
        TextEntry entry;
        if (!(e >> entry.vertex >> entry.u >> entry.v)) return Fail(error, number, "entry needs i u v");
        if (entry.vertex < 1) return Fail(error, number, "vertex index below 1");
        face.entries.push_back(entry);
      }
      if (face.entries.size() < 2) return Fail(error, number, "a face needs at least 2 entries");
      model.faces.push_back(face);
    } else {
      return Fail(error, number, "unknown keyword " + keyword);
    }
  }
  // From here on number is that of the last line read, so these errors don't point at the face
  // concerned.
  if (!havePart) return Fail(error, number, "no part line");
  for (const TextFace& face : model.faces)
    for (const TextEntry& entry : face.entries)
      if (entry.vertex > static_cast<int>(model.vertices.size()))
        return Fail(error, number, "face " + face.name + " uses vertex " + std::to_string(entry.vertex));
  return true;
}

// A face takes two words plus three for each entry, so one with 4 entries fills 14 words, or 28
// bytes. Face names are not written; they serve only the parser's messages.
std::vector<std::uint8_t> ModelWords(const TextModel& model) {
  std::vector<std::uint8_t> bytes;
  PutWord(bytes, 1);
  PutWord(bytes, static_cast<int>(model.vertices.size()));
  PutWord(bytes, static_cast<int>(model.faces.size()));
  for (int value : model.motion) PutWord(bytes, value);
  for (const TextVertex& v : model.vertices) {
    PutWord(bytes, v.x);
    PutWord(bytes, v.y);
    PutWord(bytes, v.z);
  }
  for (const TextFace& face : model.faces) {
    PutWord(bytes, 4);
    PutWord(bytes, static_cast<int>(face.entries.size()));
    for (const TextEntry& e : face.entries) {
      PutWord(bytes, e.vertex);
      PutWord(bytes, e.u);
      PutWord(bytes, e.v);
    }
  }
  return bytes;
}

bool ReadTextFile(const std::string& path, std::string& text, std::string& error) {
  std::ifstream file(path);
  if (!file) {
    error = "cannot read " + path;
    return false;
  }
  std::ostringstream contents;
  // An empty file inserts nothing, which leaves text empty and still returns true; ParseModelText
  // then refuses it for having no part line.
  contents << file.rdbuf();
  text = contents.str();
  return true;
}
