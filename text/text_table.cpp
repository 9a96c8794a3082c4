#include "text/text_table.h"

#include <cstddef>
#include <string_view>

std::uint16_t textCursor = 0;

namespace {

// In code page 437: \x84 is ä, \x94 is ö, \xEA is Ω.
constexpr std::string_view TEXTS[] = {
    // Credits, one line at a time on the banner. The two blank strings
    // close the run: the first is drawn but never shown, the second ends it.
    "    The",
    " Quorvanel",
    "   first",
    "   intro",
    "  KREDITZ:",
    "   Music",
    " & 3D-Bug:",
    "  ZULTRIM",
    "Other bugs:",
    "  \xEA / eKU",
    " Sumthing:",
    "   MIRB",
    "     ",
    "     ",
    // Opening captions, then the fly-by and the reveal captions.
    "   This intro is",
    "   designed for",
    "Windows  '95",
    "Boooo!!",
    "Oops!",
    "Veldrana '95",
    "Ummmm....Heh?",
    "Kormunde '95",
    "H\x94.",
    "Voi #@%%&! Seh\x84n bugittaa!",
    "But... who in the hell are these??",
    // Greetings.
    "KREETZ:",
    "kALVOSTREN",
    "DRUE",
    "QX!",
};

constexpr std::size_t TEXT_COUNT = std::size(TEXTS);

// Offset of the length byte of string `index`.
constexpr std::uint16_t OffsetOf(std::size_t index) {
  std::size_t offset = 0;
  for (std::size_t i = 0; i < index; ++i) offset += 1 + TEXTS[i].size();
  return static_cast<std::uint16_t>(offset);
}

constexpr std::array<std::uint8_t, TEXT_TABLE_SIZE> Assemble() {
  std::array<std::uint8_t, TEXT_TABLE_SIZE> table{};
  std::size_t at = 0;
  for (std::string_view text : TEXTS) {
    table[at++] = static_cast<std::uint8_t>(text.size());
    for (char c : text) table[at++] = static_cast<std::uint8_t>(c);
  }
  return table;
}

static_assert(TEXT_COUNT == 29);
static_assert(OffsetOf(TEXT_COUNT) == TEXT_TABLE_SIZE);
static_assert(OffsetOf(0) == TEXT_CREDITS);
static_assert(OffsetOf(13) == TEXT_CREDITS_END);
static_assert(OffsetOf(14) == TEXT_CAPTIONS);
static_assert(OffsetOf(23) == TEXT_FLY_BY_CAPTION);
static_assert(OffsetOf(24) - OffsetOf(23) == TEXT_FLY_BY_CAPTION_SIZE);
static_assert(OffsetOf(24) == TEXT_REVEAL_CAPTION);
static_assert(OffsetOf(25) == TEXT_GREETINGS);

}  // namespace

constexpr std::array<std::uint8_t, TEXT_TABLE_SIZE> TextTable = Assemble();
