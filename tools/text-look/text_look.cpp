// text-look: draws every string of the text table in the style the show
// draws it with and writes the pictures as PNG files, for looking at.
//
//   text-look OUTPUT_FOLDER [SCALE]
//
// opening-1.png ... opening-5.png: the opening captions, each picture the
//   screen as it stands before the lower half is cleared (and at the end);
// scene-captions.png: the fly-by caption (colour 8) and the reveal caption
//   (colour 16), in their places;
// greetings.png: the four greetings, in the glyph colour of the credits;
// credits.png: the TextBand after each credits line, raw indices as greys.
// Screens go through the DAC with entries 0 to 31 the yellow ramp (2j, 2j, 0).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/display_image.h"
#include "platform/machine.h"
#include "platform/ports.h"
#include "platform/video_bios.h"
#include "platform/video_memory.h"
#include "text/font.h"
#include "text/text_styles.h"
#include "text/text_table.h"
#include "text/texture_buffer.h"
#include "tools/common/png_image.h"

namespace {

std::string outputFolder;
int scale = 3;

void Write(const std::string& name, const RgbImage& image) {
  RgbImage scaled{image.width * scale, image.height * scale, {}};
  scaled.rgb.resize(static_cast<std::size_t>(scaled.width) * scaled.height * 3);
  for (int y = 0; y < scaled.height; ++y)
    for (int x = 0; x < scaled.width; ++x)
      std::memcpy(&scaled.rgb[(static_cast<std::size_t>(y) * scaled.width + x) * 3],
                  &image.rgb[(static_cast<std::size_t>(y / scale) * image.width + x / scale) * 3], 3);
  std::string error;
  const std::string path = outputFolder + "/" + name;
  if (!WritePng(path, scaled.width, scaled.height, scaled.rgb.data(), error)) {
    std::fprintf(stderr, "text-look: %s\n", error.c_str());
    std::exit(1);
  }
  std::printf("%s\n", path.c_str());
}

void WriteScreen(const std::string& name) { Write(name, RenderDisplay(CurrentDisplay(0))); }

void BlackScreenWithYellowRamp() {
  VideoBiosSetMode(VIDEO_MODE_GRAPHICS);
  OutPort(PORT_DAC_WRITE_INDEX, 0);
  for (int j = 0; j < 32; ++j) {
    for (std::uint8_t component : {std::uint8_t(2 * j), std::uint8_t(2 * j), std::uint8_t(0)})
      OutPort(PORT_DAC_DATA, component);
  }
}

void Capture(std::uint8_t colour) {
  glyphColour = colour;
  CaptureFont();
}

void ClearLowerHalf() { std::memset(ScreenMemory.Bytes() + 100 * 320, 0, 100 * 320); }

struct Step {
  void (*style)();
  std::int16_t x, y;
  const char* pictureAfter;  // written after the step, then the lower half cleared
};

// Draws a run of texts as the show does, from `firstText` on, on a black screen.
template <std::size_t N>
void DrawRun(const Step (&steps)[N], std::uint16_t firstText, std::uint8_t colour) {
  BlackScreenWithYellowRamp();
  Capture(colour);
  textCursor = firstText;
  for (const Step& step : steps) {
    textX = step.x;
    textY = step.y;
    step.style();
    if (step.pictureAfter != nullptr) {
      WriteScreen(step.pictureAfter);
      ClearLowerHalf();
    }
  }
}

void OpeningCaptions() {
  const Step steps[] = {
      {DrawTextSmooth2x2, 10, 20, nullptr},           {DrawTextSmooth2x2, 10, 60, nullptr},
      {DrawTextSmooth3x4, 20, 120, nullptr},          {DrawTextSmooth2x2, 200, 170, "opening-1.png"},
      {DrawTextSmooth2x2, 200, 170, "opening-2.png"}, {DrawTextSmooth3x4, 20, 120, "opening-3.png"},
      {DrawTextSmooth2x2, 100, 170, "opening-4.png"}, {DrawTextSmooth3x4, 20, 120, nullptr},
      {DrawTextSmooth2x2, 200, 170, "opening-5.png"},
  };
  DrawRun(steps, TEXT_CAPTIONS, 32);
}

void SceneCaptions() {
  const Step steps[] = {
      {DrawTextSmallDim, 10, 180, nullptr},
      {DrawTextSmall, 10, 10, "scene-captions.png"},
  };
  DrawRun(steps, TEXT_FLY_BY_CAPTION, 32);
}

void Greetings() {
  const Step steps[] = {
      {DrawTextSmooth3x4, 80, 10, nullptr},
      {DrawTextSmooth2x2, 80, 80, nullptr},
      {DrawTextSmooth2x2, 130, 120, nullptr},
      {DrawTextSmooth2x2, 140, 160, "greetings.png"},
  };
  DrawRun(steps, TEXT_GREETINGS, 31);
}

// Every credits line as the banner gets it: the band cleared, the line drawn.
void Credits() {
  constexpr int LINES = 14, GAP = 2, STRIP = TEXT_BAND_ROWS + GAP;
  Capture(31);
  RgbImage image{TEXTURE_WIDTH, LINES * STRIP, {}};
  image.rgb.assign(static_cast<std::size_t>(image.width) * image.height * 3, 0x40);
  textCursor = TEXT_CREDITS;
  for (int line = 0; line < LINES; ++line) {
    ClearTextBand();
    DrawTextToTexture();
    for (int row = 0; row < TEXT_BAND_ROWS; ++row) {
      for (int column = 0; column < TEXTURE_WIDTH; ++column) {
        const std::uint8_t value = TextureBuffer[static_cast<std::uint16_t>(TEXT_BAND_OFFSET + row * TEXTURE_WIDTH + column)];
        const std::uint8_t grey = static_cast<std::uint8_t>(value >= 32 ? 255 : value * 8);
        std::memset(&image.rgb[(static_cast<std::size_t>(line * STRIP + row) * image.width + column) * 3], grey, 3);
      }
    }
  }
  Write("credits.png", image);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: text-look OUTPUT_FOLDER [SCALE]\n");
    return 2;
  }
  outputFolder = argv[1];
  if (argc == 3) scale = std::max(1, std::atoi(argv[2]));
  OpeningCaptions();
  SceneCaptions();
  Greetings();
  Credits();
  return 0;
}
