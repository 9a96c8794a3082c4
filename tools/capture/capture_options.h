#pragma once
// The command line of tools/capture.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/headless.h"

struct CaptureOptions {
  std::vector<ScheduledKey> keys;
  bool allFrames = false;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> frameRanges;  // inclusive
  bool raw = false;
  bool help = false;
  std::string outDir = "capture";

  bool WantsFrame(std::uint32_t retrace) const;
};

// `--keys esc:A-B,key:CODE@N`: Esc pressed at the start of retrace A and
// released at the start of B; scan code CODE (decimal or 0x-hex) at N.
// Retraces are decimal.
bool ParseKeys(const std::string& spec, std::vector<ScheduledKey>& keys, std::string& error);
// `--frames 1,200-210` or `all`.
bool ParseFrames(const std::string& spec, CaptureOptions& options, std::string& error);
// The whole command line; nullopt with `error` set when it is wrong.
std::optional<CaptureOptions> ParseCaptureOptions(const std::vector<std::string>& args, std::string& error);
