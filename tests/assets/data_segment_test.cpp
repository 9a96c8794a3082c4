// The data segment around the picture: the photograph, 16 zero bytes, then
// the object model, whose first bytes are the picture buffer's last ones.
#include <gtest/gtest.h>

#include "assets/builtin_data.h"
#include "assets/data_segment.h"

namespace {

TEST(DataSegment, LaysThePhotographTheGapAndTheModelOutInOrder) {
  for (std::uint16_t i = 0; i < PICTURE_SIZE; ++i) ASSERT_EQ(PictureBuffer[i], BuiltInPhotograph[i]) << i;
  for (std::uint16_t i = PICTURE_SIZE; i < OBJECT_MODEL_START; ++i) EXPECT_EQ(PictureBuffer[i], 0) << i;
  for (std::uint16_t i = 0; i < OBJECT_MODEL_SIZE; ++i) ASSERT_EQ(ObjectModel[i], BuiltInObjectModel[i]) << i;
  EXPECT_EQ(&PictureBuffer[OBJECT_MODEL_START], &ObjectModel[0]);
}

// The clear before the zoom stops one byte short of the buffer's end, and the
// zoom reads that byte as picture: it must be 0 from the start.
TEST(DataSegment, ThePictureBuffersLastByteIsZero) {
  EXPECT_EQ(PictureBuffer[65535], 0);
}

}  // namespace
