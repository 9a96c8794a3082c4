#include "platform/desktop_window.h"

#include <SDL_opengl.h>

#include <algorithm>
#include <string>
#include <cstddef>
#include <cstring>

#include "platform/video_bios.h"

namespace {

// The largest rectangle of 4:3 that `width` x `height` holds, centred.
SDL_Rect FourByThree(int width, int height) {
  SDL_Rect target{0, 0, width, height};
  if (width * 3 > height * 4) {
    target.w = height * 4 / 3;
    target.x = (width - target.w) / 2;
  } else {
    target.h = width * 3 / 4;
    target.y = (height - target.h) / 2;
  }
  return target;
}

// Each pixel of `image` repeated `across` times along its row and `down`
// times down its column.
RgbImage Repeated(const RgbImage& image, int across, int down) {
  if (across == 1 && down == 1) return image;
  RgbImage large{image.width * across, image.height * down, {}};
  large.rgb.resize(static_cast<std::size_t>(large.width) * large.height * 3);
  const std::size_t rowBytes = static_cast<std::size_t>(large.width) * 3;
  for (int y = 0; y < image.height; ++y) {
    std::uint8_t* row = large.rgb.data() + static_cast<std::size_t>(y) * down * rowBytes;
    const std::uint8_t* source = image.rgb.data() + static_cast<std::size_t>(y) * image.width * 3;
    std::uint8_t* out = row;
    for (const std::uint8_t* pixel = source; pixel != source + image.width * 3; pixel += 3) {
      for (int i = 0; i < across; ++i, out += 3) {
        out[0] = pixel[0];
        out[1] = pixel[1];
        out[2] = pixel[2];
      }
    }
    for (int i = 1; i < down; ++i) std::memcpy(row + i * rowBytes, row, rowBytes);
  }
  return large;
}

// True when `renderer` draws through OpenGL that Mesa runs on the CPU, as
// where there is no GPU (a virtual X server, a remote desktop).
bool DrawsOnAnEmulatedGpu(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) != 0 || std::strncmp(info.name, "opengl", 6) != 0) return false;
  using GetString = const GLubyte*(APIENTRY*)(GLenum);
  const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const GLubyte* name = getString != nullptr ? getString(GL_RENDERER) : nullptr;
  if (name == nullptr) return false;
  const std::string rendererName = reinterpret_cast<const char*>(name);
  for (const char* emulated : {"llvmpipe", "softpipe", "Software Rasterizer", "SWR"}) {
    if (rendererName.find(emulated) != std::string::npos) return true;
  }
  return false;
}

}  // namespace

bool DesktopWindow::Open() {
  window_ = SDL_CreateWindow("intro", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, DEFAULT_WIDTH, DEFAULT_HEIGHT,
                             SDL_WINDOW_RESIZABLE);
  if (window_ == nullptr) return false;
  SDL_SetWindowMinimumSize(window_, SCREEN_WIDTH, SCREEN_WIDTH * 3 / 4);
  renderer_ = SDL_CreateRenderer(window_, -1, 0);
  if (renderer_ != nullptr && DrawsOnAnEmulatedGpu(renderer_) && SDL_GetHint(SDL_HINT_RENDER_DRIVER) == nullptr) {
    // SDL's own software renderer draws the same picture for less CPU than
    // OpenGL emulated on the CPU.
    SDL_DestroyRenderer(renderer_);
    renderer_ = nullptr;
  }
  if (renderer_ == nullptr) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  return renderer_ != nullptr;
}

void DesktopWindow::Close() {
  if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);  // its textures with it
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  renderer_ = nullptr;
  window_ = nullptr;
  texture_ = nullptr;
}

// Notes what the display shows now; true when it differs from what the
// window shows. A window drawn in software costs far more than the compare.
bool DesktopWindow::DisplayChanged(const DisplaySnapshot& display) {
  const bool graphics = display.mode == VIDEO_MODE_GRAPHICS;
  const std::uint8_t* visible = graphics ? display.screen : display.text;
  const std::size_t size = graphics ? VISIBLE_GRAPHICS_BYTES : VISIBLE_TEXT_BYTES;
  const bool same = shownValid_ && display.mode == shownMode_ && std::memcmp(shown_.data(), visible, size) == 0 &&
                    std::memcmp(shownDac_.data(), display.dac, shownDac_.size()) == 0;
  if (same) return false;
  shownValid_ = true;
  shownMode_ = display.mode;
  std::memcpy(shown_.data(), visible, size);
  std::memcpy(shownDac_.data(), display.dac, shownDac_.size());
  return true;
}

bool DesktopWindow::Upload(const RgbImage& image) {
  if (texture_ == nullptr || image.width != textureWidth_ || image.height != textureHeight_) {
    if (texture_ != nullptr) SDL_DestroyTexture(texture_);
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB24, SDL_TEXTUREACCESS_STREAMING, image.width,
                                 image.height);
    if (texture_ == nullptr) return false;
    SDL_SetTextureScaleMode(texture_, SDL_ScaleModeLinear);
    textureWidth_ = image.width;
    textureHeight_ = image.height;
  }
  return SDL_UpdateTexture(texture_, nullptr, image.rgb.data(), image.width * 3) == 0;
}

void DesktopWindow::Present(const DisplaySnapshot& display, bool redraw) {
  if (!DisplayChanged(display) && !redraw) return;
  const RgbImage image = RenderDisplay(display);
  int width = 0, height = 0;
  SDL_GetRendererOutputSize(renderer_, &width, &height);
  const SDL_Rect target = FourByThree(width, height);
  const int across = std::max(1, target.w / image.width);
  const int down = std::max(1, target.h / image.height);
  if (!Upload(Repeated(image, across, down))) return;
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_RenderCopy(renderer_, texture_, nullptr, &target);
  SDL_RenderPresent(renderer_);
}
