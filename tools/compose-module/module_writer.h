#pragma once
// Writes a song as a ProTracker module: 31 samples with one of the
// signatures M.K., FLT4, 6CHN, 8CHN or OCTA, or the older 15-sample layout
// with no signature.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "tools/compose-module/song.h"

enum class ModuleFormat { MK, FLT4, SixChannels, EightChannels, Octa, FifteenSamples };

struct FormatInfo {
  ModuleFormat format;
  const char* name;       // as given on the command line
  const char* signature;  // four characters, or empty for the 15-sample layout
  int channels;
  int samples;
};

const FormatInfo& Info(ModuleFormat format);
// mk, flt4, 6chn, 8chn, octa or 15sample, in any case.
std::optional<ModuleFormat> FormatFromName(std::string_view name);
// Every format name, separated by ", ", for messages.
std::string FormatNames();

// Throws SongError when the song does not fit the format.
std::vector<std::uint8_t> WriteModule(const Song& song, ModuleFormat format);
