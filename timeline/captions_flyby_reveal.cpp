// The first three scenes: the opening captions on the black screen, the bug's
// fly-by from the lower right to the upper left, and the reveal of the
// photograph under the bug's last frame by a palette fade.
#include <cmath>
#include <cstdint>

#include "assets/data_segment.h"
#include "assets/shared_state.h"
#include "platform/video_memory.h"
#include "render3d/render3d.h"
#include "text/text_styles.h"
#include "text/text_table.h"
#include "timeline/captions_flyby_reveal.h"
#include "timeline/intro.h"
#include "timeline/primitives.h"
#include "timeline/scene_loop.h"

std::uint8_t FadeTargetTable[FADE_TARGET_TABLE_SIZE] = {};
std::uint8_t fadeTarget[3] = {};

namespace {

// One opening caption: where it goes, how it is drawn, and the waits and
// clears after it.
struct CaptionStep {
  void (*draw)();
  bool keepPosition;  // drawn where the caption before it was
  std::int16_t x, y;
  std::uint32_t wait;
  bool clearLowerHalf;
  std::uint32_t waitAfterClear;  // 0: none
};

constexpr CaptionStep OPENING_CAPTIONS[] = {
    {DrawTextSmooth2x2, false, 10, 20, 100, false, 0},   // "   This intro is"
    {DrawTextSmooth2x2, false, 10, 60, 100, false, 0},   // "   designed for"
    {DrawTextSmooth3x4, false, 20, 120, 100, false, 0},  // "Windows  '95"
    {DrawTextSmooth2x2, false, 200, 170, 80, true, 0},   // "Boooo!!"
    {DrawTextSmooth2x2, true, 0, 0, 100, true, 0},       // "Oops!"
    {DrawTextSmooth3x4, false, 20, 120, 120, true, 0},   // "Veldrana '95"
    {DrawTextSmooth2x2, false, 100, 170, 100, true, 80}, // "Ummmm....Heh?"
    {DrawTextSmooth3x4, false, 20, 120, 140, false, 0},  // "Kormunde '95"
    {DrawTextSmooth2x2, false, 200, 170, 100, false, 0}, // "Hö."
};

constexpr std::int32_t FLY_BY_FRAMES = 200;
constexpr std::int16_t FLY_START_TX = 390;
constexpr std::int16_t FLY_START_TY = 310;
constexpr std::int16_t FLY_END_TX = -190;  // tx moves while it is at least this
constexpr std::int16_t FLY_END_TY = -80;
constexpr std::int16_t FLY_STEP_TX = 3;
constexpr std::int16_t FLY_STEP_TY = 2;
constexpr std::uint16_t FLY_PHASE_STEP = 5;
constexpr std::int16_t FLY_CAPTION_X = 10;
constexpr std::int16_t FLY_CAPTION_Y = 180;

constexpr std::uint8_t BLACKOUT_FIRST_ENTRY = 240;
constexpr int BLACKOUT_ENTRIES = 32;  // 240 to 255, then 0 to 15
constexpr std::uint16_t CAPTION_ROWS_START = 48000;  // row 150
constexpr std::uint16_t CAPTION_ROWS_SIZE = 16000;   // rows 150 to 199
constexpr std::int16_t REVEAL_CAPTION_X = 10;
constexpr std::int16_t REVEAL_CAPTION_Y = 10;
constexpr std::int32_t FADE_STEPS = 64;
constexpr int FADE_ENTRIES = 32;

void SetBlackoutPalette() {
  for (int i = 0; i < BLACKOUT_ENTRIES; ++i) {
    SetDacEntry(static_cast<std::uint8_t>(BLACKOUT_FIRST_ENTRY + i), {0, 0, 0});
  }
}

// Triple k holds 64 - 2k: one above the largest component for the first.
void BuildFadeTargetTable() {
  for (int k = 0; k < FADE_ENTRIES; ++k) {
    for (int c = 0; c < 3; ++c) FadeTargetTable[k * 3 + c] = static_cast<std::uint8_t>(64 - 2 * k);
  }
}

// Every non-zero pixel on the screen becomes part of the picture.
void MergeScreenIntoPicture() {
  for (std::uint16_t offset = 0; offset < PICTURE_SIZE; ++offset) {
    if (ScreenMemory[offset] != 0) PictureBuffer[offset] = ScreenMemory[offset];
  }
}

void ShowPicture() {
  for (std::uint16_t offset = 0; offset < PICTURE_SIZE; ++offset) ScreenMemory[offset] = PictureBuffer[offset];
}

// One fade step: each of entries 0 to 31 moves one step towards its target,
// taken from FadeTargetTable read backwards from its last byte. A component
// written as 64 is kept by the DAC as 0.
void FadeStep() {
  int tableByte = FADE_TARGET_TABLE_SIZE - 1;
  for (int i = 0; i < FADE_ENTRIES; ++i) {
    DacColour colour = ReadDacEntry(static_cast<std::uint8_t>(i));
    for (std::uint8_t& target : fadeTarget) target = FadeTargetTable[tableByte--];
    for (int c = 0; c < 3; ++c) {
      const bool below = static_cast<std::int8_t>(colour[c]) < static_cast<std::int8_t>(fadeTarget[c]);
      if (below) ++colour[c];
    }
    SetDacEntry(static_cast<std::uint8_t>(i), colour);
  }
}

}  // namespace

