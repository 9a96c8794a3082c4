// The platform's 8x8 font: the bytes the video BIOS font query returns, and
// the text art in assets/ that fontgen converts them from.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/video_bios.h"
#include "tools/fontgen/font_text.h"

namespace {

// Glyphs lie one after another, 8 bytes each, one byte per row from the top: 0x41 starts at byte
// 520. The code must be 0 to 255 to stay within the 2048 bytes the tests read.
const std::uint8_t* Glyph(int code) { return VideoBiosGetFont8x8() + 8 * code; }

bool RowHasPixels(int code, int row) { return Glyph(code)[row] != 0; }

bool HasPixels(int code) {
  return std::any_of(Glyph(code), Glyph(code) + 8, [](std::uint8_t row) { return row != 0; });
}

// Used for failure messages and also for the headers in BlankFontLines, so a change of format here
// changes the text handed to the parser.
std::string Hex(int code) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%02X", code);
  return text;
}

TEST(BuiltInFont, IsTheConvertedTextArtOfTheAssets) {
  std::ifstream in(INTRO_SOURCE_DIR "/assets/font8x8.txt");
  ASSERT_TRUE(in);
  FontText font;
  FontTextError error;
  // An assertion, not an expectation: after a failed parse the bytes compared below would mean
  // nothing.
  ASSERT_TRUE(ParseFontText(in, font, error)) << "line " << error.line << ": " << error.message;
  EXPECT_TRUE(std::equal(font.bytes.begin(), font.bytes.end(), VideoBiosGetFont8x8()));
}

TEST(BuiltInFont, LeavesColumn7ClearInEveryRow) {
  // Bit 7 is the leftmost pixel, so column 7 is bit 0. Byte i belongs to row i % 8 of code i / 8:
  // byte 523 is row 3 of 0x41.
  for (int i = 0; i < 2048; ++i) EXPECT_EQ(VideoBiosGetFont8x8()[i] & 1, 0) << Hex(i / 8) << " row " << i % 8;
}

// Every character of the code page is drawn, the show's ä, ö and Ω among
// them; only the null, the blank and the no-break blank are empty.
TEST(BuiltInFont, DrawsEveryCharacterButThe3Blanks) {
  for (int code = 0; code < 256; ++code) {
    const bool blank = code == 0 || code == 32 || code == 255;
    EXPECT_EQ(HasPixels(code), !blank) << Hex(code);
  }
}

// Look-alikes such as 0/O and 1/l/I must still differ.
TEST(BuiltInFont, GivesEveryDrawnCharacterItsOwnGlyph) {
  // Codes 0 and 255 stay out because both are blank and would compare equal. Starting b at a + 1
  // compares each pair once.
  for (int a = 1; a < 255; ++a) {
    for (int b = a + 1; b < 255; ++b) {
      // Passes over a = 32, the one blank within the loop's range.
      if (HasPixels(a)) {
        EXPECT_FALSE(std::equal(Glyph(a), Glyph(a) + 8, Glyph(b))) << Hex(a) << " and " << Hex(b);
      }
    }
  }
}

// Text reads on one baseline: capitals and digits stand on row 6 from row 0,
// the x-height letters start on row 2, and only descenders use row 7.
TEST(BuiltInFont, SetsLettersAndDigitsOnOneBaseline) {
  const std::string tall = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789bdfhkl";
  const std::string small = "acemnorsuvwxz";
  // The letters i and t are in none of the three strings, so nothing here constrains their rows.
  const std::string descending = "gjpqy";
  for (char c : tall + small + descending) {
    // A plain char may be signed; going through unsigned char keeps the code from turning negative
    // and indexing before the table.
    const int code = static_cast<unsigned char>(c);
    const bool descends = descending.find(c) != std::string::npos;
    EXPECT_EQ(RowHasPixels(code, 7), descends) << c;
    if (!descends) {
      EXPECT_TRUE(RowHasPixels(code, 6)) << c;
    }
  }
  for (char c : tall) EXPECT_TRUE(RowHasPixels(static_cast<unsigned char>(c), 0)) << c;
  for (char c : small) {
    const int code = static_cast<unsigned char>(c);
    // Row 1 must be empty as well as row 2 drawn, which is what sets the x-height apart from the
    // capitals.
    EXPECT_TRUE(!RowHasPixels(code, 1) && RowHasPixels(code, 2)) << c;
  }
}

// A well-formed font text, as lines: 256 blank blocks, each a header, 8 rows
// and a blank line, so block c starts on line 10c + 1.
std::vector<std::string> BlankFontLines() {
  std::vector<std::string> lines;
  for (int code = 0; code < 256; ++code) {
    lines.push_back(Hex(code) + " label");
    lines.insert(lines.end(), 8, "........");
    lines.push_back("");
  }
  return lines;
}

std::size_t HeaderIndex(int code) { return static_cast<std::size_t>(10 * code); }

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

bool Parse(const std::vector<std::string>& lines, FontText& font, FontTextError& error) {
  std::istringstream in(Joined(lines));
  return ParseFontText(in, font, error);
}

