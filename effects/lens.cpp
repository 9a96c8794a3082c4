#include "effects/lens.h"

#include <cmath>

#include "assets/data_segment.h"
#include "platform/video_memory.h"
#include "text/text_styles.h"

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

void DrawLens() {
  const std::uint16_t base = Offset320(textX, textY);
  // Local copies of the buffers, so that a screen store does not force a
  // reload of their base pointers for every pixel; same 16-bit offsets.
  const Buffer64K screen = ScreenMemory;
  const Buffer64K picture = PictureBuffer;
  const Buffer64K map = LensMap;
  // The box's bottom-right pixel is (lensX + lensWidth, lensY + lensHeight).
  ScanLensWindow(Offset320(lensX + lensWidth, lensY + lensHeight),
                 [base, screen, picture, map](std::uint16_t pixel, std::uint16_t entry) {
                   const std::uint16_t target = map.Word(entry);
                   screen[pixel] = target == 0 ? picture[pixel]
                                               : static_cast<std::uint8_t>(
                                                     picture[static_cast<std::uint16_t>(base + target)] +
                                                     LENS_COLOUR_OFFSET);
                 });
}

namespace {

// Nearest whole pixel, ties to even.
std::int16_t ScreenCoordinate(float position) { return static_cast<std::int16_t>(std::lrint(position)); }

}  // namespace

void MoveLens() {
  if (lensReturningX == 0) {
    lensPosX = lensPosX + lensVelX;
    lensScreenX = ScreenCoordinate(lensPosX);
    lensVelX = lensVelX + lensAccX;
    if (lensScreenX > lensMaxX) lensReturningX = 1;
  } else {
    lensPosX = lensPosX - lensVelX;
    lensScreenX = ScreenCoordinate(lensPosX);
    if (lensScreenX < lensMinX)
      lensReturningX = 0;
    else
      lensVelX = lensVelX - lensAccX;
  }

  // Both ways the lens falls by lensAccY a frame, and both ways the flag
  // turns at the floor, so a change of flag is a bounce.
  if (lensReturningY == 0) {
    lensPosY = lensPosY + lensVelY;
    lensScreenY = ScreenCoordinate(lensPosY);
    if (lensScreenY > lensMaxY)
      lensReturningY = 1;
    else
      lensVelY = lensVelY + lensAccY;
  } else {
    lensPosY = lensPosY - lensVelY;
    lensScreenY = ScreenCoordinate(lensPosY);
    lensVelY = lensVelY - lensAccY;
    if (lensScreenY > lensMaxY) lensReturningY = 0;
  }
}
