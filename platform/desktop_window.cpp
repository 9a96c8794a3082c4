#include "platform/desktop_window.h"

#include <algorithm>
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

}  // namespace

bool DesktopWindow::Open() {
  window_ = SDL_CreateWindow("intro", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, DEFAULT_WIDTH, DEFAULT_HEIGHT,
                             SDL_WINDOW_RESIZABLE);
  if (window_ == nullptr) return false;
  SDL_SetWindowMinimumSize(window_, SCREEN_WIDTH, SCREEN_WIDTH * 3 / 4);
  renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_TARGETTEXTURE);
  if (renderer_ == nullptr) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  return renderer_ != nullptr;
}

void DesktopWindow::Close() {
  if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);  // its textures with it
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  renderer_ = nullptr;
  window_ = nullptr;
  image_ = upscaled_ = nullptr;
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

bool DesktopWindow::UploadImage(const RgbImage& image) {
  if (image_ == nullptr || image.width != imageWidth_ || image.height != imageHeight_) {
    if (image_ != nullptr) SDL_DestroyTexture(image_);
    image_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB24, SDL_TEXTUREACCESS_STREAMING, image.width,
                               image.height);
    if (image_ == nullptr) return false;
    SDL_SetTextureScaleMode(image_, SDL_ScaleModeNearest);
    imageWidth_ = image.width;
    imageHeight_ = image.height;
  }
  return SDL_UpdateTexture(image_, nullptr, image.rgb.data(), image.width * 3) == 0;
}

// The render target that holds the display at whole multiples, or null
// where the renderer has none.
SDL_Texture* DesktopWindow::Upscaled(int width, int height) {
  if (upscaled_ != nullptr && width == upscaledWidth_ && height == upscaledHeight_) return upscaled_;
  if (upscaled_ != nullptr) SDL_DestroyTexture(upscaled_);
  // 32-bit pixels: the format that a software renderer filters linearly.
  upscaled_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET, width, height);
  if (upscaled_ != nullptr) SDL_SetTextureScaleMode(upscaled_, SDL_ScaleModeLinear);
  upscaledWidth_ = width;
  upscaledHeight_ = height;
  return upscaled_;
}

void DesktopWindow::Present(const DisplaySnapshot& display, bool redraw) {
  if (!DisplayChanged(display) && !redraw) return;
  const RgbImage image = RenderDisplay(display);
  if (!UploadImage(image)) return;
  int width = 0, height = 0;
  SDL_GetRendererOutputSize(renderer_, &width, &height);
  const SDL_Rect target = FourByThree(width, height);
  const int across = std::max(1, target.w / image.width);
  const int down = std::max(1, target.h / image.height);
  SDL_Texture* upscaled = Upscaled(image.width * across, image.height * down);
  if (upscaled != nullptr && SDL_SetRenderTarget(renderer_, upscaled) == 0) {
    SDL_RenderCopy(renderer_, image_, nullptr, nullptr);
    SDL_SetRenderTarget(renderer_, nullptr);
  } else {
    upscaled = image_;  // no render target: nearest all the way
  }
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_RenderCopy(renderer_, upscaled, nullptr, &target);
  SDL_RenderPresent(renderer_);
}
