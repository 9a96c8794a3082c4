// font-sheet: pictures of the 8x8 font's text art, for looking at it.
//
//   font-sheet FONT.txt --sheet OUT.png           all 256 glyphs, enlarged, in a 16x16 grid
//   font-sheet FONT.txt --text-screen OUT.png TEXT  TEXT as the text screen shows it (8x16 cells)
//   font-sheet FONT.txt --styles OUT.png TEXT...   each TEXT in 1x1, 2x2 and 3x4 pixel blocks
//
// Texts are UTF-8; each character is looked up by the labels of the font's
// block headers (ASCII stands for itself). Every picture is shown doubled.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "tools/common/png_image.h"
#include "tools/fontgen/font_text.h"

namespace {

struct Colour {
  std::uint8_t r, g, b;
};

constexpr Colour BLACK{0, 0, 0}, WHITE{255, 255, 255}, CELL{44, 44, 56}, DROPPED_COLUMN{72, 36, 36},
    LABEL{250, 210, 60}, PAPER{20, 20, 28};
constexpr int VIEW_ZOOM = 2;

class Canvas {
 public:
  Canvas(int width, int height, Colour fill) : width_(width), height_(height), rgb_(std::size_t(width) * height * 3) {
    Fill(0, 0, width, height, fill);
  }
  void Fill(int x0, int y0, int w, int h, Colour c) {
    for (int y = y0; y < y0 + h; ++y) {
      for (int x = x0; x < x0 + w; ++x) {
        if (x < 0 || y < 0 || x >= width_ || y >= height_) continue;
        std::uint8_t* p = &rgb_[(std::size_t(y) * width_ + x) * 3];
        p[0] = c.r, p[1] = c.g, p[2] = c.b;
      }
    }
  }
  // Each glyph pixel becomes a block of sx by sy; clear pixels stay untouched.
  void Glyph(const FontText& font, int code, int x, int y, int sx, int sy, Colour c) {
    for (int row = 0; row < FONT_GLYPH_ROWS; ++row) {
      const std::uint8_t bits = font.bytes[std::size_t(code) * FONT_GLYPH_ROWS + row];
      for (int column = 0; column < 8; ++column) {
        if (bits & (0x80 >> column)) Fill(x + column * sx, y + row * sy, sx, sy, c);
      }
    }
  }
  void Text(const FontText& font, const std::vector<int>& codes, int x, int y, int sx, int sy, Colour c) {
    for (std::size_t i = 0; i < codes.size(); ++i) Glyph(font, codes[i], x + int(i) * 8 * sx, y, sx, sy, c);
  }
  bool Save(const std::string& path) const {
    std::vector<std::uint8_t> zoomed(rgb_.size() * VIEW_ZOOM * VIEW_ZOOM);
    const int w = width_ * VIEW_ZOOM;
    for (int y = 0; y < height_ * VIEW_ZOOM; ++y) {
      for (int x = 0; x < w; ++x) {
        for (int c = 0; c < 3; ++c) {
          zoomed[(std::size_t(y) * w + x) * 3 + c] =
              rgb_[(std::size_t(y / VIEW_ZOOM) * width_ + x / VIEW_ZOOM) * 3 + c];
        }
      }
    }
    std::string error;
    if (!WritePng(path, w, height_ * VIEW_ZOOM, zoomed.data(), error)) {
      std::fprintf(stderr, "font-sheet: %s\n", error.c_str());
      return false;
    }
    return true;
  }

