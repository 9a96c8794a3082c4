// compose-module: writes a ProTracker module from a song file.
//
//   compose-module [--format FORMAT] SONG MODULE
//
// FORMAT is mk (the default: "M.K.", 4 channels), flt4, 6chn, 8chn, octa or
// 15sample (no signature, 15 samples, 4 channels). A song with fewer
// channels than the format has plays its patterns with the rest left empty.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "tools/compose-module/module_writer.h"
#include "tools/compose-module/song.h"

namespace {

int Usage() {
  std::fprintf(stderr, "usage: compose-module [--format FORMAT] SONG MODULE\n  FORMAT: %s\n",
               FormatNames().c_str());
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  ModuleFormat format = ModuleFormat::MK;
  std::string songPath;
  std::string modulePath;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--format") {
      if (++i == argc) return Usage();
      auto chosen = FormatFromName(argv[i]);
      if (!chosen) {
        std::fprintf(stderr, "compose-module: unknown format '%s' (%s)\n", argv[i],
                     FormatNames().c_str());
        return 2;
      }
      format = *chosen;
    } else if (songPath.empty()) {
      songPath = arg;
    } else if (modulePath.empty()) {
      modulePath = arg;
    } else {
      return Usage();
    }
  }
  if (modulePath.empty()) return Usage();

  std::ifstream in(songPath, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "compose-module: cannot read %s\n", songPath.c_str());
    return 1;
  }
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::uint8_t> module;
  try {
    module = WriteModule(ParseSong(text, songPath), format);
  } catch (const SongError& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
  }
  std::ofstream out(modulePath, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(module.data()), std::streamsize(module.size()));
  out.close();
  if (!out) {
    std::fprintf(stderr, "compose-module: cannot write %s\n", modulePath.c_str());
    return 1;
  }
  return 0;
}
