// render-look OUT.png: draws the bug with the show's renderer at several
// turns and depths, over black, and writes the frames as one sheet in the
// base palette's colours.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "assets/base_palette.h"
#include "render3d/render3d.h"
#include "tools/common/png_image.h"

namespace {

struct View {
  int tx, ty, tz, angleX, angleY, angleZ;
};

// The fly-by's start of view and rocking, then the turning object of the
// later scenes as it comes near.
const View VIEWS[] = {
    {0, 0, 0, 0, 0, 0},          {0, 0, 0, 0, 0, 320},        {0, 0, -1000, 0, 0, 311},
    {0, 0, -600, 40, 0, 0},      {0, 0, -600, 0, 70, 0},      {0, 0, -1000, 180, 0, 0},
    {0, 0, -800, 60, -25, 345},  {0, 0, -1000, 130, -325, 40}, {0, 0, -1000, 200, -500, 1111},
};
constexpr int COLUMNS = 3;

void DrawView(const View& v) {
  std::memset(BackBuffer.Bytes(), 0, Buffer64K::SIZE);
  FirstPart.tx = static_cast<std::int16_t>(v.tx);
  FirstPart.ty = static_cast<std::int16_t>(v.ty);
  FirstPart.tz = static_cast<std::int16_t>(v.tz);
  FirstPart.angleX = static_cast<std::int16_t>(v.angleX);
  FirstPart.angleY = static_cast<std::int16_t>(v.angleY);
  FirstPart.angleZ = static_cast<std::int16_t>(v.angleZ);
  currentTexture = ObjectTexture;
  TransformObject();
  SortFaces();
  DrawObject();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: render-look OUT.png\n");
    return 2;
  }
  const int count = static_cast<int>(sizeof VIEWS / sizeof VIEWS[0]);
  const int rows = (count + COLUMNS - 1) / COLUMNS;
  const int width = COLUMNS * SCREEN_WIDTH, height = rows * SCREEN_HEIGHT;
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width) * height * 3);
  for (int i = 0; i < count; ++i) {
    DrawView(VIEWS[i]);
    const int left = (i % COLUMNS) * SCREEN_WIDTH, top = (i / COLUMNS) * SCREEN_HEIGHT;
    for (int y = 0; y < SCREEN_HEIGHT; ++y) {
      for (int x = 0; x < SCREEN_WIDTH; ++x) {
        const int stored = (BackBuffer[static_cast<std::uint16_t>(y * SCREEN_WIDTH + x)] + PALETTE_ROTATION) % 256;
        std::uint8_t* out = &rgb[((static_cast<std::size_t>(top + y) * width) + left + x) * 3];
        for (int c = 0; c < 3; ++c) {
          const int v = BasePalette[stored * 3 + c];
          out[c] = static_cast<std::uint8_t>((v << 2) | (v >> 4));
        }
      }
    }
  }
  std::string error;
  if (!WritePng(argv[1], width, height, rgb.data(), error)) {
    std::fprintf(stderr, "render-look: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
