// The credits on a wobbling banner above the turning bug, with their
// reflection; the zoom into the last credits frame; the greetings.
#include <cstdint>

#include "assets/data_segment.h"
#include "assets/shared_state.h"
#include "effects/reflection_blur_zoom.h"
#include "render3d/render3d.h"
#include "text/font.h"
#include "text/text_styles.h"
#include "text/text_table.h"
#include "text/texture_buffer.h"
#include "timeline/credits_zoom_greetings.h"
#include "timeline/lens_object_wobble.h"
#include "timeline/primitives.h"
#include "timeline/scene_loop.h"

std::uint16_t lineFrames = 0;
std::uint16_t blurCountdown = 0;

namespace {

constexpr std::int32_t CREDITS_FRAME_BOUND = 2000;  // the end test comes first
constexpr std::uint8_t CREDITS_GLYPH_COLOUR = 31;
constexpr std::uint16_t BLUR_FIRST_LINE = 1;  // line 1 is blurred from its first frame
constexpr std::uint16_t BLUR_LATER_LINES = 3; // later lines from their third
constexpr std::uint16_t CREDITS_PHASE_STEP = 5;
constexpr std::uint16_t CORNER_PHASE_STEP = 2;

constexpr std::int32_t ZOOM_FRAMES = 160;
constexpr std::uint16_t PICTURE_TAIL_START = 64000;
constexpr std::uint16_t PICTURE_TAIL_END = 65534;  // the buffer's last byte is left alone

// The four palette ramps of the credits: entries 0, 64, 128 and 192 onward,
// each of 32 entries given as a function of j.
struct CreditsRamp {
  std::uint8_t first;
  std::uint8_t red, green, blue;     // constant part
  std::uint8_t redJ, greenJ, blueJ;  // times j
};
constexpr CreditsRamp CREDITS_RAMPS[] = {
    {0, 0, 0, 0, 2, 2, 0},     // (2j, 2j, 0): the credits' yellow
    {64, 0, 10, 0, 0, 0, 2},   // (0, 10, 2j)
    {128, 0, 10, 20, 2, 0, 0}, // (2j, 10, 20): colours 0 to 31 reflected
    {192, 0, 0, 0, 0, 0, 2},   // (0, 0, 2j): colours 64 to 95 reflected
};
constexpr int CREDITS_RAMP_ENTRIES = 32;

void SetCreditsPalette() {
  for (const CreditsRamp& ramp : CREDITS_RAMPS) {
    for (int j = 0; j < CREDITS_RAMP_ENTRIES; ++j) {
      SetDacEntry(static_cast<std::uint8_t>(ramp.first + j), {static_cast<std::uint8_t>(ramp.red + ramp.redJ * j),
                                                               static_cast<std::uint8_t>(ramp.green + ramp.greenJ * j),
                                                               static_cast<std::uint8_t>(ramp.blue + ramp.blueJ * j)});
    }
  }
}

// The next credits line into the text band; the banner starts again from below.
void StartCreditsLine(std::uint16_t blurDelay) {
  ClearTextBand();
  DrawTextToTexture();
  blurCountdown = blurDelay;
  bannerTop = BANNER_START_TOP;
  animPhase = 0;
  lineFrames = LINE_FRAMES;
}

// One credits frame; true when the last line has run its frames.
bool CreditsFrame() {
  ClearBand();
  TransformObject();
  SortFaces();
  DrawObject();
  BuildTextQuad();
  currentTexture = TextureBuffer;
  DrawTransparentPolygon(BANNER_RECORD_OFFSET);
  ReflectBackBuffer();
  currentTexture = ObjectTexture;
  WaitRetrace();
  PresentBand();
  TurnObject();
  animPhase = static_cast<std::uint16_t>(animPhase + CREDITS_PHASE_STEP);
  cornerPhase = static_cast<std::int16_t>(cornerPhase + CORNER_PHASE_STEP);
  if (--blurCountdown == 0) {
    BlurTextBand();
    blurCountdown = 1;
  }
  bannerTop = static_cast<std::int16_t>(bannerTop - BANNER_RISE);
  if (--lineFrames == 0) {
    StartCreditsLine(BLUR_LATER_LINES);
    if (textCursor == TEXT_CREDITS_END) return true;
  }
  return false;
}

// Each side of the source rectangle moves in until it passes the centre.
void ZoomFrame() {
  WaitRetrace();
  ZoomPicture();
  if (zoomLeft <= 159) zoomLeft = static_cast<std::int16_t>(zoomLeft + 2);
  if (zoomTop <= 99) zoomTop = static_cast<std::int16_t>(zoomTop + 1);
  if (zoomRight >= 160) zoomRight = static_cast<std::int16_t>(zoomRight - 2);
  if (zoomBottom >= 100) zoomBottom = static_cast<std::int16_t>(zoomBottom - 1);
}

struct Greeting {
  std::int16_t x, y;
  void (*draw)();
  std::uint32_t wait;
};
constexpr Greeting GREETINGS[] = {
    {80, 10, DrawTextSmooth3x4, 100},   // "KREETZ:"
    {80, 80, DrawTextSmooth2x2, 50},    // "kALVOSTREN"
    {130, 120, DrawTextSmooth2x2, 50},  // "DRUE"
    {140, 160, DrawTextSmooth2x2, 300}, // "QX!"
};

}  // namespace

void CreditsBanner() {
  SetCreditsPalette();
  glyphColour = CREDITS_GLYPH_COLOUR;
  CaptureFont();
  textCursor = TEXT_CREDITS;
  StartCreditsLine(BLUR_FIRST_LINE);
  RunSceneLoop(CREDITS_FRAME_BOUND, CreditsFrame);
}

void ZoomScene() {
  SaveScreenToPicture();
  zoomLeft = 0;
  zoomTop = 0;
  zoomRight = 319;
  zoomBottom = 199;
  for (std::uint16_t i = PICTURE_TAIL_START; i <= PICTURE_TAIL_END; ++i) PictureBuffer[i] = 0;
  RunSceneLoop(ZOOM_FRAMES, ZoomFrame);
}

void Greetings() {
  // The blank-out: the last credits band covers rows 0 to 198.
  ClearBand();
  PresentBand();
  textCursor = TEXT_GREETINGS;
  for (const Greeting& greeting : GREETINGS) {
    textX = greeting.x;
    textY = greeting.y;
    greeting.draw();
    WaitFrames(greeting.wait);
  }
}
