// The lens over the revealed picture, the bug turning over the picture and
// coming nearer, and the same presented through the sine wobble.
#include <cstdint>

#include "assets/shared_state.h"
#include "effects/lens.h"
#include "effects/lens_tables.h"
#include "effects/wobble.h"
#include "render3d/render3d.h"
#include "text/text_styles.h"
#include "timeline/lens_object_wobble.h"
#include "timeline/primitives.h"
#include "timeline/scene_loop.h"

namespace {

constexpr std::int32_t LENS_FRAMES = 800;
constexpr std::int32_t OBJECT_OVER_PICTURE_FRAMES = 100;
constexpr std::int32_t WOBBLE_FRAMES = 200;
constexpr std::int16_t LENS_SIZE = 148;
constexpr int LENS_PALETTE_ENTRIES = 32;  // the picture's colours 0 to 31
constexpr std::uint8_t LENS_PALETTE_FIRST = 64;
constexpr std::uint8_t LENS_BRIGHTENING = 4;

// The object slides towards the middle and comes nearer while these hold.
constexpr std::int16_t SLIDE_END_TX = 0;
constexpr std::int16_t SLIDE_END_TY = -20;
constexpr std::int16_t APPROACH_END_TZ = -1200;
constexpr std::int16_t SLIDE_STEP_TX = 3;
constexpr std::int16_t SLIDE_STEP_TY = 2;
constexpr std::int16_t APPROACH_STEP_TZ = 10;
constexpr std::uint16_t WOBBLE_PHASE_STEP = 8;

// Entries 64 to 95 become entries 0 to 31 as they stand now, each component
// raised by 4 (the DAC keeps six bits, so 60 to 63 come round to 0 to 3):
// the picture's colours seen through the lens.
void SetLensColours() {
  for (int j = LENS_PALETTE_ENTRIES - 1; j >= 0; --j) {
    DacColour colour = ReadDacEntry(static_cast<std::uint8_t>(j));
    for (std::uint8_t& component : colour) component = static_cast<std::uint8_t>(component + LENS_BRIGHTENING);
    SetDacEntry(static_cast<std::uint8_t>(LENS_PALETTE_FIRST + j), colour);
  }
}

void DrawObjectOverPicture() {
  CopyBackground();
  TransformObject();
  SortFaces();
  DrawObject();
}

}  // namespace

void TurnObject() {
  FirstPart.angleX += 2;
  FirstPart.angleY -= 5;
  FirstPart.angleZ += 8;
}

void LensScene() {
  BuildAngleTable();
  BuildDistanceTable();
  lensWidth = LENS_SIZE;
  lensHeight = LENS_SIZE;
  BuildLensMap();
  SetLensColours();
  RunSceneLoop(LENS_FRAMES, [] {
    // The box and the picture origin both follow the position of the frame before.
    lensX = lensScreenX;
    textX = lensScreenX;
    lensY = lensScreenY;
    textY = lensScreenY;
    WaitRetrace();
    DrawLens();
    MoveLens();
  });
}

void ObjectOverPicture() {
  fullBandMode = FULL_BAND_ON;
  RunSceneLoop(OBJECT_OVER_PICTURE_FRAMES, [] {
    DrawObjectOverPicture();
    WaitRetrace();
    PresentBand();
    if (FirstPart.tx <= SLIDE_END_TX) FirstPart.tx += SLIDE_STEP_TX;
    if (FirstPart.ty <= SLIDE_END_TY) FirstPart.ty += SLIDE_STEP_TY;
    if (FirstPart.tz >= APPROACH_END_TZ) FirstPart.tz -= APPROACH_STEP_TZ;
    TurnObject();
  });
}

void WobbleScene() {
  fullBandMode = FULL_BAND_ON;
  RunSceneLoop(WOBBLE_FRAMES, [] {
    DrawObjectOverPicture();
    WaitRetrace();
    PresentWobbled();
    TurnObject();
    animPhase = static_cast<std::uint16_t>(animPhase + WOBBLE_PHASE_STEP);
  });
}
