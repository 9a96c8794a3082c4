// The timeline's display and input primitives.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "platform/headless.h"
#include "platform/machine.h"
#include "platform/machine_testing.h"
#include "platform/ports.h"
#include "platform/video_memory.h"
#include "timeline/primitives.h"

namespace {

// Reads the stored components directly, three bytes an entry, so checks made through it do not
// depend on ReadDacEntry.
const std::uint8_t* DisplayEntry(int i) { return DacEntries() + i * 3; }

TEST(DacEntry, IsWrittenAsIndexThenThreeComponentsAndReadBackAsTheDacKeepsIt) {
  std::vector<std::pair<int, int>> writes;
  // The observer holds a reference to the local vector, so it has to be removed before the test
  // returns. It sees values as sent: 64 is logged whole although the DAC keeps 0.
  ObservePortWrites([&](std::uint16_t port, std::uint8_t value) { writes.emplace_back(port, value); });
  SetDacEntry(200, {1, 64, 63});
  const DacColour read = ReadDacEntry(200);
  ObservePortWrites({});
  const std::vector<std::pair<int, int>> expected = {
      {PORT_DAC_WRITE_INDEX, 200}, {PORT_DAC_DATA, 1}, {PORT_DAC_DATA, 64}, {PORT_DAC_DATA, 63},
      {PORT_DAC_READ_INDEX, 200}};
  EXPECT_EQ(writes, expected);
  EXPECT_EQ(read, (DacColour{1, 0, 63}));  // six bits kept: 64 reads as 0
  EXPECT_EQ(ReadDacEntry(201), (DacColour{DisplayEntry(201)[0], DisplayEntry(201)[1], DisplayEntry(201)[2]}));
}

// Stored entry n goes to display entry (n + 251) mod 256: 0 lands on 251, 5 wraps to 0 and 255
// ends on 250. Three data writes for each of the 256 entries make 768.
TEST(LoadPalette, WritesEveryStoredEntryToItsRotatedDisplayEntry) {
  std::vector<int> indices;
  int dataWrites = 0;
  ObservePortWrites([&](std::uint16_t port, std::uint8_t value) {
    if (port == PORT_DAC_WRITE_INDEX) indices.push_back(value);
    if (port == PORT_DAC_DATA) ++dataWrites;
  });
  LoadPalette();
  ObservePortWrites({});
  ASSERT_EQ(indices.size(), 256u);
  EXPECT_EQ(dataWrites, 768);
  EXPECT_EQ(std::vector<int>(indices.begin(), indices.begin() + 6), (std::vector<int>{251, 252, 253, 254, 255, 0}));
  EXPECT_EQ(indices.back(), 250);
}

TEST(LoadPalette, GivesTheRampsOfTheShow) {
  LoadPalette();
  for (int i = 251; i <= 255; ++i) {
    // The OR is zero only when all three components are zero.
    EXPECT_EQ(DisplayEntry(i)[0] | DisplayEntry(i)[1] | DisplayEntry(i)[2], 0) << "entry " << i;
  }
  const int greys[] = {0, 3, 7, 12, 16, 20, 24, 29, 33, 37, 41};
  for (int n = 0; n < 11; ++n) {
    for (int c = 0; c < 3; ++c) EXPECT_EQ(DisplayEntry(240 + n)[c], greys[n]) << "entry " << 240 + n;
  }
  EXPECT_EQ(DisplayEntry(15)[0], 63);
  EXPECT_EQ(DisplayEntry(15)[1], 63);
  EXPECT_EQ(DisplayEntry(15)[2], 63);
  struct Case {
    int entry, r, g, b;
  };
  // Apart from 0, 40 and 230, these are the last entries of blocks of sixteen, where a palette
  // rotated by one place too many or too few is likely to show.
  for (const Case& c : {Case{0, 0, 0, 0}, Case{31, 0, 0, 63}, Case{40, 33, 0, 0}, Case{63, 0, 63, 0},
                        Case{79, 63, 63, 0}, Case{95, 0, 63, 63}, Case{111, 63, 0, 63}, Case{127, 50, 50, 50},
                        Case{143, 33, 33, 33}, Case{159, 18, 18, 18}, Case{175, 52, 0, 0}, Case{191, 39, 0, 0},
                        Case{207, 27, 0, 0}, Case{223, 0, 40, 0}, Case{239, 63, 33, 0}, Case{230, 24, 12, 0}}) {
    EXPECT_EQ(DisplayEntry(c.entry)[0], c.r) << "entry " << c.entry;
    EXPECT_EQ(DisplayEntry(c.entry)[1], c.g) << "entry " << c.entry;
    EXPECT_EQ(DisplayEntry(c.entry)[2], c.b) << "entry " << c.entry;
  }
}

// The count is compared with n itself, so the test needs a machine that has not yet counted a
// retrace. Returning outside the retrace matters: a wait that returned at its start could let the
// next call see the same one again.
TEST(WaitRetrace, TakesOneRetraceAndReturnsAtItsEnd) {
  for (std::uint32_t n = 1; n <= 3; ++n) {
    WaitRetrace();
    EXPECT_EQ(HeadlessRetraceCount(), n);
    EXPECT_FALSE(HeadlessInRetrace());
  }
}

TEST(WaitFrames, CountsRetracesAndStopsAfterTheFirstRetraceWithEscDown) {
  struct Case {
    const char* name;
    std::uint32_t frames;
    std::uint32_t escFrom;  // 0: never
    std::uint32_t expected;
  };
  for (const Case& c : {Case{"no key", 100, 0, 100}, Case{"one frame", 1, 0, 1}, Case{"one frame, Esc held", 1, 1, 1},
                        Case{"Esc held", 300, 1, 1}, Case{"Esc at retrace 40", 100, 40, 40}}) {
    // Clears the key state, or Esc held in one case would cut the next one short.
    ResetMachine();
    HeadlessConfig config;
    // Keys are scheduled by absolute retrace number, so the case's relative number is added to the
    // current count.
    if (c.escFrom != 0) config.keys = {{HeadlessRetraceCount() + c.escFrom, 0x01}};
    HeadlessConfigure(config);
    const std::uint32_t start = HeadlessRetraceCount();
    // Esc is checked after a retrace has been waited for, so even a key held from the start costs
    // one; Esc at retrace 40 ends a wait of 100 after 40.
    WaitFrames(c.frames);
    EXPECT_EQ(HeadlessRetraceCount() - start, c.expected) << c.name;
  }
}

TEST(CheckEscape, TrueOnlyWhileEscIsTheLastKeyEvent) {
  EXPECT_FALSE(CheckEscape());
  DeliverScanCode(0x01);
  EXPECT_TRUE(CheckEscape());
  // Asking twice shows that the check does not consume the key event.
  EXPECT_TRUE(CheckEscape());
  DeliverScanCode(0x81);
  EXPECT_FALSE(CheckEscape());
  DeliverScanCode(0x01);
  DeliverScanCode(0x1E);  // another key pressed while Esc is still down
  EXPECT_FALSE(CheckEscape());
}

// The whole window is filled first, so the bytes on both sides of each edge can be compared: 31999
// and 64000 keep their 7, while 32000 and 63999 become 0.
TEST(ClearLowerHalf, ClearsRows100To199Only) {
  for (int i = 0; i < 65536; ++i) ScreenMemory[static_cast<std::uint16_t>(i)] = 7;
  ClearLowerHalf();
  EXPECT_EQ(ScreenMemory[99 * 320 + 319], 7);
  EXPECT_EQ(ScreenMemory[100 * 320], 0);
  EXPECT_EQ(ScreenMemory[199 * 320 + 319], 0);
  EXPECT_EQ(ScreenMemory[64000], 7);
}

TEST(Modes, GraphicsModeStartsBlackAndTextModePutsTheCursorOnRow23) {
  // A non-zero pixel is planted so that the later 0 proves the mode switch cleared the screen.
  ScreenMemory[123] = 5;
  EnterGraphicsMode();
  EXPECT_EQ(CurrentVideoMode(), 0x13);
  EXPECT_EQ(ScreenMemory[123], 0);
  RestoreTextMode();
  EXPECT_EQ(CurrentVideoMode(), 0x03);
  // Rows count from 0, so 23 is the last but one of the 25 text rows.
  EXPECT_EQ(CursorRow(), 23);
  EXPECT_EQ(CursorColumn(), 0);
}

}  // namespace
