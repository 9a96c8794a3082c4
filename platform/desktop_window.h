#pragma once
// The desktop's monitor: a resizable window that shows the display at 4:3,
// letterboxed or pillarboxed in black. Each pixel is first repeated to the
// largest whole multiple that fits (so all pixels come out the same size),
// and only that is filtered linearly to the exact 4:3 size, which keeps the
// picture crisp and its strokes even at any window size.
#include <SDL.h>

#include <array>
#include <cstdint>
#include <vector>

#include "platform/display_image.h"
#include "platform/machine.h"
#include "platform/video_memory.h"

class DesktopWindow {
 public:
  static constexpr int DEFAULT_WIDTH = 960;
  static constexpr int DEFAULT_HEIGHT = 720;

  // Opens the window; false (with SDL's error set) when there is none to open.
  bool Open();
  void Close();

  // Shows `display` if it differs from what the window shows, or always with
  // `redraw` (the window was exposed or resized).
  void Present(const DisplaySnapshot& display, bool redraw = false);

 private:
  bool DisplayChanged(const DisplaySnapshot& display);
  bool Draw(const RgbImage& image, int width, int height);

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;  // the display at the window's scale
  int textureWidth_ = 0, textureHeight_ = 0;
  std::vector<std::uint32_t> rows_;  // each display row scaled across

  std::array<std::uint8_t, VISIBLE_GRAPHICS_BYTES> shown_{};
  std::array<std::uint8_t, DAC_ENTRIES * 3> shownDac_{};
  std::uint8_t shownMode_ = 0;
  bool shownValid_ = false;
};
