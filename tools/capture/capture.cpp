// capture: runs the show on the headless host and writes what the monitor
// showed at the start of chosen retraces.
//
//   capture [--keys SPEC] [--frames LIST] [--raw] [--out DIR]
//
// Run it in a folder that holds BUGTHEME.MOD. It always writes DIR/trace.tsv
// (a line per retrace: number, video mode, CRC-32 of the visible bytes and of
// the palette) and, for each listed retrace N, DIR/frame-NNNNN.png; with
// --raw also frame-NNNNN.screen, .dac and .text. A failed write ends it with
// a message and status 1.
#include <zlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/display_image.h"
#include "platform/headless.h"
#include "platform/video_bios.h"
#include "platform/video_memory.h"
#include "timeline/intro.h"
#include "tools/capture/capture_options.h"
#include "tools/common/png_image.h"

namespace {

// Three component bytes per DAC entry; the palette checksum and the .dac dump both use this size.
constexpr std::size_t DAC_BYTES = DAC_ENTRIES * 3;

// The inner call with a null buffer returns zlib's starting value, which the outer call then
// continues from. The size is narrowed to uInt, so a buffer has to be shorter than 4 GiB where
// that type has 32 bits.
std::uint32_t Crc32(const std::uint8_t* bytes, std::size_t size) {
  return static_cast<std::uint32_t>(crc32(crc32(0L, Z_NULL, 0), bytes, static_cast<uInt>(size)));
}

// Zero padding to five digits keeps the names in retrace order when sorted: retrace 42 with "png"
// gives frame-00042.png. The longest name built here, a ten-digit retrace with "screen", takes 23
// characters and the terminator, so it fits the 32 bytes.
std::string FramePath(const std::string& dir, std::uint32_t retrace, const char* extension) {
  char name[32];
  std::snprintf(name, sizeof name, "frame-%05u.%s", retrace, extension);
  return (std::filesystem::path(dir) / name).string();
}

constexpr const char* USAGE =
    "usage: capture [--keys SPEC] [--frames LIST] [--raw] [--out DIR]\n"
    "Runs the show headless (in a folder that holds BUGTHEME.MOD) and writes DIR/trace.tsv,\n"
    "a line per retrace, and the listed frames as DIR/frame-NNNNN.png.\n"
    "  --keys SPEC    esc:A-B (Esc pressed at retrace A, released at B) and key:CODE@N\n"
    "                 (scan code CODE, decimal or 0x-hex, at retrace N), comma-separated\n"
    "  --frames LIST  retraces N or ranges A-B, comma-separated, or all (retraces count from 1)\n"
    "  --raw          also write frame-NNNNN.screen, .dac and .text, the raw bytes\n"
    "  --out DIR      the folder to write to (default: capture)\n";

// Writes and closes the file; false when any of it, the close included, fails.
bool WriteBytes(const std::string& path, const std::uint8_t* bytes, std::size_t size) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes), static_cast<std::streamsize>(size));
  out.close();
  // A failed open or write leaves its fail bit set through the later calls, so one test after the
  // close covers all three steps.
  return !out.fail();
}

// Turns each retrace callback into a trace row and, for the chosen retraces, into image files. It
// keeps a reference to the options and a pointer to the trace file and owns neither: both must
// outlive the run, and main closes the trace afterwards.
class Recorder {
 public:
  Recorder(const CaptureOptions& options, std::FILE* trace) : options_(options), trace_(trace) {}

