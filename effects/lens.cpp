#include "effects/lens.h"

#include "assets/data_segment.h"
#include "assets/shared_state.h"
#include "platform/video_memory.h"
#include "platform/word_math.h"

std::int16_t lensX = 0;
std::int16_t lensY = 0;

float lensPosX = 40.0f;
float lensPosY = 40.0f;
float lensVelX = 3.8f;
float lensVelY = 0.0f;
float lensAccX = 0.0f;
float lensAccY = 0.25f;
std::uint16_t lensReturningX = 0;
std::uint16_t lensReturningY = 0;
std::int16_t lensMinX = 10;
std::int16_t lensMaxX = 180;
std::int16_t lensMaxY = 50;
std::int16_t lensScreenX = 40;
std::int16_t lensScreenY = 40;

namespace {

// One box pixel: the plain picture outside the lens circle, the magnified
// and recoloured one inside it.
std::uint8_t LensPixel(std::uint8_t plain, const Buffer64K& picture, std::uint16_t base, std::uint16_t target) {
  return target == 0 ? plain
                     : static_cast<std::uint8_t>(picture[static_cast<std::uint16_t>(base + target)] +
                                                 LENS_COLOUR_OFFSET);
}

}  // namespace

void DrawLens() {
  const std::uint16_t base = Offset320(textX, textY);
  // Local copies of the buffers, so that a screen store does not force a
  // reload of their base pointers for every pixel; same 16-bit offsets.
  const Buffer64K screen = ScreenMemory;
  const Buffer64K picture = PictureBuffer;
  const Buffer64K map = LensMap;
  const std::uint16_t width = lensWidth;
  // The same walk as ScanLensWindow: from the box's bottom-right pixel,
  // (lensX + lensWidth, lensY + lensHeight), backwards, the map in step.
  std::uint16_t rowEnd = Offset320(lensX + lensWidth, lensY + lensHeight);
  std::uint16_t entry = LENS_MAP_END;
  for (std::uint16_t row = lensHeight; row != 0; --row) {
    if (width != 0 && rowEnd >= width - 1 && entry >= 2 * (width - 1)) {
      // Neither the row's pixels nor its map entries pass offset 0 (all rows
      // but those of a box that reaches above the screen), so plain pointers
      // reach the same bytes. The entries lie at even offsets, so an entry's
      // high byte is the next byte up, never wrapped to offset 0.
      std::uint8_t* const target = screen.Bytes();
      const std::uint8_t* const plain = picture.Bytes();
      const std::uint8_t* const words = map.Bytes();
      const int rowStart = rowEnd - (width - 1);
      for (int pixel = rowEnd, word = entry; pixel >= rowStart; --pixel, word -= 2) {
        target[pixel] = LensPixel(plain[pixel], picture, base, static_cast<std::uint16_t>(words[word] | words[word + 1] << 8));
      }
      entry = static_cast<std::uint16_t>(entry - 2 * width);
    } else {
      std::uint16_t pixel = rowEnd;
      for (std::uint16_t column = width; column != 0; --column) {
        screen[pixel] = LensPixel(picture[pixel], picture, base, map.Word(entry));
        entry = static_cast<std::uint16_t>(entry - 2);
        --pixel;
      }
    }
    rowEnd = static_cast<std::uint16_t>(rowEnd - 320);
  }
}

void MoveLens() {
  if (lensReturningX == 0) {
    lensPosX = lensPosX + lensVelX;
    lensScreenX = RoundToWord(lensPosX);
    lensVelX = lensVelX + lensAccX;
    if (lensScreenX > lensMaxX) lensReturningX = 1;
  } else {
    lensPosX = lensPosX - lensVelX;
    lensScreenX = RoundToWord(lensPosX);
    if (lensScreenX < lensMinX)
      lensReturningX = 0;
    else
      lensVelX = lensVelX - lensAccX;
  }

  // Both ways the lens falls by lensAccY a frame, and both ways the flag
  // turns at the floor, so a change of flag is a bounce.
  if (lensReturningY == 0) {
    lensPosY = lensPosY + lensVelY;
    lensScreenY = RoundToWord(lensPosY);
    if (lensScreenY > lensMaxY)
      lensReturningY = 1;
    else
      lensVelY = lensVelY + lensAccY;
  } else {
    lensPosY = lensPosY - lensVelY;
    lensScreenY = RoundToWord(lensPosY);
    lensVelY = lensVelY - lensAccY;
    if (lensScreenY > lensMaxY) lensReturningY = 0;
  }
}
