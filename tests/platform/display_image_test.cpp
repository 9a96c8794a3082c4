// The display as the monitor shows it: text attributes and DAC entries as RGB.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "platform/display_image.h"
#include "platform/video_bios.h"

namespace {

using Rgb = std::array<int, 3>;

Rgb PixelAt(const RgbImage& image, int x, int y) {
  const std::size_t i = (static_cast<std::size_t>(y) * image.width + x) * 3;
  return {image.rgb[i], image.rgb[i + 1], image.rgb[i + 2]};
}

// The memories a display is drawn from, all zero.
struct Memories {
  std::vector<std::uint8_t> screen = std::vector<std::uint8_t>(65536, 0);
  std::vector<std::uint8_t> dac = std::vector<std::uint8_t>(768, 0);
  std::vector<std::uint8_t> text = std::vector<std::uint8_t>(32768, 0);

  RgbImage Render(std::uint8_t mode) const {
    DisplaySnapshot display;
    display.mode = mode;
    display.screen = screen.data();
    display.dac = dac.data();
    display.text = text.data();
    return RenderDisplay(display);
  }
};

TEST(DisplayImage, TextCellsShowTheirAttributeColoursWithTheBlinkBitIgnored) {
  struct Case {
    std::uint8_t attribute;
    Rgb foreground, background;
  };
  const Case cases[] = {
      {0x07, {0xAA, 0xAA, 0xAA}, {0x00, 0x00, 0x00}},
      {0x1E, {0xFF, 0xFF, 0x55}, {0x00, 0x00, 0xAA}},
      {0x6C, {0xFF, 0x55, 0x55}, {0xAA, 0x55, 0x00}},
      {0xF9, {0x55, 0x55, 0xFF}, {0xAA, 0xAA, 0xAA}},  // bit 7 blinks; the background stays grey
  };
  Memories m;
  // Each case's attribute on a lower half block (0xDC: font rows 4 to 7 with seven columns set, the
  // eighth clear) in row 2. Each font row is drawn twice: cell rows 0 to 7 are clear, 8 to 15 set.
  for (int i = 0; i < 4; ++i) {
    m.text[(2 * 80 + i) * 2] = 0xDC;
    m.text[(2 * 80 + i) * 2 + 1] = cases[i].attribute;
  }
  const RgbImage image = m.Render(VIDEO_MODE_TEXT);
  ASSERT_EQ(image.width, 640);
  ASSERT_EQ(image.height, 400);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(PixelAt(image, i * 8, 2 * 16 + 7), cases[i].background) << i;       // font row 3's second line
    EXPECT_EQ(PixelAt(image, i * 8, 2 * 16 + 8), cases[i].foreground) << i;       // font row 4's first line
    EXPECT_EQ(PixelAt(image, i * 8 + 6, 2 * 16 + 15), cases[i].foreground) << i;  // the 8th row drawn twice
    EXPECT_EQ(PixelAt(image, i * 8 + 7, 2 * 16 + 15), cases[i].background) << i;
  }
  EXPECT_EQ(PixelAt(image, 0, 0), (Rgb{0, 0, 0}));  // character 0, attribute 0
}

TEST(DisplayImage, GraphicsPixelsShowTheirDacEntryWidenedToEightBits) {
  Memories m;
  m.dac[5 * 3 + 0] = 63;
  m.dac[5 * 3 + 1] = 32;
  m.dac[5 * 3 + 2] = 1;
  m.screen[199 * 320 + 319] = 5;
  const RgbImage image = m.Render(VIDEO_MODE_GRAPHICS);
  ASSERT_EQ(image.width, 320);
  ASSERT_EQ(image.height, 200);
  EXPECT_EQ(PixelAt(image, 319, 199), (Rgb{255, 130, 4}));
  EXPECT_EQ(PixelAt(image, 0, 0), (Rgb{0, 0, 0}));
}

}  // namespace
