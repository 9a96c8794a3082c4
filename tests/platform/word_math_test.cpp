#include "platform/word_math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

namespace {

std::int16_t ByLibrary(double value) { return Wrap16(static_cast<std::int32_t>(std::lrint(value))); }

// The rounding without the library call against the library's, at ties
// (which go to the even neighbour), next to them, at the edges of the range
// the additions serve and beyond it, and at values that wrap in a word.
TEST(RoundToWord, RoundsAsTheLibraryDoes) {
  const double inf = std::numeric_limits<double>::infinity();
  const double cases[] = {0.0,
                          -0.0,
                          0.5,
                          1.5,
                          2.5,
                          -0.5,
                          -1.5,
                          -2.5,
                          std::nextafter(0.5, 0.0),
                          std::nextafter(0.5, 1.0),
                          std::nextafter(-2.5, 0.0),
                          std::numeric_limits<double>::denorm_min(),
                          -std::numeric_limits<double>::denorm_min(),
                          32767.5,
                          -32768.5,
                          65535.5,
                          65536.49,
                          2147483647.5,
                          -2147483648.5,
                          4294967296.5,
                          std::nextafter(0x1p51, 0.0),
                          -std::nextafter(0x1p51, 0.0),
                          0x1p51 - 0.5,
                          0x1p51,
                          -0x1p51,
                          0x1p51 + 1.0,
                          0x1p52 + 1.0,
                          1e300,
                          -1e300,
                          inf,
                          -inf};
  for (const double value : cases) EXPECT_EQ(RoundToWord(value), ByLibrary(value)) << value;
  EXPECT_EQ(RoundToWord(std::numeric_limits<double>::quiet_NaN()),
            ByLibrary(std::numeric_limits<double>::quiet_NaN()));

  std::mt19937_64 random(7);
  std::uniform_real_distribution<double> wide(-1e7, 1e7);
  int differ = 0;
  for (int i = 0; i < 1'000'000; ++i) {
    const double value = wide(random);
    // Halves as well as arbitrary values.
    const double half = std::floor(value) + 0.5;
    differ += RoundToWord(value) != ByLibrary(value);
    differ += RoundToWord(half) != ByLibrary(half);
  }
  EXPECT_EQ(differ, 0);
}

}  // namespace
