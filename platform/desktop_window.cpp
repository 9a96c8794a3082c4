#include "platform/desktop_window.h"

#include <SDL_opengl.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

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

// One axis of the scaling: window pixel i shows source pixel `index`, mixed
// with the next one by `weight` / 256.
struct Tap {
  int index;
  std::uint32_t weight;
};

// Source pixels repeated to the largest whole multiple of `source` that fits
// `length`, then sampled linearly at the centre of each of the `length`
// window pixels: a pixel mixes with its neighbour only where an edge of the
// repeated pixels falls inside a window pixel.
std::vector<Tap> AxisTaps(int source, int length) {
  const int whole = std::max(1, length / source);
  const double repeated = double(source) * whole;
  std::vector<Tap> taps;
  for (int i = 0; i < length; ++i) {
    const double at = std::clamp((i + 0.5) * repeated / length - 0.5, 0.0, repeated - 1);
    const int texel = static_cast<int>(at);
    const int index = texel / whole;
    const bool edge = (texel + 1) % whole == 0 && index + 1 < source;
    taps.push_back({index, edge ? static_cast<std::uint32_t>((at - texel) * 256 + 0.5) : 0u});
  }
  return taps;
}

// Two XRGB pixels mixed, `b` by `weight` / 256.
std::uint32_t Mix(std::uint32_t a, std::uint32_t b, std::uint32_t weight) {
  const std::uint32_t redBlue = ((a & 0xFF00FFu) * (256 - weight) + (b & 0xFF00FFu) * weight) >> 8;
  const std::uint32_t green = ((a & 0x00FF00u) * (256 - weight) + (b & 0x00FF00u) * weight) >> 8;
  return (redBlue & 0xFF00FFu) | (green & 0x00FF00u);
}

// `image` scaled to `width` x `height` as 32-bit XRGB pixels. Each source row
// is scaled across once into `rows`; a window row is then one of those, or
// two of them mixed.
void SharpScale(const RgbImage& image, int width, int height, std::vector<std::uint32_t>& rows, std::uint8_t* pixels,
                int pitch) {
  const std::vector<Tap> across = AxisTaps(image.width, width);
  const std::vector<Tap> down = AxisTaps(image.height, height);
  const std::size_t rowPixels = static_cast<std::size_t>(width);
  rows.resize(rowPixels * static_cast<std::size_t>(image.height));
  for (int y = 0; y < image.height; ++y) {
    const std::uint8_t* source = image.rgb.data() + static_cast<std::size_t>(y) * image.width * 3;
    std::uint32_t* row = rows.data() + static_cast<std::size_t>(y) * rowPixels;
    for (std::size_t x = 0; x < rowPixels; ++x) {
      const std::uint8_t* left = source + across[x].index * 3;
      const std::uint32_t pixel = (std::uint32_t{left[0]} << 16) | (std::uint32_t{left[1]} << 8) | left[2];
      if (across[x].weight == 0) {
        row[x] = pixel;
      } else {
        const std::uint32_t next = (std::uint32_t{left[3]} << 16) | (std::uint32_t{left[4]} << 8) | left[5];
        row[x] = Mix(pixel, next, across[x].weight);
      }
    }
  }
  for (int y = 0; y < height; ++y) {
    auto* out = reinterpret_cast<std::uint32_t*>(pixels + static_cast<std::ptrdiff_t>(y) * pitch);
    const Tap tap = down[static_cast<std::size_t>(y)];
    const std::uint32_t* upper = rows.data() + static_cast<std::size_t>(tap.index) * rowPixels;
    if (tap.weight == 0) {
      std::memcpy(out, upper, rowPixels * 4);
    } else {
      for (std::size_t x = 0; x < rowPixels; ++x) out[x] = Mix(upper[x], upper[x + rowPixels], tap.weight);
    }
  }
}

// True when `renderer` draws through OpenGL that runs on the CPU, as where
// there is no GPU (a virtual X server, a remote desktop).
bool DrawsOnAnEmulatedGpu(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) != 0 || std::string_view(info.name).substr(0, 6) != "opengl") return false;
  using GetString = const GLubyte*(APIENTRY*)(GLenum);
  const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const GLubyte* name = getString != nullptr ? getString(GL_RENDERER) : nullptr;
  if (name == nullptr) return false;
  const std::string_view rendererName = reinterpret_cast<const char*>(name);
  for (std::string_view emulated : {"llvmpipe", "softpipe", "Software Rasterizer", "SWR"}) {
    if (rendererName.find(emulated) != std::string_view::npos) return true;
  }
  return false;
}

// The window's pixels go straight to the windowing system (X11 shared
// memory) through SDL's software renderer, without OpenGL in between. The
// picture is the same: it is scaled on the CPU either way and only copied
// one to one. Null where the windowing system offers no such framebuffer.
SDL_Renderer* CreateDirectRenderer(SDL_Window* window) {
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (renderer == nullptr) SDL_ResetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
  return renderer;
}

}  // namespace

bool DesktopWindow::Open() {
  window_ = SDL_CreateWindow("intro", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, DEFAULT_WIDTH, DEFAULT_HEIGHT,
                             SDL_WINDOW_RESIZABLE);
  if (window_ == nullptr) return false;
  SDL_SetWindowMinimumSize(window_, SCREEN_WIDTH, SCREEN_WIDTH * 3 / 4);
  renderer_ = SDL_CreateRenderer(window_, -1, 0);
  // OpenGL emulated on the CPU spends most of a core on a one-to-one copy;
  // the direct path costs a fraction of it. A renderer or framebuffer the
  // user chose is left alone.
  const bool chosen = SDL_GetHint(SDL_HINT_RENDER_DRIVER) != nullptr ||
                      SDL_GetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION) != nullptr;
  if (renderer_ != nullptr && !chosen && DrawsOnAnEmulatedGpu(renderer_)) {
    SDL_DestroyRenderer(renderer_);
    renderer_ = CreateDirectRenderer(window_);
    if (renderer_ == nullptr) renderer_ = SDL_CreateRenderer(window_, -1, 0);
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

bool DesktopWindow::Draw(const RgbImage& image, int width, int height) {
  if (texture_ == nullptr || width != textureWidth_ || height != textureHeight_) {
    if (texture_ != nullptr) SDL_DestroyTexture(texture_);
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, width, height);
    if (texture_ == nullptr) return false;
    textureWidth_ = width;
    textureHeight_ = height;
  }
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(texture_, nullptr, &pixels, &pitch) != 0) return false;
  SharpScale(image, width, height, rows_, static_cast<std::uint8_t*>(pixels), pitch);
  SDL_UnlockTexture(texture_);
  return true;
}

// The picture is scaled here, to the window's own pixels: the renderer has
// no such filter, and a cheap one-to-one copy is all that is left to it.
void DesktopWindow::Present(const DisplaySnapshot& display, bool redraw) {
  if (!DisplayChanged(display) && !redraw) return;
  int width = 0, height = 0;
  SDL_GetRendererOutputSize(renderer_, &width, &height);
  const SDL_Rect target = FourByThree(width, height);
  if (target.w <= 0 || target.h <= 0 || !Draw(RenderDisplay(display), target.w, target.h)) return;
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_RenderCopy(renderer_, texture_, nullptr, &target);
  SDL_RenderPresent(renderer_);
}
