// convert-photo: turns a photograph into the show's built-in picture, 320x200
// indices of the palette's first grey ramp (display entries 0 to 15), and a
// preview of it. Run once by hand; its output is committed in assets/.
//
//   convert-photo INPUT.png PICTURE.pgm PREVIEW.png [X Y WIDTH HEIGHT]
//
// The crop rectangle (in input pixels; by default the largest centred 4:3
// one) fills the picture. The 320x200 picture fills a 4:3 screen, so a 4:3
// crop keeps the photograph's proportions as the viewer sees them. The tones
// are levelled, resampled by area and error-diffused in linear light onto the
// ramp's brightness. Three pixels of index 63 mark the top row. The preview
// shows the picture through the ramp at 640x480, as on a 4:3 screen.
#include <png.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "assets/base_palette.h"
#include "platform/display_image.h"
#include "tools/common/png_image.h"

namespace {

constexpr int WIDTH = 320, HEIGHT = 200, LEVELS = 16;
constexpr int PREVIEW_WIDTH = 640, PREVIEW_HEIGHT = 480;
constexpr std::uint8_t MARK = 63;
constexpr int MARK_COLUMNS[3] = {40, 160, 280};
// Tones below the first and above the last of these fractions of the pixels
// are clipped when levelling.
constexpr double CLIP_DARK = 0.005, CLIP_BRIGHT = 0.995;

struct Grey {
  int width = 0, height = 0;
  std::vector<double> light;  // linear light, 0 to 1, row by row
  double& at(int x, int y) { return light[std::size_t(y) * width + x]; }
};

double SrgbToLinear(double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); }

bool ReadPhoto(const char* path, Grey& grey) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path)) {
    std::fprintf(stderr, "convert-photo: %s: %s\n", path, image.message);
    return false;
  }
  image.format = PNG_FORMAT_RGB;
  std::vector<png_byte> rgb(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) {
    std::fprintf(stderr, "convert-photo: %s: %s\n", path, image.message);
    return false;
  }
  grey.width = int(image.width), grey.height = int(image.height);
  grey.light.resize(std::size_t(grey.width) * grey.height);
  for (std::size_t i = 0; i < grey.light.size(); ++i) {
    grey.light[i] = 0.2126 * SrgbToLinear(rgb[3 * i] / 255.0) + 0.7152 * SrgbToLinear(rgb[3 * i + 1] / 255.0) +
                    0.0722 * SrgbToLinear(rgb[3 * i + 2] / 255.0);
  }
  return true;
}

// Each picture pixel is the mean of the crop area it covers.
Grey Resample(Grey& photo, double x0, double y0, double w, double h) {
  Grey out{WIDTH, HEIGHT, std::vector<double>(std::size_t(WIDTH) * HEIGHT)};
  const double sx = w / WIDTH, sy = h / HEIGHT;
  for (int y = 0; y < HEIGHT; ++y) {
    for (int x = 0; x < WIDTH; ++x) {
      const double left = x0 + x * sx, top = y0 + y * sy;
      double sum = 0, weight = 0;
      for (int py = int(top); py < std::min(int(std::ceil(top + sy)), photo.height); ++py) {
        const double wy = std::min(top + sy, py + 1.0) - std::max(top, double(py));
        for (int px = int(left); px < std::min(int(std::ceil(left + sx)), photo.width); ++px) {
          const double wx = std::min(left + sx, px + 1.0) - std::max(left, double(px));
          sum += wx * wy * photo.at(px, py);
          weight += wx * wy;
        }
      }
      out.at(x, y) = sum / weight;
    }
  }
  return out;
}

// Stretches the tones so that the clipped extremes become black and white.
void Level(Grey& grey) {
  std::vector<double> sorted = grey.light;
  std::sort(sorted.begin(), sorted.end());
  const double dark = sorted[std::size_t(CLIP_DARK * double(sorted.size() - 1))];
  const double bright = sorted[std::size_t(CLIP_BRIGHT * double(sorted.size() - 1))];
  for (double& v : grey.light) v = std::clamp((v - dark) / (bright - dark), 0.0, 1.0);
}

// The linear light of the ramp's sixteen entries as the monitor shows them.
std::array<double, LEVELS> RampLight() {
  std::array<double, LEVELS> light{};
  for (int n = 0; n < LEVELS; ++n) {
    const int stored = (n + PALETTE_ROTATION) % 256;
    light[std::size_t(n)] = SrgbToLinear(BasePalette[std::size_t(stored) * 3] / 63.0);
  }
  return light;
}