  void OnRetrace(const DisplaySnapshot& display) {
    // Any mode other than the graphics one is checksummed as text.
    const bool graphics = display.mode == VIDEO_MODE_GRAPHICS;
    const std::uint32_t visibleCrc = graphics ? Crc32(display.screen, VISIBLE_GRAPHICS_BYTES)
                                              : Crc32(display.text, VISIBLE_TEXT_BYTES);
    // The row is written before the frame filter below, so the trace does not depend on which
    // frames were asked for.
    std::fprintf(trace_, "%u\t%02x\t%08x\t%08x\n", display.retrace, display.mode, visibleCrc,
                 Crc32(display.dac, DAC_BYTES));
    if (!options_.WantsFrame(display.retrace)) return;
    const RgbImage image = RenderDisplay(display);
    std::string error;
    // A failed image does not stop the raw dumps or the run; the message waits in error_ until
    // main reads it.
    if (!WritePng(FramePath(options_.outDir, display.retrace, "png"), image.width, image.height,
                  image.rgb.data(), error)) {
      Fail(error);
    }
    if (options_.raw) {
      // The screen dump takes the whole Buffer64K, while the trace checksum covers just the
      // visible part. All three dumps are written whichever mode is set.
      const struct {
        const char* extension;
        const std::uint8_t* bytes;
        std::size_t size;
      } dumps[] = {{"screen", display.screen, Buffer64K::SIZE},
                   {"dac", display.dac, DAC_BYTES},
                   {"text", display.text, VISIBLE_TEXT_BYTES}};
      for (const auto& dump : dumps) {
        const std::string path = FramePath(options_.outDir, display.retrace, dump.extension);
        if (!WriteBytes(path, dump.bytes, dump.size)) Fail("cannot write " + path);
      }
    }
  }

  const std::string& FirstError() const { return error_; }

 private:
  // Later failures are dropped, so the message names the place where the trouble began.
  void Fail(const std::string& error) {
    if (error_.empty()) error_ = error;
  }

  const CaptureOptions& options_;
  std::FILE* trace_;
  std::string error_;
};

}  // namespace

// Ends with 2 for a wrong command line, 1 for a failed write and 0 otherwise. The trace has to be
// open before the run, because the recorder writes to it from the callback, and is closed before
// the summary is printed.
int main(int argc, char** argv) {
  std::string error;
  const auto options = ParseCaptureOptions(std::vector<std::string>(argv + 1, argv + argc), error);
  if (!options) {
    std::fprintf(stderr, "capture: %s\n%s", error.c_str(), USAGE);
    return 2;
  }
  if (options->help) {
    std::fputs(USAGE, stdout);
    return 0;
  }
  std::error_code fsError;
  // The error_code form reports failure without a filesystem exception; a folder that could not be
  // made shows up as the failed fopen below.
  std::filesystem::create_directories(options->outDir, fsError);
  const std::string tracePath = (std::filesystem::path(options->outDir) / "trace.tsv").string();
  std::FILE* trace = std::fopen(tracePath.c_str(), "w");
  if (trace == nullptr) {
    std::fprintf(stderr, "capture: cannot write %s\n", tracePath.c_str());
    return 1;
  }
  std::fprintf(trace, "retrace\tmode\tvisible_crc32\tdac_crc32\n");

  Recorder recorder(*options, trace);
  HeadlessConfig config;
  config.keys = options->keys;
  // The callback holds the recorder by reference, which works because the recorder is declared
  // before config and so outlives it.
  config.onRetrace = [&recorder](const DisplaySnapshot& display) { recorder.OnRetrace(display); };
  const HeadlessRunResult result = RunHeadless(config, RunIntro);
  // The error flag must be read before fclose, after which the stream can no longer be used.
  // fclose comes first in the condition below, so the file is closed even when an earlier write
  // failed, and its own failure to flush counts too.
  const bool traceWritten = std::ferror(trace) == 0;
  if (std::fclose(trace) != 0 || !traceWritten) {
    std::fprintf(stderr, "capture: cannot write %s\n", tracePath.c_str());
    return 1;
  }

  // The show's return code is printed as a result and does not become the status of this program.
  std::printf("return code %d\nretraces %u\n", result.returnCode, result.retraces);
  for (const std::string& printed : result.printed) std::printf("%s\n", printed.c_str());
  // Frame failures are reported last, so the summary still appears when an image could not be
  // written.
  if (!recorder.FirstError().empty()) {
    std::fprintf(stderr, "capture: %s\n", recorder.FirstError().c_str());
    return 1;
  }
  return 0;
}
