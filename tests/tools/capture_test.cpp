// The capture tool: its command line, and a whole run of the built tool.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tools/capture/capture_options.h"

namespace {

// Checks the capture tool on two levels. The parsing functions are called directly with good and
// malformed text, and the built program is run through the shell from the build folder, after
// which its output, exit status and files are examined. The program tests need the tool to be
// built already, and they put their files under temporary names that carry the process id, so that
// parallel test processes do not collide.
TEST(CaptureKeys, EscRangesAndScanCodesBecomeScheduledKeys) {
  std::vector<ScheduledKey> keys;
  std::string error;
  ASSERT_TRUE(ParseKeys("esc:3-7,key:0x1C@9,key:57@2", keys, error)) << error;
  ASSERT_EQ(keys.size(), 4u);
  EXPECT_EQ(keys[0].retrace, 3u);
  EXPECT_EQ(keys[0].scanCode, 0x01);
  EXPECT_EQ(keys[1].retrace, 7u);
  EXPECT_EQ(keys[1].scanCode, 0x81);
  EXPECT_EQ(keys[2].retrace, 9u);
  EXPECT_EQ(keys[2].scanCode, 0x1C);
  EXPECT_EQ(keys[3].retrace, 2u);
  EXPECT_EQ(keys[3].scanCode, 57);
}

// The cases cover a reversed range, retrace 0 (retraces start at 1), a range with no end, codes
// outside a byte, a non-number and an unknown item kind. Each spec is a single item, so the
// message must contain the whole spec.
TEST(CaptureKeys, MalformedItemsAreRefusedWithTheItemNamed) {
  for (const char* spec : {"esc:7-3", "esc:0-3", "esc:3", "key:256@1", "key:1@0", "key:x@1", "tab:1", "key:-1@2"}) {
    std::vector<ScheduledKey> keys;
    std::string error;
    EXPECT_FALSE(ParseKeys(spec, keys, error)) << spec;
    EXPECT_NE(error.find(spec), std::string::npos) << error;
  }
}

TEST(CaptureNumbers, RetracesAreDecimalAndKeyCodesDecimalOrHex) {
  std::vector<ScheduledKey> keys;
  std::string error;
  // A leading zero does not mean octal: 010 is ten, and 08 and 09 are valid. Hex is accepted for
  // the key code with either case of x, but not for a retrace.
  ASSERT_TRUE(ParseKeys("esc:010-011,key:010@08,key:0x10@09,key:0X1c@1", keys, error)) << error;
  const std::vector<std::pair<std::uint32_t, int>> expected = {{10, 0x01}, {11, 0x81}, {8, 10}, {9, 0x10}, {1, 0x1C}};
  ASSERT_EQ(keys.size(), expected.size());
  for (std::size_t i = 0; i < keys.size(); ++i) {
    EXPECT_EQ(keys[i].retrace, expected[i].first) << i;
    EXPECT_EQ(keys[i].scanCode, expected[i].second) << i;
  }
  CaptureOptions options;
  ASSERT_TRUE(ParseFrames("010,08-09", options, error)) << error;
  for (std::uint32_t r : {8u, 9u, 10u}) EXPECT_TRUE(options.WantsFrame(r)) << r;
  EXPECT_FALSE(options.WantsFrame(7));
  // Common library parsers would skip the leading blank or stop early at the x, the blank or the
  // e, so these check that the whole text must be digits. The last value does not fit in 32 bits.
  for (const char* bad : {"0x10", " 5", "5 ", "1e3", "99999999999"}) {
    CaptureOptions o;
    EXPECT_FALSE(ParseFrames(bad, o, error)) << "a retrace is decimal: '" << bad << "'";
  }
  // In turn: no digits after the prefix, 256 as a code, a letter that is no hex digit, and a hex
  // retrace.
  for (const char* bad : {"key:0x@1", "key:0x100@1", "key:0xG@1", "key:1@0x10"}) {
    std::vector<ScheduledKey> k;
    EXPECT_FALSE(ParseKeys(bad, k, error)) << bad;
  }
}

TEST(CaptureFrames, ListsRangesAndAll) {
  CaptureOptions options;
  std::string error;
  ASSERT_TRUE(ParseFrames("1,200-210", options, error)) << error;
  // Both ends of a range belong to it: 200 and 210 are wanted, 199 and 211 are not.
  for (std::uint32_t r : {1u, 200u, 205u, 210u}) EXPECT_TRUE(options.WantsFrame(r)) << r;
  for (std::uint32_t r : {2u, 199u, 211u}) EXPECT_FALSE(options.WantsFrame(r)) << r;
  CaptureOptions all;
  ASSERT_TRUE(ParseFrames("all", all, error));
  EXPECT_TRUE(all.WantsFrame(12345));
  for (const char* bad : {"0", "5-2", "a", "3-"}) {
    CaptureOptions o;
    EXPECT_FALSE(ParseFrames(bad, o, error)) << bad;
  }
}

TEST(CaptureOptions, UnknownArgumentsAndMissingValuesAreRefused) {
  std::string error;
  // The option stands last, so there is no value left for it to take.
  EXPECT_FALSE(ParseCaptureOptions({"--frames"}, error));
  EXPECT_FALSE(ParseCaptureOptions({"--bogus"}, error));
  const auto help = ParseCaptureOptions({"--help"}, error);
  ASSERT_TRUE(help);
  EXPECT_TRUE(help->help);
  // --raw takes no value; were it to swallow the next word, --out would be lost and outDir would
  // not be x.
  const auto options = ParseCaptureOptions({"--raw", "--out", "x", "--frames", "4"}, error);
  ASSERT_TRUE(options);
  EXPECT_TRUE(options->raw);
  EXPECT_EQ(options->outDir, "x");
}

// A newline at the end of the text adds no empty last line, so the size is the true line count.
// The retrace check below relies on that.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::stringstream stream(text);
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  return lines;
}

