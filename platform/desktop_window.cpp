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
// times down its column, as 32-bit XRGB pixels into `pixels`.
void Repeat(const RgbImage& image, int across, int down, std::uint8_t* pixels, int pitch) {
  const std::size_t rowBytes = static_cast<std::size_t>(image.width) * across * 4;
  for (int y = 0; y < image.height; ++y) {
    std::uint8_t* row = pixels + static_cast<std::ptrdiff_t>(y) * down * pitch;
    auto* out = reinterpret_cast<std::uint32_t*>(row);
    const std::uint8_t* source = image.rgb.data() + static_cast<std::size_t>(y) * image.width * 3;
    for (const std::uint8_t* pixel = source; pixel != source + image.width * 3; pixel += 3) {
      const std::uint32_t rgb = (std::uint32_t{pixel[0]} << 16) | (std::uint32_t{pixel[1]} << 8) | pixel[2];
      for (int i = 0; i < across; ++i) *out++ = rgb;
    }
    for (int i = 1; i < down; ++i) std::memcpy(row + static_cast<std::ptrdiff_t>(i) * pitch, row, rowBytes);
  }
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

bool DesktopWindow::Upload(const RgbImage& image, int across, int down) {
  const int width = image.width * across, height = image.height * down;
  if (texture_ == nullptr || width != textureWidth_ || height != textureHeight_) {
    if (texture_ != nullptr) SDL_DestroyTexture(texture_);
    // 32-bit pixels, which a software renderer filters without converting them first.
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, width, height);
    if (texture_ == nullptr) return false;
    SDL_SetTextureScaleMode(texture_, SDL_ScaleModeLinear);
    textureWidth_ = width;
    textureHeight_ = height;
  }
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(texture_, nullptr, &pixels, &pitch) != 0) return false;
  Repeat(image, across, down, static_cast<std::uint8_t*>(pixels), pitch);
  SDL_UnlockTexture(texture_);
  return true;
}

void DesktopWindow::Present(const DisplaySnapshot& display, bool redraw) {
  if (!DisplayChanged(display) && !redraw) return;
  const RgbImage image = RenderDisplay(display);
  int width = 0, height = 0;
  SDL_GetRendererOutputSize(renderer_, &width, &height);
  const SDL_Rect target = FourByThree(width, height);
  const int across = std::max(1, target.w / image.width);
  const int down = std::max(1, target.h / image.height);
  if (!Upload(image, across, down)) return;
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_RenderCopy(renderer_, texture_, nullptr, &target);
  SDL_RenderPresent(renderer_);
}