TEST(FontText, ConvertsRowsTopFirstWithBit7Leftmost) {
  std::vector<std::string> lines = BlankFontLines();
  const std::size_t at = HeaderIndex(0x41);
  lines[at] = "0x41 A";
  lines[at + 1] = "#.......";
  lines[at + 2] = ".#....#.";
  lines[at + 8] = "#######.";
  // Replaces the blank line that closes the block of 0xFF.
  lines.back() = "\r";  // a CR line end is as good as a blank line
  FontText font;
  FontTextError error;
  ASSERT_TRUE(Parse(lines, font, error)) << error.message;
  // The rows set above, leftmost pixel in the top bit: .#....#. is 0x40 + 0x02 = 0x42, and seven
  // pixels from the left make 0xFE.
  const std::vector<std::uint8_t> expected = {0x80, 0x42, 0, 0, 0, 0, 0, 0xFE};
  EXPECT_TRUE(std::equal(expected.begin(), expected.end(), font.bytes.begin() + 8 * 0x41));
  EXPECT_EQ(font.labels[0x41], "A");
  // Only the three drawn rows may be nonzero, so no pixel has strayed into another glyph.
  EXPECT_EQ(std::count(font.bytes.begin(), font.bytes.end(), 0), 2048 - 3);
}

struct Malformed {
  const char* name;
  // Damages a fresh copy of the blank font, so each case holds just its own fault.
  std::function<void(std::vector<std::string>&)> spoil;
  int line;             // where the fault is reported
  const char* because;  // part of the message
};

TEST(FontText, RejectsAMalformedFileNamingTheLine) {
  const int lastLine = 2560;
  const Malformed cases[] = {
      {"short row", [](auto& l) { l[HeaderIndex(0x41) + 3] = "#######"; }, 0x41 * 10 + 4, "exactly 8 characters"},
      {"long row", [](auto& l) { l[HeaderIndex(0x41) + 3] = "#........"; }, 0x41 * 10 + 4, "exactly 8 characters"},
      {"stray character", [](auto& l) { l[HeaderIndex(2) + 1] = "##o....."; }, 22, "exactly 8 characters"},
      {"pixel in column 7", [](auto& l) { l[HeaderIndex(0x7F) + 8] = "#......#"; }, 0x7F * 10 + 9, "column 7"},
      {"block of 7 rows", [](auto& l) { l.erase(l.begin() + HeaderIndex(0x10) + 8); }, 0x10 * 10 + 9, "has 7 rows"},
      {"code skipped", [](auto& l) { l[HeaderIndex(0x42)] = "0x43 C"; }, 0x42 * 10 + 1, "expected the block of 0x42, found 0x43"},
      {"no header", [](auto& l) { l[HeaderIndex(0x42)] = "B 0x42"; }, 0x42 * 10 + 1, "block header"},
      {"header glued to its label", [](auto& l) { l[HeaderIndex(0x42)] = "0x42B"; }, 0x42 * 10 + 1, "block header"},
      {"last block missing", [](auto& l) { l.resize(HeaderIndex(0xFF)); }, lastLine - 10 + 1, "before the block of 0xFF"},
      {"ends inside a block", [](auto& l) { l.resize(HeaderIndex(0xFF) + 4); }, lastLine - 10 + 5, "inside the block of 0xFF"},
      {"block after 0xFF", [](auto& l) { l.push_back("0x00 again"); }, lastLine + 1, "after the last"},
      {"empty file", [](auto& l) { l.clear(); }, 1, "before the block of 0x00"},
  };
  for (const Malformed& c : cases) {
    std::vector<std::string> lines = BlankFontLines();
    c.spoil(lines);
    FontText font;
    FontTextError error;
    EXPECT_FALSE(Parse(lines, font, error)) << c.name;
    EXPECT_EQ(error.line, c.line) << c.name;
    EXPECT_NE(error.message.find(c.because), std::string::npos) << c.name << ": " << error.message;
  }
}

// A file that can't be opened reads as an empty string, so a search in it then fails.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(Fontgen, FailsOnAMalformedFileWithItsNameAndLine) {
  const std::string dir = testing::TempDir();
  const std::string input = dir + "font_test_malformed.txt", output = dir + "font_test_out.cpp",
                    messages = dir + "font_test_messages.txt";
  std::vector<std::string> lines = BlankFontLines();
  lines[HeaderIndex(3) + 2] = "..#.#.#.#";
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before the tool reads it.
  std::ofstream(input) << Joined(lines);
  const std::string command = std::string(FONTGEN_PATH) + " " + input + " " + output + " 2> " + messages;
  const int status = std::system(command.c_str());
  // A nonzero status could also mean that the tool never ran; the message looked for next tells
  // the two apart.
  EXPECT_NE(status, 0);
  EXPECT_NE(ReadAll(messages).find(input + ":33:"), std::string::npos) << ReadAll(messages);
}

}  // namespace