std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(CaptureRun, WritesTheTraceTheFramesAndTheRawDumps) {
  const auto out = std::filesystem::temp_directory_path() / ("intro-capture-" + std::to_string(::getpid()));
  std::filesystem::remove_all(out);
  // The shell opens the stdout file before the tool starts, when the output folder has just been
  // removed. That is why the file lies beside the folder and not in it.
  const std::string command = std::string("cd '") + INTRO_BUILD_DIR + "' && ./capture --keys esc:1-400 --frames 1,201 --raw --out '" +
                              out.string() + "' > '" + out.string() + ".stdout'";
  ASSERT_EQ(std::system(command.c_str()), 0);
  const auto stdoutLines = Lines(ReadAll(out.string() + ".stdout"));
  ASSERT_GE(stdoutLines.size(), 2u);
  EXPECT_EQ(stdoutLines[0], "return code 0");
  const auto trace = Lines(ReadAll(out / "trace.tsv"));
  // Three lines are the header and the two retraces indexed below.
  ASSERT_GE(trace.size(), 3u);
  EXPECT_EQ(trace[0], "retrace\tmode\tvisible_crc32\tdac_crc32");
  // One line is the header, so the others must match the retrace count printed by the tool.
  EXPECT_EQ(stdoutLines[1], "retraces " + std::to_string(trace.size() - 1));
  EXPECT_EQ(trace[1].substr(0, 5), "1\t03\t");  // the credit line in text mode
  EXPECT_EQ(trace[2].substr(0, 5), "2\t13\t");  // Esc ended its wait: graphics from retrace 2
  EXPECT_TRUE(std::filesystem::exists(out / "frame-00001.png"));
  // The screen dump is a full 64 KB, more than the 64,000 visible pixels. The palette is 256
  // entries of 3 bytes, and the text is 80 by 25 cells of 2 bytes.
  EXPECT_EQ(std::filesystem::file_size(out / "frame-00001.screen"), 65536u);
  EXPECT_EQ(std::filesystem::file_size(out / "frame-00001.dac"), 768u);
  EXPECT_EQ(std::filesystem::file_size(out / "frame-00001.text"), 4000u);
  // Retrace 2 appears in the trace but was not in --frames, so it gets no picture.
  EXPECT_FALSE(std::filesystem::exists(out / "frame-00002.png"));
  std::filesystem::remove_all(out);
  std::filesystem::remove(out.string() + ".stdout");
}

// Runs the built tool in the build folder; its status, and stdout and stderr together.
int RunCapture(const std::string& args, std::string& output) {
  const auto log = std::filesystem::temp_directory_path() / ("intro-capture-" + std::to_string(::getpid()) + ".log");
  // Stdout is redirected first and stderr is then joined to it; in the other order the error
  // messages would miss the log.
  const std::string command =
      std::string("cd '") + INTRO_BUILD_DIR + "' && ./capture " + args + " > '" + log.string() + "' 2>&1";
  const int status = std::system(command.c_str());
  output = ReadAll(log);
  std::filesystem::remove(log);
  // std::system gives a wait status, not an exit code, so it is unpacked here. -1 stands for a
  // shell that did not exit normally.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(CaptureRun, HelpPrintsTheUsageAndSucceeds) {
  std::string output;
  EXPECT_EQ(RunCapture("--help", output), 0);
  // Searching backwards from position 0 can match only at the start, so this means "begins with".
  EXPECT_EQ(output.rfind("usage: capture", 0), 0u) << output;
  EXPECT_NE(output.find("--frames LIST"), std::string::npos) << output;
}

// Each file the tool writes, on a full disk (/dev/full): a message naming it and status 1.
TEST(CaptureRun, AFailedWriteEndsWithAMessageAndStatusOne) {
  for (const char* file : {"trace.tsv", "frame-00001.png", "frame-00001.screen", "frame-00001.dac", "frame-00001.text"}) {
    const auto out = std::filesystem::temp_directory_path() / ("intro-capture-full-" + std::to_string(::getpid()));
    // The folder is made afresh for each file, so that only one of the five outputs fails at a
    // time.
    std::filesystem::remove_all(out);
    std::filesystem::create_directories(out);
    // /dev/full can be opened, but writes to it fail with "no space left", so the tool meets the
    // error while writing or closing.
    std::filesystem::create_symlink("/dev/full", out / file);
    std::string output;
    // --raw is needed because three of the five files are the raw dumps.
    EXPECT_EQ(RunCapture("--keys esc:1-400 --frames 1 --raw --out '" + out.string() + "'", output), 1) << file;
    EXPECT_NE(output.find("capture: cannot write " + (out / file).string()), std::string::npos) << file << ": " << output;
    // This deletes the link itself and does not follow it to the device.
    std::filesystem::remove_all(out);
  }
}

}  // namespace
