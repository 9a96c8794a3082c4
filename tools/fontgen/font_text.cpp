/*
 * Reads the font's text art line by line with a small state machine. While rowsLeft is above zero,
 * a line has to be a glyph row of the current block; otherwise it has to be blank or the header of
 * the block numbered next. The first fault ends the parse through the fail lambda, which pairs the
 * message with the current line number, and the blocks read until then stay in font.
 */
#include "tools/fontgen/font_text.h"

#include <cstdio>

namespace {

std::string Hex(int code) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%02X", code);
  return text;
}

bool IsBlank(const std::string& line) {
  return line.find_first_not_of(" \t") == std::string::npos;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "0xHH" or "0xHH label"; gives the code, or -1 for anything else.
int HeaderCode(const std::string& line, std::string& label) {
  if (line.size() < 4 || line[0] != '0' || (line[1] != 'x' && line[1] != 'X')) return -1;
  const int high = HexDigit(line[2]), low = HexDigit(line[3]);
  if (high < 0 || low < 0) return -1;
  // Only a space may follow the two digits, so "0x410" is refused, while "0x41" and "0x41 " both
  // pass with an empty label.
  if (line.size() > 4 && line[4] != ' ') return -1;
  label = line.size() > 5 ? line.substr(5) : std::string();
  return high * 16 + low;
}

// One glyph row; on a fault says why in `why`.
bool RowByte(const std::string& line, std::uint8_t& byte, std::string& why) {
  if (line.size() != 8 || line.find_first_not_of("#.") != std::string::npos) {
    why = "a glyph row is exactly 8 characters, each '#' (set) or '.' (clear)";
    return false;
  }
  if (line[7] == '#') {
    why = "column 7 (the last) must be '.': the font capture drops it";
    return false;
  }
  // Column 0 lands in bit 7, so ".#.#...." gives 0x40 | 0x10 = 0x50. A refused row returns above
  // and leaves byte as it was.
  byte = 0;
  for (int column = 0; column < 8; ++column) {
    if (line[static_cast<std::size_t>(column)] == '#') byte = static_cast<std::uint8_t>(byte | (0x80 >> column));
  }
  return true;
}

}  // namespace

bool ParseFontText(std::istream& in, FontText& font, FontTextError& error) {
  int next = 0;       // the code whose block comes next
  int rowsLeft = 0;   // rows still due in the current block
  int lineNumber = 0;
  std::string line;
  const auto fail = [&](std::string message) {
    error = {lineNumber, std::move(message)};
    return false;
  };
  while (std::getline(in, line)) {
    ++lineNumber;
    // A carriage return left over from a CRLF line ending would make a row 9 characters long and
    // fail it.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (rowsLeft > 0) {
      // The header already advanced next, so the block being filled is the one before it.
      const int code = next - 1;
      if (IsBlank(line)) {
        return fail("block " + Hex(code) + " has " + std::to_string(FONT_GLYPH_ROWS - rowsLeft) +
                    " rows; it needs " + std::to_string(FONT_GLYPH_ROWS));
      }
      std::string why;
      // For code 0x41 (65) the first row, with 8 rows left, goes to 65 * 8 + 8 - 8 = 520, and the
      // last, with 1 left, to 527.
      const std::size_t at = static_cast<std::size_t>(code * FONT_GLYPH_ROWS + FONT_GLYPH_ROWS - rowsLeft);
      if (!RowByte(line, font.bytes[at], why)) return fail(why);
      --rowsLeft;
      continue;
    }
    if (IsBlank(line)) continue;
    std::string label;
    const int code = HeaderCode(line, label);
    if (code < 0) return fail("expected a block header such as \"0x41 A\", found \"" + line + "\"");
    // This has to precede the order check: no two-digit code equals 256, so an extra block would
    // otherwise be reported as a wrong code with 0x100 expected.
    if (next == FONT_CHARACTERS) return fail("a block after the last one, 0xFF");
    if (code != next) return fail("expected the block of " + Hex(next) + ", found " + Hex(code));
    font.labels[static_cast<std::size_t>(code)] = label;
    ++next;
    rowsLeft = FONT_GLYPH_ROWS;
  }
  ++lineNumber;
  if (rowsLeft > 0) return fail("the file ends inside the block of " + Hex(next - 1));
  if (next < FONT_CHARACTERS) return fail("the file ends before the block of " + Hex(next));
  return true;
}
