/*
 * Checks a packed string table in which each string is a length byte followed by that many
 * characters, so the next string starts at offset + 1 + length. One test walks this chain against
 * the listed offsets and lengths, another compares chosen texts, and the last walks the chain
 * again looking for bytes outside printable ASCII.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "text/text_table.h"

namespace {

std::string Characters(std::uint16_t offset) {
  // The length byte is skipped: offset 231 holds 3, so the characters are bytes 232 to 234.
  return std::string(TextTable.begin() + offset + 1, TextTable.begin() + offset + 1 + TextTable[offset]);
}

struct Entry {
  std::uint16_t offset;
  std::uint8_t length;
};

// Offsets and lengths of the 29 strings, in stored order.
const std::vector<Entry> ENTRIES{
    {0, 7},    {8, 10},   {19, 8},   {28, 8},   {37, 10},  {48, 8},   {57, 10},  {68, 9},
    {78, 11},  {90, 9},   {100, 10}, {111, 7},  {119, 5},  {125, 5},  {131, 16}, {148, 15},
    {164, 12}, {177, 7},  {185, 5},  {191, 12}, {204, 13}, {218, 12}, {231, 3},  {235, 26},
    {262, 34}, {297, 7},  {305, 10}, {316, 4},  {321, 3},
};

TEST(TextTable, HoldsTwentyNineStringsBackToBack) {
  std::uint16_t offset = 0;
  for (const Entry& entry : ENTRIES) {
    // The walk follows the table's own lengths, so one wrong length shifts the later offsets; the
    // assertion then stops the test at the next entry.
    ASSERT_EQ(offset, entry.offset);
    EXPECT_EQ(TextTable[offset], entry.length) << "string at " << offset;
    offset = static_cast<std::uint16_t>(offset + 1 + TextTable[offset]);
  }
}

TEST(TextTable, TextsAsTheScenesShowThem) {
  struct Case {
    std::uint16_t offset;
    std::string text;
  };
  const std::vector<Case> cases{
      {TEXT_CREDITS, "    The"},
      {78, "Other bugs:"},
      {90, "  \xEA / eKU"},
      {119, "     "},
      {TEXT_CREDITS_END, "     "},
      {TEXT_CAPTIONS, "   This intro is"},
      {164, "Windows  '95"},
      {231, "H\x94."},
      {TEXT_FLY_BY_CAPTION, "Voi #@%%&! Seh\x84n bugittaa!"},
      {TEXT_REVEAL_CAPTION, "But... who in the hell are these??"},
      {TEXT_GREETINGS, "KREETZ:"},
      {321, "QX!"},
  };
  for (const Case& c : cases) EXPECT_EQ(Characters(c.offset), c.text) << "string at " << c.offset;
}

// Code page 437, one byte a character: printable ASCII but for Ω, ö and ä.
TEST(TextTable, OnlyThreeCharactersLieOutsideAscii) {
  std::vector<std::pair<int, int>> outside;
  std::uint16_t offset = 0;
  while (offset < TEXT_TABLE_SIZE) {
    // Starts at 1 because a length byte such as 7 would count as outside ASCII. Positions are
    // absolute: the third character of the string at 90 is recorded as 93.
    for (int i = 1; i <= TextTable[offset]; ++i) {
      const std::uint8_t c = TextTable[offset + i];
      if (c < 0x20 || c > 0x7E) outside.emplace_back(offset + i, c);
    }
    offset = static_cast<std::uint16_t>(offset + 1 + TextTable[offset]);
  }
  const std::vector<std::pair<int, int>> expected{{93, 0xEA}, {233, 0x94}, {250, 0x84}};
  EXPECT_EQ(outside, expected);
}

}  // namespace
