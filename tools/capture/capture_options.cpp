/*
 * Turns the command line into a CaptureOptions and tells which retraces that selection covers.
 * ParseCaptureOptions walks the arguments and hands the list values to ParseKeys and ParseFrames,
 * which split them at commas and read the numbers through one strict parser. The first bad item
 * stops the parse with a message in `error`. Repeating --keys or --frames adds to the lists, while
 * a repeated --out replaces the folder.
 */
#include "tools/capture/capture_options.h"

#include <cerrno>
#include <cstdlib>
#include <sstream>

namespace {

// An empty text gives no items and a trailing comma adds none, so "1," is just "1"; "1,,2" does
// give an empty middle item, which the callers then refuse.
std::vector<std::string> SplitCommas(const std::string& text) {
  std::vector<std::string> items;
  std::stringstream stream(text);
  std::string item;
  while (std::getline(stream, item, ',')) items.push_back(item);
  return items;
}

// A whole number no larger than `limit`: decimal (a leading 0 changes
// nothing), or with `hex` also 0x-hex.
bool ParseNumber(const std::string& text, unsigned long limit, bool hex, unsigned long& value) {
  const bool isHex = hex && (text.rfind("0x", 0) == 0 || text.rfind("0X", 0) == 0);
  const std::string digits = isHex ? text.substr(2) : text;
  const char* allowed = isHex ? "0123456789abcdefABCDEF" : "0123456789";
  // Checked before the conversion because strtoul would also take leading spaces and a sign.
  if (digits.empty() || digits.find_first_not_of(allowed) != std::string::npos) return false;
  // strtoul sets errno on overflow but does not clear it. Where unsigned long has 32 bits,
  // "4294967296" comes back as 0xFFFFFFFF, which would pass a limit of that size without the errno
  // test.
  errno = 0;
  value = std::strtoul(digits.c_str(), nullptr, isHex ? 16 : 10);
  return errno == 0 && value <= limit;
}

// Zero is refused because retraces count from 1. On failure `retrace` keeps its old value.
bool ParseRetrace(const std::string& text, std::uint32_t& retrace) {
  unsigned long value = 0;
  if (!ParseNumber(text, 0xFFFFFFFFul, /*hex=*/false, value) || value == 0) return false;
  retrace = static_cast<std::uint32_t>(value);
  return true;
}

}  // namespace

// Both ends of a range count, and overlapping ranges do no harm. With neither a range nor
// allFrames set, no frame is wanted.
bool CaptureOptions::WantsFrame(std::uint32_t retrace) const {
  if (allFrames) return true;
  for (const auto& [first, last] : frameRanges) {
    if (retrace >= first && retrace <= last) return true;
  }
  return false;
}

bool ParseKeys(const std::string& spec, std::vector<ScheduledKey>& keys, std::string& error) {
  for (const std::string& item : SplitCommas(spec)) {
    if (item.rfind("esc:", 0) == 0) {
      const std::string range = item.substr(4);
      // Splits at the first dash, so "10-20-30" leaves "20-30" as the end, which ParseRetrace
      // refuses.
      const auto dash = range.find('-');
      std::uint32_t press = 0, release = 0;
      if (dash == std::string::npos || !ParseRetrace(range.substr(0, dash), press) ||
          !ParseRetrace(range.substr(dash + 1), release) || release < press) {
        error = "bad key item '" + item + "': expected esc:A-B with retraces 1 <= A <= B";
        return false;
      }
      // The release code is the press code with the top bit set. esc:5-9 adds code 0x01 at retrace
      // 5 and 0x81 at 9; when A equals B the press still comes first. Entries are kept in the
      // order given, not sorted by retrace.
      keys.push_back({press, 0x01});
      keys.push_back({release, 0x81});
    } else if (item.rfind("key:", 0) == 0) {
      const std::string rest = item.substr(4);
      const auto at = rest.find('@');
      unsigned long code = 0;
      std::uint32_t retrace = 0;
      if (at == std::string::npos || !ParseNumber(rest.substr(0, at), 0xFF, /*hex=*/true, code) ||
          !ParseRetrace(rest.substr(at + 1), retrace)) {
        error = "bad key item '" + item + "': expected key:CODE@N with a byte CODE and a retrace N >= 1";
        return false;
      }
      keys.push_back({retrace, static_cast<std::uint8_t>(code)});
    } else {
      error = "bad key item '" + item + "': expected esc:A-B or key:CODE@N";
      return false;
    }
  }
  return true;
}

bool ParseFrames(const std::string& spec, CaptureOptions& options, std::string& error) {
  // "all" counts only as the whole value; inside a list, as in "1,all", it is a bad item.
  if (spec == "all") {
    options.allFrames = true;
    return true;
  }
  for (const std::string& item : SplitCommas(spec)) {
    const auto dash = item.find('-');
    std::uint32_t first = 0, last = 0;
    // For a single number the comma expression copies first into last and yields true, so "7" is
    // stored as the range 7 to 7.
    const bool ok = dash == std::string::npos
                        ? ParseRetrace(item, first) && (last = first, true)
                        : ParseRetrace(item.substr(0, dash), first) && ParseRetrace(item.substr(dash + 1), last) &&
                              first <= last;
    if (!ok) {
      error = "bad frame item '" + item + "': expected N or A-B with retraces from 1, or all";
      return false;
    }
    options.frameRanges.emplace_back(first, last);
  }
  return true;
}

std::optional<CaptureOptions> ParseCaptureOptions(const std::vector<std::string>& args, std::string& error) {
  CaptureOptions options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    const bool hasValue = i + 1 < args.size();
    if (arg == "--help") {
      options.help = true;
    } else if (arg == "--raw") {
      // The test for a missing value comes next, ahead of the branches that read one, so their ++i
      // stays inside args. The following argument is taken as it stands: "--out --raw" names a
      // folder "--raw".
      options.raw = true;
    } else if ((arg == "--keys" || arg == "--frames" || arg == "--out") && !hasValue) {
      error = arg + " needs a value";
      return std::nullopt;
    } else if (arg == "--keys") {
      if (!ParseKeys(args[++i], options.keys, error)) return std::nullopt;
    } else if (arg == "--frames") {
      if (!ParseFrames(args[++i], options, error)) return std::nullopt;
    } else if (arg == "--out") {
      options.outDir = args[++i];
    } else {
      error = "unknown argument '" + arg + "'";
      return std::nullopt;
    }
  }
  return options;
}
