// The built-in photograph that PictureBuffer starts with.
#include <gtest/gtest.h>

#include <array>

#include "assets/builtin_data.h"

namespace {

TEST(BuiltInPhotograph, Holds320By200GreyIndicesAndThreeMarksInRow0) {
  ASSERT_EQ(BuiltInPhotograph_SIZE, PHOTOGRAPH_SIZE);
  ASSERT_EQ(PHOTOGRAPH_SIZE, 320u * 200u);
  std::array<int, 16> uses{};
  int marks = 0;
  for (std::size_t i = 0; i < BuiltInPhotograph_SIZE; ++i) {
    const std::uint8_t pixel = BuiltInPhotograph[i];
    if (pixel == 63) {
      ++marks;
      EXPECT_LT(i, 320u) << "a mark at row " << i / 320;
    } else if (pixel < 16) {
      ++uses[pixel];
    } else {
      ADD_FAILURE() << "index " << int(pixel) << " at x " << i % 320 << ", y " << i / 320;
    }
  }
  EXPECT_EQ(marks, 3);
  // A real photograph, not a blank: every level of the ramp is used.
  for (int level = 0; level < 16; ++level) EXPECT_GT(uses[level], 0) << "index " << level;
}

}  // namespace
