// fontgen: converts the font's text art into the C++ source of the
// platform's 2,048 font bytes.
//
//   fontgen INPUT.txt OUTPUT.cpp
//
// A malformed input is reported as INPUT:LINE: reason, with exit code 1.
#include <cstdio>
#include <fstream>
#include <sstream>

#include "tools/fontgen/font_text.h"

namespace {

std::string FontSource(const FontText& font, const char* input) {
  std::ostringstream out;
  out << "// Generated from " << input << " by tools/fontgen; do not edit.\n"
      << "#include <cstdint>\n"
      << "extern const std::uint8_t BuiltInFont8x8[2048];\n"
      << "const std::uint8_t BuiltInFont8x8[2048] = {\n";
  for (int code = 0; code < FONT_CHARACTERS; ++code) {
    char line[80];
    const std::uint8_t* rows = font.bytes.data() + code * FONT_GLYPH_ROWS;
    std::snprintf(line, sizeof line, "    0x%02X, 0x%02X, 0x%02X, 0x%02X, 0x%02X, 0x%02X, 0x%02X, 0x%02X,  // 0x%02X\n",
                  rows[0], rows[1], rows[2], rows[3], rows[4], rows[5], rows[6], rows[7], code);
    out << line;
  }
  out << "};\n";
  return out.str();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: fontgen INPUT.txt OUTPUT.cpp\n");
    return 2;
  }
  std::ifstream in(argv[1]);
  if (!in) {
    std::fprintf(stderr, "fontgen: cannot read %s\n", argv[1]);
    return 1;
  }
  FontText font;
  FontTextError error;
  if (!ParseFontText(in, font, error)) {
    std::fprintf(stderr, "fontgen: %s:%d: %s\n", argv[1], error.line, error.message.c_str());
    return 1;
  }
  std::ofstream out(argv[2], std::ios::binary);
  out << FontSource(font, argv[1]);
  if (!out) {
    std::fprintf(stderr, "fontgen: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