// Floyd-Steinberg error diffusion along serpentine rows.
std::vector<std::uint8_t> Dither(Grey grey, const std::array<double, LEVELS>& ramp) {
  std::vector<std::uint8_t> indices(std::size_t(WIDTH) * HEIGHT);
  for (int y = 0; y < HEIGHT; ++y) {
    const bool leftwards = y % 2 == 1;
    const int step = leftwards ? -1 : 1;
    for (int i = 0; i < WIDTH; ++i) {
      const int x = leftwards ? WIDTH - 1 - i : i;
      const double want = grey.at(x, y);
      int best = 0;
      for (int n = 1; n < LEVELS; ++n) {
        if (std::abs(ramp[std::size_t(n)] - want) < std::abs(ramp[std::size_t(best)] - want)) best = n;
      }
      indices[std::size_t(y) * WIDTH + x] = std::uint8_t(best);
      const double error = want - ramp[std::size_t(best)];
      const auto spread = [&](int dx, int dy, double share) {
        const int tx = x + dx * step, ty = y + dy;
        if (tx >= 0 && tx < WIDTH && ty < HEIGHT) grey.at(tx, ty) += error * share;
      };
      spread(1, 0, 7.0 / 16), spread(-1, 1, 3.0 / 16), spread(0, 1, 5.0 / 16), spread(1, 1, 1.0 / 16);
    }
  }
  return indices;
}

bool WritePicture(const char* path, const std::vector<std::uint8_t>& indices) {
  std::ofstream out(path, std::ios::binary);
  out << "P5\n" << WIDTH << " " << HEIGHT << "\n255\n";
  out.write(reinterpret_cast<const char*>(indices.data()), std::streamsize(indices.size()));
  if (!out) std::fprintf(stderr, "convert-photo: cannot write %s\n", path);
  return bool(out);
}

bool WritePreview(const char* path, const std::vector<std::uint8_t>& indices) {
  std::vector<std::uint8_t> rgb(std::size_t(PREVIEW_WIDTH) * PREVIEW_HEIGHT * 3);
  for (int y = 0; y < PREVIEW_HEIGHT; ++y) {
    for (int x = 0; x < PREVIEW_WIDTH; ++x) {
      const int index = indices[std::size_t(y * HEIGHT / PREVIEW_HEIGHT) * WIDTH + x * WIDTH / PREVIEW_WIDTH];
      const std::uint8_t* entry = &BasePalette[std::size_t((index + PALETTE_ROTATION) % 256) * 3];
      for (int c = 0; c < 3; ++c) {
        rgb[(std::size_t(y) * PREVIEW_WIDTH + x) * 3 + std::size_t(c)] = DacToRgb(entry[c]);
      }
    }
  }
  std::string error;
  if (!WritePng(path, PREVIEW_WIDTH, PREVIEW_HEIGHT, rgb.data(), error)) {
    std::fprintf(stderr, "convert-photo: %s\n", error.c_str());
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4 && argc != 8) {
    std::fprintf(stderr, "usage: convert-photo INPUT.png PICTURE.pgm PREVIEW.png [X Y WIDTH HEIGHT]\n");
    return 2;
  }
  Grey photo;
  if (!ReadPhoto(argv[1], photo)) return 1;
  double w = std::min(double(photo.width), photo.height * 4.0 / 3), h = w * 3 / 4;
  double x = (photo.width - w) / 2, y = (photo.height - h) / 2;
  if (argc == 8) x = std::atof(argv[4]), y = std::atof(argv[5]), w = std::atof(argv[6]), h = std::atof(argv[7]);
  if (w < 1 || h < 1 || x < 0 || y < 0 || x + w > photo.width || y + h > photo.height) {
    std::fprintf(stderr, "convert-photo: the crop lies outside the %dx%d photograph\n", photo.width, photo.height);
    return 1;
  }
  Grey picture = Resample(photo, x, y, w, h);
  Level(picture);
  std::vector<std::uint8_t> indices = Dither(picture, RampLight());
  for (int column : MARK_COLUMNS) indices[std::size_t(column)] = MARK;
  return WritePicture(argv[2], indices) && WritePreview(argv[3], indices) ? 0 : 1;
}
