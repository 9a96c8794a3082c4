/*
 * Turns a display snapshot into an RGB image, choosing the graphics or the text path by the
 * snapshot's mode. Graphics pixels are looked up in the snapshot's own DAC, while text takes its
 * colours from a fixed table, so DAC changes don't show in text mode. Any mode other than graphics
 * is drawn as text.
 */
#include "platform/display_image.h"

#include "platform/video_bios.h"
#include "platform/video_memory.h"

namespace {

// The sixteen colours of the text attribute, as 8-bit RGB.
struct TextRgb {
  std::uint8_t colours[16][3];
};
constexpr TextRgb TEXT_RGB = [] {
  TextRgb table{};
  for (int i = 0; i < 16; ++i) {
    for (int c = 0; c < 3; ++c) table.colours[i][c] = DacToRgb(TEXT_COLOURS[i][c]);
  }
  return table;
}();

RgbImage RenderGraphics(const DisplaySnapshot& display) {
  RgbImage image{SCREEN_WIDTH, SCREEN_HEIGHT, {}};
  image.rgb.resize(VISIBLE_GRAPHICS_BYTES * 3);
  for (std::size_t i = 0; i < VISIBLE_GRAPHICS_BYTES; ++i) {
    // A DAC entry is three bytes, so pixel value 5 reads its red, green and blue from bytes 15 to
    // 17.
    const std::uint8_t* entry = display.dac + display.screen[i] * 3;
    for (int c = 0; c < 3; ++c) image.rgb[i * 3 + c] = DacToRgb(entry[c]);
  }
  return image;
}

// Each font row is shown twice, so the 8x8 glyphs fill 8x16 cells.
RgbImage RenderText(const DisplaySnapshot& display) {
  const std::uint8_t* font = VideoBiosGetFont8x8();
  RgbImage image{TEXT_SCREEN_WIDTH, TEXT_SCREEN_HEIGHT, {}};
  image.rgb.resize(static_cast<std::size_t>(image.width) * image.height * 3);
  for (int row = 0; row < TEXT_ROWS; ++row) {
    for (int column = 0; column < TEXT_COLUMNS; ++column) {
      const std::uint8_t* cell = display.text + (row * TEXT_COLUMNS + column) * 2;
      const std::uint8_t* glyph = font + cell[0] * 8;
      const std::uint8_t* foreground = TEXT_RGB.colours[cell[1] & 0x0F];
      // Only three bits select the background, so the attribute's top bit has no effect: 0x9F
      // gives colour 15 on colour 1.
      const std::uint8_t* background = TEXT_RGB.colours[(cell[1] >> 4) & 0x07];
      for (int y = 0; y < TEXT_CELL_HEIGHT; ++y) {
        const std::uint8_t bits = glyph[y / 2];
        for (int x = 0; x < TEXT_CELL_WIDTH; ++x) {
          const std::uint8_t* colour = (bits & (0x80 >> x)) ? foreground : background;
          const std::size_t pixel =
              (static_cast<std::size_t>(row * TEXT_CELL_HEIGHT + y) * image.width + column * TEXT_CELL_WIDTH + x) * 3;
          for (int c = 0; c < 3; ++c) image.rgb[pixel + c] = colour[c];
        }
      }
    }
  }
  return image;
}

}  // namespace

RgbImage RenderDisplay(const DisplaySnapshot& display) {
  return display.mode == VIDEO_MODE_GRAPHICS ? RenderGraphics(display) : RenderText(display);
}
