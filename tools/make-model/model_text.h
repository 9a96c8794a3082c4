#pragma once
// The object model's readable form (assets/object_model.txt) and its
// conversion into the word stream the show reads.
//
//   part tx ty tz angleX angleY angleZ
//   vertex N x y z
//   face NAME i u v | i u v | ...      (the closing entry written out)
//
// '#' starts a comment. Vertices are numbered from 1 in order; NAME says
// what the face shows and is read only by the texture generator.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct TextEntry {
  int vertex = 0, u = 0, v = 0;
};
struct TextFace {
  std::string name;
  std::vector<TextEntry> entries;
};
struct TextVertex {
  int x = 0, y = 0, z = 0;
};
struct TextModel {
  std::array<int, 6> motion{};  // tx, ty, tz, angleX, angleY, angleZ
  std::vector<TextVertex> vertices;
  std::vector<TextFace> faces;
};

// On failure returns false and says where in `error`.
bool ParseModelText(const std::string& text, TextModel& model, std::string& error);

// One part: the part count, its header, vertices and faces (kind 4) as
// little-endian 16-bit words.
std::vector<std::uint8_t> ModelWords(const TextModel& model);

bool ReadTextFile(const std::string& path, std::string& text, std::string& error);
