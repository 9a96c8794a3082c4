// embed: turns a data file into a C++ source file holding its bytes.
//
//   embed --raw INPUT SYMBOL OUTPUT   every byte of INPUT
//   embed --pgm INPUT SYMBOL OUTPUT   the pixel bytes of a binary (P5) greymap
//
// The output defines `extern const uint8_t SYMBOL[]` and
// `extern const std::size_t SYMBOL_SIZE`.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

bool ReadFile(const std::string& path, std::vector<unsigned char>& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

// Skips white space and '#' comments of a PGM header.
void SkipPgmSpace(const std::vector<unsigned char>& b, std::size_t& pos) {
  while (pos < b.size()) {
    if (b[pos] == '#') {
      while (pos < b.size() && b[pos] != '\n') ++pos;
    } else if (b[pos] == ' ' || b[pos] == '\t' || b[pos] == '\r' || b[pos] == '\n') {
      ++pos;
    } else {
      break;
    }
  }
}

bool ReadPgmNumber(const std::vector<unsigned char>& b, std::size_t& pos, long& value) {
  SkipPgmSpace(b, pos);
  if (pos >= b.size() || b[pos] < '0' || b[pos] > '9') return false;
  value = 0;
  while (pos < b.size() && b[pos] >= '0' && b[pos] <= '9') {
    value = value * 10 + (b[pos] - '0');
    if (value > 1 << 20) return false;
    ++pos;
  }
  return true;
}

bool PgmPixels(const std::vector<unsigned char>& file, std::vector<unsigned char>& pixels,
               std::string& error) {
  if (file.size() < 2 || file[0] != 'P' || file[1] != '5') {
    error = "not a binary PGM (P5) file";
    return false;
  }
  std::size_t pos = 2;
  long width = 0, height = 0, maxValue = 0;
  if (!ReadPgmNumber(file, pos, width) || !ReadPgmNumber(file, pos, height) ||
      !ReadPgmNumber(file, pos, maxValue) || maxValue < 1 || maxValue > 255) {
    error = "bad PGM header";
    return false;
  }
  ++pos;  // the single white-space byte after the maximum value
  const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  if (pos + count > file.size()) {
    error = "PGM pixel data is truncated";
    return false;
  }
  pixels.assign(file.begin() + static_cast<long>(pos), file.begin() + static_cast<long>(pos + count));
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5 || (std::string(argv[1]) != "--raw" && std::string(argv[1]) != "--pgm")) {
    std::fprintf(stderr, "usage: embed --raw|--pgm INPUT SYMBOL OUTPUT\n");
    return 2;
  }
  const std::string input = argv[2], symbol = argv[3], output = argv[4];
  std::vector<unsigned char> file;
  if (!ReadFile(input, file)) {
    std::fprintf(stderr, "embed: cannot read %s\n", input.c_str());
    return 1;
  }
  std::vector<unsigned char> bytes;
  if (std::string(argv[1]) == "--pgm") {
    std::string error;
    if (!PgmPixels(file, bytes, error)) {
      std::fprintf(stderr, "embed: %s: %s\n", input.c_str(), error.c_str());
      return 1;
    }
  } else {
    bytes = std::move(file);
  }
  std::ostringstream out;
  out << "// Generated from " << input << " by tools/embed; do not edit.\n"
      << "#include <cstddef>\n#include <cstdint>\n"
      << "extern const std::uint8_t " << symbol << "[];\n"
      << "extern const std::size_t " << symbol << "_SIZE;\n"
      << "const std::size_t " << symbol << "_SIZE = " << bytes.size() << ";\n"
      << "alignas(16) const std::uint8_t " << symbol << "[" << (bytes.empty() ? 1 : bytes.size())
      << "] = {";
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (i % 24 == 0) out << "\n";
    out << static_cast<unsigned>(bytes[i]) << ",";
  }
  out << "\n};\n";
  std::ofstream file_out(output, std::ios::binary);
  file_out << out.str();
  if (!file_out) {
    std::fprintf(stderr, "embed: cannot write %s\n", output.c_str());
    return 1;
  }
  return 0;
}
