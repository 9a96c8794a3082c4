// The emulated PC's devices as the show relies on them.
#include <gtest/gtest.h>

#include "platform/dos.h"
#include "platform/headless.h"
#include "platform/interrupts.h"
#include "platform/machine.h"
#include "platform/machine_testing.h"
#include "platform/ports.h"
#include "platform/video_bios.h"
#include "platform/video_memory.h"

namespace {

// The index must go out first: the three data writes then fill that entry in the order red, green,
// blue.
void WriteDacEntry(std::uint8_t index, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  OutPort(PORT_DAC_WRITE_INDEX, index);
  OutPort(PORT_DAC_DATA, r);
  OutPort(PORT_DAC_DATA, g);
  OutPort(PORT_DAC_DATA, b);
}

TEST(Dac, KeepsTheLowSixBitsOfEachComponent) {
  // 64 and 65 do not fit in six bits: 64 & 63 is 0 and 65 & 63 is 1, while 63 passes unchanged.
  WriteDacEntry(7, 64, 65, 63);
  OutPort(PORT_DAC_READ_INDEX, 7);
  EXPECT_EQ(InPort(PORT_DAC_DATA), 0);
  EXPECT_EQ(InPort(PORT_DAC_DATA), 1);
  EXPECT_EQ(InPort(PORT_DAC_DATA), 63);
}

TEST(Dac, WriteAndReadIndicesMoveOnAfterThreeComponentsAndWrapAt255) {
  OutPort(PORT_DAC_WRITE_INDEX, 255);
  // The first three values fill entry 255 and the next three entry 0, at bytes 0 to 2 of the
  // table.
  for (std::uint8_t v : {1, 2, 3, 4, 5, 6}) OutPort(PORT_DAC_DATA, v);
  const std::uint8_t* dac = DacEntries();
  EXPECT_EQ(dac[255 * 3 + 2], 3);
  EXPECT_EQ(dac[0], 4);
  EXPECT_EQ(dac[2], 6);
  // Six reads from entry 255 cross the same wrap, so they return the values in the order they were
  // written.
  OutPort(PORT_DAC_READ_INDEX, 255);
  std::vector<int> read;
  for (int i = 0; i < 6; ++i) read.push_back(InPort(PORT_DAC_DATA));
  EXPECT_EQ(read, (std::vector<int>{1, 2, 3, 4, 5, 6}));
}

TEST(Dac, ReadingDoesNotMoveTheWriteIndex) {
  OutPort(PORT_DAC_WRITE_INDEX, 10);
  OutPort(PORT_DAC_DATA, 11);
  // The read index is set while entry 10 has only its red component. The two writes that follow
  // must still complete that entry, at bytes 31 and 32 (10 * 3 = 30 is its first), not land in
  // entry 40.
  OutPort(PORT_DAC_READ_INDEX, 40);
  InPort(PORT_DAC_DATA);
  OutPort(PORT_DAC_DATA, 12);
  OutPort(PORT_DAC_DATA, 13);
  EXPECT_EQ(DacEntries()[30], 11);
  EXPECT_EQ(DacEntries()[31], 12);
  EXPECT_EQ(DacEntries()[32], 13);
}

// The count must be 0 on entry, so this needs a clock that no earlier poll has moved. A retrace is
// counted when the bit goes to 1, not when it falls back to 0.
TEST(InputStatus, EveryPollMovesTheHeadlessClockToTheNextChangeOfTheRetraceBit) {
  EXPECT_EQ(HeadlessRetraceCount(), 0u);
  EXPECT_EQ(InPort(PORT_INPUT_STATUS) & INPUT_STATUS_RETRACE, INPUT_STATUS_RETRACE);
  EXPECT_TRUE(HeadlessInRetrace());
  EXPECT_EQ(HeadlessRetraceCount(), 1u);
  EXPECT_EQ(InPort(PORT_INPUT_STATUS) & INPUT_STATUS_RETRACE, 0);
  EXPECT_FALSE(HeadlessInRetrace());
  EXPECT_EQ(InPort(PORT_INPUT_STATUS) & INPUT_STATUS_RETRACE, INPUT_STATUS_RETRACE);
  EXPECT_EQ(HeadlessRetraceCount(), 2u);
}

TEST(InputStatus, KeysArriveAndTheHookRunsAtTheStartOfTheirRetrace) {
  std::vector<std::pair<std::uint32_t, int>> seen;
  HeadlessConfig config;
  config.keys = {{2, 0x01}, {3, 0x81}};
  // The hook reads the keyboard port itself, so each pair shows whether a key due at that retrace
  // is already in the port when the hook runs.
  config.onRetrace = [&](const DisplaySnapshot& d) { seen.emplace_back(d.retrace, InPort(PORT_KEYBOARD_DATA)); };
  HeadlessConfigure(config);
  // Each poll flips the retrace bit, so six polls start three retraces. No key is due at the
  // first, which still shows the initial 0x9C.
  for (int i = 0; i < 6; ++i) InPort(PORT_INPUT_STATUS);
  EXPECT_EQ(seen, (std::vector<std::pair<std::uint32_t, int>>{{1, 0x9C}, {2, 0x01}, {3, 0x81}}));
}

TEST(Keyboard, HoldsTheEnterReleaseAtStartAndTheLastCodeAfterwardsWithoutChangingOnRead) {
  EXPECT_EQ(InPort(PORT_KEYBOARD_DATA), 0x9C);
  DeliverScanCode(0x01);
  EXPECT_EQ(InPort(PORT_KEYBOARD_DATA), 0x01);
  // The second read must give the same code, as reading does not use it up.
  EXPECT_EQ(InPort(PORT_KEYBOARD_DATA), 0x01);
}

TEST(DisplayMemory, ReturnsWhatWasLastWrittenAcrossAll64K) {
  ScreenMemory[65535] = 9;
  // The cast turns 65536 into 0, so this write reaches the first byte and must leave the 9 at
  // 65535 alone.
  ScreenMemory[static_cast<std::uint16_t>(65535 + 1)] = 4;
  EXPECT_EQ(ScreenMemory[65535], 9);
  EXPECT_EQ(ScreenMemory[0], 4);
}

TEST(VideoBios, GraphicsModeClearsAllDisplayMemory) {
  // Fills all 65536 bytes, not just the 320 * 200 = 64000 visible ones, so that the 1536 beyond
  // the picture are checked too. The counter is an int because a 16-bit one would wrap before
  // reaching 65536.
  for (int i = 0; i < 65536; ++i) ScreenMemory[static_cast<std::uint16_t>(i)] = 0x5A;
  VideoBiosSetMode(VIDEO_MODE_GRAPHICS);
  EXPECT_EQ(CurrentVideoMode(), VIDEO_MODE_GRAPHICS);
  for (int i = 0; i < 65536; ++i) ASSERT_EQ(ScreenMemory[static_cast<std::uint16_t>(i)], 0) << i;
}

TEST(VideoBios, TextModeGivesABlankScreenWithTheCursorHome) {
  VideoBiosSetMode(VIDEO_MODE_GRAPHICS);
  // Leaves a character in cell 5 (byte 10) and moves the cursor away from home, so that the mode
  // change has something to reset.
  TextMemory[10] = 'X';
  VideoBiosSetCursor(5, 7);
  VideoBiosSetMode(VIDEO_MODE_TEXT);
  EXPECT_EQ(CurrentVideoMode(), VIDEO_MODE_TEXT);
  EXPECT_EQ(CursorRow(), 0);
  EXPECT_EQ(CursorColumn(), 0);
  // A cell is two bytes, the character and then its attribute; 0x07 is light grey on black.
  for (int cell = 0; cell < TEXT_COLUMNS * TEXT_ROWS; ++cell) {
    ASSERT_EQ(TextMemory[cell * 2], ' ') << cell;
    ASSERT_EQ(TextMemory[cell * 2 + 1], 0x07) << cell;
  }
  VideoBiosSetCursor(23, 0);
  EXPECT_EQ(CursorRow(), 23);
}

TEST(Dos, PrintsAtTheCursorVisiblyAndMovesIt) {
  // Only columns 78 and 79 are left in this row, so the third character must continue at column 0
  // of row 4.
  VideoBiosSetCursor(3, 78);
  DosPrintString("abc$def");
  EXPECT_EQ(TextMemory[(3 * 80 + 78) * 2], 'a');
  EXPECT_EQ(TextMemory[(3 * 80 + 79) * 2], 'b');
  EXPECT_EQ(TextMemory[(4 * 80 + 0) * 2], 'c');
  EXPECT_NE(TextMemory[(4 * 80 + 0) * 2 + 1] & 0x0F, 0);  // a visible colour
  EXPECT_EQ(TextMemory[(4 * 80 + 1) * 2], ' ');           // the '$' ends it
  EXPECT_EQ(CursorRow(), 4);
  EXPECT_EQ(CursorColumn(), 1);
  EXPECT_EQ(HeadlessPrinted(), (std::vector<std::string>{"abc"}));
}

TEST(Dos, PrintedTextReachesStandardErrorAsOneLine) {
  testing::internal::CaptureStderr();
  DosPrintString("    File or path not found!$");
  // The leading spaces stay, and a newline stands where the '$' ended the string.
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "    File or path not found!\n");
}