 private:
  int width_, height_;
  std::vector<std::uint8_t> rgb_;
};

// The first code point of `text` from byte `at`, which moves past it.
char32_t NextCodePoint(const std::string& text, std::size_t& at) {
  const unsigned char lead = static_cast<unsigned char>(text[at++]);
  int more = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
  char32_t point = more == 0 ? lead : lead & (0x3F >> more);
  for (; more > 0 && at < text.size(); --more) point = (point << 6) | (static_cast<unsigned char>(text[at++]) & 0x3F);
  return point;
}

// Character codes of a UTF-8 text, by the font's labels; false for a
// character that no block is labelled with.
bool Codes(const FontText& font, const std::string& text, std::vector<int>& codes) {
  std::map<char32_t, int> byLabel;
  for (int code = 0; code < FONT_CHARACTERS; ++code) {
    const std::string& label = font.labels[std::size_t(code)];
    std::size_t at = 0;
    if (label.empty()) continue;
    const char32_t point = NextCodePoint(label, at);
    if (at == label.size()) byLabel.emplace(point, code);
  }
  for (int code = 32; code < 127; ++code) byLabel[char32_t(code)] = code;
  codes.clear();
  for (std::size_t at = 0; at < text.size();) {
    const auto found = byLabel.find(NextCodePoint(text, at));
    if (found == byLabel.end()) {
      std::fprintf(stderr, "font-sheet: no glyph is labelled with a character of \"%s\"\n", text.c_str());
      return false;
    }
    codes.push_back(found->second);
  }
  return true;
}

bool Sheet(const FontText& font, const std::string& path) {
  constexpr int SCALE = 4, PITCH = 8 * SCALE + 4, MARGIN = 24;
  Canvas canvas(MARGIN + 16 * PITCH, MARGIN + 16 * PITCH, PAPER);
  const char* hex = "0123456789ABCDEF";
  for (int i = 0; i < 16; ++i) {
    canvas.Glyph(font, hex[i], MARGIN + i * PITCH + PITCH / 2 - 8, 4, 2, 2, LABEL);
    canvas.Glyph(font, hex[i], 4, MARGIN + i * PITCH + PITCH / 2 - 8, 2, 2, LABEL);
  }
  for (int code = 0; code < FONT_CHARACTERS; ++code) {
    const int x = MARGIN + (code % 16) * PITCH, y = MARGIN + (code / 16) * PITCH;
    canvas.Fill(x, y, 7 * SCALE, 8 * SCALE, CELL);
    canvas.Fill(x + 7 * SCALE, y, SCALE, 8 * SCALE, DROPPED_COLUMN);
    canvas.Glyph(font, code, x, y, SCALE, SCALE, WHITE);
  }
  return canvas.Save(path);
}

// Bright white on black, each font row shown twice, with a cell of margin.
bool TextScreen(const FontText& font, const std::string& path, const std::string& text) {
  std::vector<int> codes;
  if (!Codes(font, text, codes)) return false;
  Canvas canvas(int(codes.size() + 2) * 8, 3 * 16, BLACK);
  canvas.Text(font, codes, 8, 16, 1, 2, WHITE);
  return canvas.Save(path);
}

bool Styles(const FontText& font, const std::string& path, const std::vector<std::string>& texts) {
  constexpr int BLOCKS[3][2] = {{1, 1}, {2, 2}, {3, 4}};
  std::vector<std::vector<int>> lines(texts.size());
  std::size_t longest = 0;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    if (!Codes(font, texts[i], lines[i])) return false;
    longest = std::max(longest, lines[i].size());
  }
  int height = 8;
  for (const auto& block : BLOCKS) height += int(texts.size()) * (8 * block[1] + 4) + 8;
  Canvas canvas(int(longest) * 24 + 16, height, BLACK);
  int y = 8;
  for (const auto& block : BLOCKS) {
    for (const auto& codes : lines) {
      canvas.Text(font, codes, 8, y, block[0], block[1], WHITE);
      y += 8 * block[1] + 4;
    }
    canvas.Fill(0, y + 2, int(longest) * 24 + 16, 1, CELL);
    y += 8;
  }
  return canvas.Save(path);
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() < 3 || (args[1] == "--sheet" && args.size() != 3) || (args[1] == "--text-screen" && args.size() != 4)) {
    std::fprintf(stderr,
                 "usage: font-sheet FONT.txt --sheet OUT.png\n"
                 "       font-sheet FONT.txt --text-screen OUT.png TEXT\n"
                 "       font-sheet FONT.txt --styles OUT.png TEXT...\n");
    return 2;
  }
  std::ifstream in(args[0]);
  FontText font;
  FontTextError error;
  if (!in) {
    std::fprintf(stderr, "font-sheet: cannot read %s\n", args[0].c_str());
    return 1;
  }
  if (!ParseFontText(in, font, error)) {
    std::fprintf(stderr, "font-sheet: %s:%d: %s\n", args[0].c_str(), error.line, error.message.c_str());
    return 1;
  }
  bool written = false;
  if (args[1] == "--sheet") {
    written = Sheet(font, args[2]);
  } else if (args[1] == "--text-screen") {
    written = TextScreen(font, args[2], args[3]);
  } else if (args[1] == "--styles") {
    written = Styles(font, args[2], std::vector<std::string>(args.begin() + 3, args.end()));
  } else {
    std::fprintf(stderr, "font-sheet: unknown picture %s\n", args[1].c_str());
  }
  return written ? 0 : 1;
}
