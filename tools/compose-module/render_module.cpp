// render-module: plays a module through libopenmpt into a WAV file, to listen
// to a song or measure it.
//
//   render-module MODULE WAV [--repeat N] [--solo CHANNEL]
//
// The song plays once and N more times (default 0), with all channels or
// only CHANNEL (from 1); the length in seconds of one pass is printed.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <libopenmpt/libopenmpt_ext.hpp>
#include <string>
#include <vector>

namespace {

constexpr std::int32_t SAMPLE_RATE = 44100;

// Low byte first, as WAV requires: 44100 in four bytes is 44 AC 00 00.
void PutLittle(std::ofstream& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// `frames` holds left and right samples in turn, so its size counts single 16-bit samples, two for
// each stereo frame.
void WriteWav(const std::string& path, const std::vector<std::int16_t>& frames) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  std::uint32_t dataBytes = static_cast<std::uint32_t>(frames.size() * 2);
  out.write("RIFF", 4);
  // The size field covers what follows it: 36 more header bytes, then the samples.
  PutLittle(out, 36 + dataBytes, 4);
  out.write("WAVEfmt ", 8);
  PutLittle(out, 16, 4);
  PutLittle(out, 1, 2);  // PCM
  PutLittle(out, 2, 2);  // stereo
  PutLittle(out, SAMPLE_RATE, 4);
  // A stereo frame takes 2 channels * 2 bytes = 4 bytes, which makes 176400 bytes per second; the
  // frame size and the 16 bits per sample follow.
  PutLittle(out, SAMPLE_RATE * 4, 4);
  PutLittle(out, 4, 2);
  PutLittle(out, 16, 2);
  out.write("data", 4);
  PutLittle(out, dataBytes, 4);
  for (std::int16_t s : frames) PutLittle(out, static_cast<std::uint16_t>(s), 2);
}

}  // namespace

int main(int argc, char** argv) {
  int repeat = 0;
  int solo = 0;
  // Options come in pairs after the two file names. Setting argc to 0 ends the loop and leads into
  // the usage message below. atoi gives 0 for text that is not a number, which here means no extra
  // pass or no solo.
  for (int i = 3; i < argc; i += 2) {
    std::string option = argv[i];
    if (i + 1 == argc || (option != "--repeat" && option != "--solo")) argc = 0;
    else (option == "--repeat" ? repeat : solo) = std::atoi(argv[i + 1]);
  }
  if (argc < 3) {
    std::fprintf(stderr, "usage: render-module MODULE WAV [--repeat N] [--solo CHANNEL]\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "render-module: cannot read %s\n", argv[1]);
    return 1;
  }
  try {
    openmpt::module_ext module(in);
    module.set_repeat_count(repeat);
    if (solo > 0) {
      auto* interactive = static_cast<openmpt::ext::interactive*>(
          module.get_interface(openmpt::ext::interactive_id));
      // Channels count from 0 here but from 1 on the command line: --solo 3 leaves index 2
      // sounding and mutes the rest. A number above the channel count mutes them all.
      for (int c = 0; c < module.get_num_channels(); ++c) {
        interactive->set_channel_mute_status(c, c != solo - 1);
      }
    }
    std::vector<std::int16_t> frames;
    std::vector<std::int16_t> block(2 * 4096);
    // The call returns the number of stereo frames rendered, 0 once the song and its repeats are
    // over. The last block may be partly filled, so just 2 * count samples are kept.
    while (std::size_t count = module.read_interleaved_stereo(SAMPLE_RATE, 4096, block.data())) {
      frames.insert(frames.end(), block.begin(), block.begin() + std::ptrdiff_t(2 * count));
    }
    WriteWav(argv[2], frames);
    // The rendered length comes from the sample count: 882000 samples / 2 / 44100 is 10.00 s. It
    // includes the repeats, unlike the length of one pass.
    std::printf("%s: %s, %d channels, one pass %.2f s, rendered %.2f s\n", argv[1],
                module.get_metadata("type_long").c_str(), module.get_num_channels(),
                module.get_duration_seconds(), frames.size() / 2.0 / SAMPLE_RATE);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "render-module: %s: %s\n", argv[1], error.what());
    return 1;
  }
  return 0;
}
