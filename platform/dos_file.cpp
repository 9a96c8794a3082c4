/*
 * Finds the real file behind a DOS name, first by exact name and then by scanning its folder
 * without regard to case. Each lookup also resets or fills one shared record of the latest miss,
 * which LastMissingDosFile returns by reference, so a later lookup changes what the caller sees.
 */
#include "platform/dos_file.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace {

MissingDosFile lastMissing;

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualIgnoringCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return LowerAscii(x) == LowerAscii(y); });
}

}  // namespace

std::string ResolveDosFileName(const std::string& name) {
  namespace fs = std::filesystem;
  std::error_code error;
  const fs::path path(name);
  lastMissing = {};  // only the latest lookup's miss is reported
  if (fs::exists(path, error)) return name;

  const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
  const std::string leaf = path.filename().string();
  std::string match;
  // A folder that can't be opened sets the error and skips the loop, ending as a miss instead of
  // an exception.
  for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
    const std::string candidate = entry->path().filename().string();
    // Keeping the smallest name makes the result independent of directory order.
    if (EqualIgnoringCase(candidate, leaf) && (match.empty() || candidate < match)) match = candidate;
  }
  if (!match.empty()) return (path.has_parent_path() ? folder / match : fs::path(match)).string();

  const fs::path absolute = fs::absolute(folder, error);
  // Normalising "/work/." leaves "/work/", whose last slash is then dropped; a bare "/" stays.
  std::string where = (error ? folder : absolute.lexically_normal()).string();
  while (where.size() > 1 && where.back() == '/') where.pop_back();
  lastMissing = {leaf, where};
  return name;
}

const MissingDosFile& LastMissingDosFile() { return lastMissing; }
