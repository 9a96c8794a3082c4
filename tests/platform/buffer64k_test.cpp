/*
 * Checks that a 16-bit word written into a 64 KiB byte window is stored low byte first, that
 * offset 65535 puts its high byte at offset 0, and that no other byte changes.
 */
#include "platform/buffer64k.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

TEST(Buffer64K, WordsAreLittleEndianAndWrapAtTheWindowEnd) {
  std::vector<std::uint8_t> bytes(Buffer64K::SIZE, 0);
  const Buffer64K buffer{bytes.data()};

  // (offset written, value, the offset of its low byte and of its high byte)
  struct Case {
    std::uint16_t offset;
    std::uint16_t value;
    std::uint16_t lowAt, highAt;
  };
  for (const Case& c : {Case{0, 0x1234, 0, 1}, Case{1, 0xABCD, 1, 2}, Case{65534, 0x8001, 65534, 65535},
                        Case{65535, 0x5AA5, 65535, 0}}) {
    std::fill(bytes.begin(), bytes.end(), 0);
    buffer.SetWord(c.offset, c.value);
    EXPECT_EQ(bytes[c.lowAt], c.value & 0xFF) << c.offset;
    EXPECT_EQ(bytes[c.highAt], c.value >> 8) << c.offset;
    // No test value contains a zero byte, so exactly two bytes may be nonzero; a stray nonzero
    // write lowers this count.
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), 0), static_cast<long>(Buffer64K::SIZE) - 2) << c.offset;
    EXPECT_EQ(buffer.Word(c.offset), c.value) << c.offset;
    EXPECT_EQ(buffer.SignedWord(c.offset), static_cast<std::int16_t>(c.value)) << c.offset;
  }
}

}  // namespace