std::int16_t FlyWobbleAngle(std::uint16_t phase) {
  const double radians = static_cast<double>(static_cast<std::int16_t>(phase)) / FLY_WOBBLE_DIVISOR;
  return static_cast<std::int16_t>(
      std::nearbyint(std::sin(radians) * FLY_WOBBLE_AMPLITUDE + FLY_WOBBLE_CENTRE));
}

void OpeningCaptions() {
  for (const CaptionStep& step : OPENING_CAPTIONS) {
    if (!step.keepPosition) {
      textX = step.x;
      textY = step.y;
    }
    step.draw();
    WaitFrames(step.wait);
    if (step.clearLowerHalf) ClearLowerHalf();
    if (step.waitAfterClear != 0) WaitFrames(step.waitAfterClear);
  }
}

void FlyBy() {
  FirstPart.tx = FLY_START_TX;
  FirstPart.ty = FLY_START_TY;
  FirstPart.tz = 0;
  currentTexture = ObjectTexture;
  RunSceneLoop(FLY_BY_FRAMES, [] {
    ClearBand();
    TransformObject();
    SortFaces();
    DrawObject();
    WaitRetrace();
    PresentBand();
    if (frameCounter <= CAPTION_FRAMES) {
      // The caption goes straight onto the presented frame; stepping back
      // keeps the cursor on it for the next frame.
      textX = FLY_CAPTION_X;
      textY = FLY_CAPTION_Y;
      DrawTextSmallDim();
      textCursor = static_cast<std::uint16_t>(textCursor - TEXT_FLY_BY_CAPTION_SIZE);
    }
    if (FirstPart.tx >= FLY_END_TX) FirstPart.tx -= FLY_STEP_TX;
    if (FirstPart.ty >= FLY_END_TY) FirstPart.ty -= FLY_STEP_TY;
    FirstPart.angleZ = FlyWobbleAngle(animPhase);
    animPhase = static_cast<std::uint16_t>(animPhase + FLY_PHASE_STEP);
  });
  textCursor = static_cast<std::uint16_t>(textCursor + TEXT_FLY_BY_CAPTION_SIZE);
}

void PictureReveal() {
  SetBlackoutPalette();
  BuildFadeTargetTable();
  for (std::uint16_t i = 0; i < CAPTION_ROWS_SIZE; ++i) {
    ScreenMemory[static_cast<std::uint16_t>(CAPTION_ROWS_START + i)] = 0;
  }
  textX = REVEAL_CAPTION_X;
  textY = REVEAL_CAPTION_Y;
  DrawTextSmall();
  MergeScreenIntoPicture();
  ShowPicture();
  RunSceneLoop(FADE_STEPS, [] {
    WaitRetrace();
    WaitRetrace();
    FadeStep();
  });
}