void ProgramThatEndsWith3() { DosTerminate(3); }

TEST(Dos, TerminateEndsAHeadlessRunWithItsReturnCode) {
  // The code given to DosTerminate comes back in the result, and the test goes on after the
  // program has ended.
  const HeadlessRunResult result = RunHeadless({}, ProgramThatEndsWith3);
  EXPECT_EQ(result.returnCode, 3);
}

TEST(Dos, MemoryResizeIsGrantedUnlessTheHostIsToldToRefuse) {
  EXPECT_TRUE(DosResizeMemoryBlock());
  // The grant above is the default; the refusal applies once the configuration is set.
  HeadlessConfig config;
  config.refuseMemoryResize = true;
  HeadlessConfigure(config);
  EXPECT_FALSE(DosResizeMemoryBlock());
}

TEST(Interrupts, EnabledAtStartAndFollowTheFlag) {
  EXPECT_TRUE(InterruptsEnabled());
  MaskInterrupts();
  EXPECT_FALSE(InterruptsEnabled());
  UnmaskInterrupts();
  EXPECT_TRUE(InterruptsEnabled());
  // One mask call gives a count of 1: neither unmasking nor asking for the state adds to it.
  EXPECT_EQ(InterruptMaskCount(), 1u);
}

}  // namespace
