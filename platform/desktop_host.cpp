// The desktop host on SDL2: a real retrace clock, a letterboxed 4:3 window
// with crisp pixels, set-1 scan codes from the keyboard and an audio device
// filled on SDL's audio thread.
#include <SDL.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>
#include <thread>

#include "platform/desktop.h"
#include "platform/display_image.h"
#include "platform/host.h"
#include "platform/machine.h"
#include "platform/music.h"
#include "platform/video_bios.h"
#include "platform/video_memory.h"

namespace {

using Clock = std::chrono::steady_clock;

// VGA timing: 25.175 MHz dot clock, 800 dots a line, 449 lines a frame.
constexpr double RETRACE_RATE = 70.086;
const Clock::duration RETRACE_PERIOD =
    std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / RETRACE_RATE));
constexpr Clock::duration RETRACE_LENGTH = std::chrono::microseconds(64);  // two scan lines
// Longest sleep between two looks at the window's events.
constexpr Clock::duration EVENT_POLL_INTERVAL = std::chrono::milliseconds(1);

constexpr int WINDOW_WIDTH = 960;
constexpr int WINDOW_HEIGHT = 720;
constexpr int AUDIO_RATE = 48000;
constexpr int AUDIO_CHANNELS = 2;
constexpr int AUDIO_BUFFER_FRAMES = 1024;

constexpr std::uint8_t SCAN_RELEASE = 0x80;
constexpr std::uint8_t SCAN_EXTENDED = 0xE0;

struct ScanCode {
  std::uint8_t code = 0;  // 0: the key has none
  bool extended = false;  // sent after an 0xE0 prefix
};

// The set-1 press code of a key (release = press + 0x80).
ScanCode ScanCodeOf(SDL_Scancode key) {
  if (key >= SDL_SCANCODE_1 && key <= SDL_SCANCODE_9) return {static_cast<std::uint8_t>(0x02 + (key - SDL_SCANCODE_1))};
  if (key >= SDL_SCANCODE_F1 && key <= SDL_SCANCODE_F10) return {static_cast<std::uint8_t>(0x3B + (key - SDL_SCANCODE_F1))};
  static constexpr std::uint8_t LETTERS[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,
                                               0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13,
                                               0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};
  if (key >= SDL_SCANCODE_A && key <= SDL_SCANCODE_Z) return {LETTERS[key - SDL_SCANCODE_A]};
  switch (key) {
    case SDL_SCANCODE_ESCAPE: return {0x01};
    case SDL_SCANCODE_0: return {0x0B};
    case SDL_SCANCODE_MINUS: return {0x0C};
    case SDL_SCANCODE_EQUALS: return {0x0D};
    case SDL_SCANCODE_BACKSPACE: return {0x0E};
    case SDL_SCANCODE_TAB: return {0x0F};
    case SDL_SCANCODE_LEFTBRACKET: return {0x1A};
    case SDL_SCANCODE_RIGHTBRACKET: return {0x1B};
    case SDL_SCANCODE_RETURN: return {0x1C};
    case SDL_SCANCODE_LCTRL: return {0x1D};
    case SDL_SCANCODE_SEMICOLON: return {0x27};
    case SDL_SCANCODE_APOSTROPHE: return {0x28};
    case SDL_SCANCODE_GRAVE: return {0x29};
    case SDL_SCANCODE_LSHIFT: return {0x2A};
    case SDL_SCANCODE_BACKSLASH: return {0x2B};
    case SDL_SCANCODE_COMMA: return {0x33};
    case SDL_SCANCODE_PERIOD: return {0x34};
    case SDL_SCANCODE_SLASH: return {0x35};
    case SDL_SCANCODE_RSHIFT: return {0x36};
    case SDL_SCANCODE_KP_MULTIPLY: return {0x37};
    case SDL_SCANCODE_LALT: return {0x38};
    case SDL_SCANCODE_SPACE: return {0x39};
    case SDL_SCANCODE_CAPSLOCK: return {0x3A};
    case SDL_SCANCODE_NUMLOCKCLEAR: return {0x45};
    case SDL_SCANCODE_SCROLLLOCK: return {0x46};
    case SDL_SCANCODE_KP_7: return {0x47};
    case SDL_SCANCODE_KP_8: return {0x48};
    case SDL_SCANCODE_KP_9: return {0x49};
    case SDL_SCANCODE_KP_MINUS: return {0x4A};
    case SDL_SCANCODE_KP_4: return {0x4B};
    case SDL_SCANCODE_KP_5: return {0x4C};
    case SDL_SCANCODE_KP_6: return {0x4D};
    case SDL_SCANCODE_KP_PLUS: return {0x4E};
    case SDL_SCANCODE_KP_1: return {0x4F};
    case SDL_SCANCODE_KP_2: return {0x50};
    case SDL_SCANCODE_KP_3: return {0x51};
    case SDL_SCANCODE_KP_0: return {0x52};
    case SDL_SCANCODE_KP_PERIOD: return {0x53};
    case SDL_SCANCODE_F11: return {0x57};
    case SDL_SCANCODE_F12: return {0x58};
    case SDL_SCANCODE_KP_ENTER: return {0x1C, true};
    case SDL_SCANCODE_RCTRL: return {0x1D, true};
    case SDL_SCANCODE_KP_DIVIDE: return {0x35, true};
    case SDL_SCANCODE_RALT: return {0x38, true};
    case SDL_SCANCODE_HOME: return {0x47, true};
    case SDL_SCANCODE_UP: return {0x48, true};
    case SDL_SCANCODE_PAGEUP: return {0x49, true};
    case SDL_SCANCODE_LEFT: return {0x4B, true};
    case SDL_SCANCODE_RIGHT: return {0x4D, true};
    case SDL_SCANCODE_END: return {0x4F, true};
    case SDL_SCANCODE_DOWN: return {0x50, true};
    case SDL_SCANCODE_PAGEDOWN: return {0x51, true};
    case SDL_SCANCODE_INSERT: return {0x52, true};
    case SDL_SCANCODE_DELETE: return {0x53, true};
    default: return {};
  }
}

class DesktopHost final : public Host {
 public:
  // Opens the window and the audio device; ends the process when there is no display.
  void Open() {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) NoDisplay();
    if (OnlyAnInvisibleDisplay()) {
      SDL_SetError("no display found");
      NoDisplay();
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    window_ = SDL_CreateWindow("intro", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, WINDOW_WIDTH, WINDOW_HEIGHT,
                               SDL_WINDOW_RESIZABLE);
    if (window_ == nullptr) NoDisplay();
    SDL_SetWindowMinimumSize(window_, 320, 240);
    renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (renderer_ == nullptr) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (renderer_ == nullptr) NoDisplay();
    OpenAudio();
    start_ = Clock::now();
    Present(0);
  }

  bool ReadRetraceBit() override {
    PumpEvents();
    Clock::time_point now = Clock::now();
    bool bit = InRetrace(now);
    if (haveRead_ && bit == lastBit_) {
      // The bit changes at the end of this retrace, or at the start of the next.
      WaitUntil(bit ? RetraceStart(RetraceIndex(now)) + RETRACE_LENGTH : RetraceStart(RetraceIndex(now) + 1));
      bit = !lastBit_;
      now = Clock::now();
    }
    haveRead_ = true;
    lastBit_ = bit;
    // A retrace the show waited for counts as begun even if the sleep overran it.
    const std::int64_t retrace = bit ? std::max(RetraceIndex(now), shownRetrace_ + 1) : RetraceIndex(now);
    if (retrace > shownRetrace_) BeginRetrace(retrace);
    return bit;
  }

  bool GrantMemoryResize() override { return true; }
  void Printed(const std::string& text) override { EchoDosText(text); }

  [[noreturn]] void Terminate(int returnCode) override {
    if (audio_ != 0) SDL_CloseAudioDevice(audio_);  // no callback runs once it returns
    audio_ = 0;
    SDL_Quit();
    std::exit(returnCode);
  }

  void StartAudio(AudioSource* source) override {
    if (audio_ == 0) return;
    SDL_LockAudioDevice(audio_);
    source_ = source;
    SDL_UnlockAudioDevice(audio_);
    SDL_PauseAudioDevice(audio_, 0);
  }

  // SDL calls the callback with the device locked: once the lock is ours no
  // callback runs, and the next one sees no source.
  void StopAudio() override {
    if (audio_ == 0) return;
    SDL_LockAudioDevice(audio_);
    source_ = nullptr;
    SDL_UnlockAudioDevice(audio_);
    SDL_PauseAudioDevice(audio_, 1);
  }

  int AudioSampleRate() const override { return AUDIO_RATE; }

 private:
  // With no display to reach, SDL falls back to drivers that draw nowhere;
  // they serve only when asked for by name (SDL_VIDEODRIVER).
  static bool OnlyAnInvisibleDisplay() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr) return true;
    const std::string name = driver;
    if (name != "offscreen" && name != "dummy") return false;
    const char* requested = SDL_getenv("SDL_VIDEODRIVER");
    return requested == nullptr || name != requested;
  }

  [[noreturn]] static void NoDisplay() {
    std::fprintf(stderr, "intro: cannot open a window: %s\n", SDL_GetError());
    std::fprintf(stderr, "intro: it needs a graphical desktop (is DISPLAY or WAYLAND_DISPLAY set?)\n");
    SDL_Quit();
    std::exit(1);
  }

  void OpenAudio() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
      SDL_AudioSpec wanted{};
      wanted.freq = AUDIO_RATE;
      wanted.format = AUDIO_S16SYS;
      wanted.channels = AUDIO_CHANNELS;
      wanted.samples = AUDIO_BUFFER_FRAMES;
      wanted.callback = &DesktopHost::FillAudio;
      wanted.userdata = this;
      SDL_AudioSpec obtained{};
      audio_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);  // SDL converts to the device's format
    }
    if (audio_ == 0) std::fprintf(stderr, "intro: no audio device (%s); the show runs without sound\n", SDL_GetError());
  }

  static void SDLCALL FillAudio(void* userdata, Uint8* stream, int bytes) {
    auto* host = static_cast<DesktopHost*>(userdata);
    const int frames = bytes / static_cast<int>(AUDIO_CHANNELS * sizeof(std::int16_t));
    if (host->source_ != nullptr) {
      host->source_->Render(reinterpret_cast<std::int16_t*>(stream), frames);
    } else {
      std::memset(stream, 0, static_cast<std::size_t>(bytes));
    }
  }

  // Retrace n (from 1) begins at start_ + (n - 1) periods.
  std::int64_t RetraceIndex(Clock::time_point t) const { return (t - start_) / RETRACE_PERIOD + 1; }
  Clock::time_point RetraceStart(std::int64_t n) const { return start_ + (n - 1) * RETRACE_PERIOD; }
  bool InRetrace(Clock::time_point t) const { return t - RetraceStart(RetraceIndex(t)) < RETRACE_LENGTH; }

  // Sleeps until `until`, looking at the window's events at least every millisecond.
  void WaitUntil(Clock::time_point until) {
    for (;;) {
      const Clock::time_point now = Clock::now();
      if (now >= until) return;
      std::this_thread::sleep_until(std::min(until, now + EVENT_POLL_INTERVAL));
      if (until - now > EVENT_POLL_INTERVAL) PumpEvents();
    }
  }

  // One waiting key reaches the keyboard port, so each press is seen for a retrace.
  void BeginRetrace(std::int64_t retrace) {
    shownRetrace_ = retrace;
    if (!keys_.empty()) {
      DeliverScanCode(keys_.front());
      keys_.pop_front();
    }
    Present(retrace);
  }

  void PumpEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
      switch (event.type) {
        case SDL_QUIT:
          CloseWindow();
        case SDL_WINDOWEVENT:
          if (event.window.event == SDL_WINDOWEVENT_CLOSE) CloseWindow();
          if (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            Present(shownRetrace_, true);
          }
          break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
          if (event.key.repeat == 0) QueueKey(event.key.keysym.scancode, event.type == SDL_KEYUP);
          break;
        default:
          break;
      }
    }
  }

  [[noreturn]] void CloseWindow() {
    StopMusic();
    Terminate(0);
  }

  void QueueKey(SDL_Scancode key, bool released) {
    const ScanCode scan = ScanCodeOf(key);
    if (scan.code == 0) return;
    if (scan.extended) keys_.push_back(SCAN_EXTENDED);
    keys_.push_back(released ? static_cast<std::uint8_t>(scan.code | SCAN_RELEASE) : scan.code);
  }

  // Notes what the display shows now; true when it differs from what the
  // window shows. A window drawn in software costs far more than the compare.
  bool DisplayChanged(const DisplaySnapshot& display) {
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

  // The display as it stands, in the largest 4:3 rectangle the window holds;
  // drawn again only when it changed, or when the window needs it (`redraw`).
  void Present(std::int64_t retrace, bool redraw = false) {
    const DisplaySnapshot display = CurrentDisplay(static_cast<std::uint32_t>(retrace));
    if (!DisplayChanged(display) && !redraw) return;
    const RgbImage image = RenderDisplay(display);
    if (texture_ == nullptr || image.width != textureWidth_ || image.height != textureHeight_) {
      if (texture_ != nullptr) SDL_DestroyTexture(texture_);
      texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB24, SDL_TEXTUREACCESS_STREAMING, image.width,
                                   image.height);
      if (texture_ == nullptr) return;
      SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
      textureWidth_ = image.width;
      textureHeight_ = image.height;
    }
    SDL_UpdateTexture(texture_, nullptr, image.rgb.data(), image.width * 3);
    int width = 0, height = 0;
    SDL_GetRendererOutputSize(renderer_, &width, &height);
    SDL_Rect target{0, 0, width, height};
    if (width * 3 > height * 4) {
      target.w = height * 4 / 3;
      target.x = (width - target.w) / 2;
    } else {
      target.h = width * 3 / 4;
      target.y = (height - target.h) / 2;
    }
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, &target);
    SDL_RenderPresent(renderer_);
  }

  static constexpr std::size_t VISIBLE_GRAPHICS_BYTES = 64000;
  static constexpr std::size_t VISIBLE_TEXT_BYTES = TEXT_COLUMNS * TEXT_ROWS * 2;
  std::array<std::uint8_t, VISIBLE_GRAPHICS_BYTES> shown_{};
  std::array<std::uint8_t, DAC_ENTRIES * 3> shownDac_{};
  std::uint8_t shownMode_ = 0;
  bool shownValid_ = false;

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  int textureWidth_ = 0;
  int textureHeight_ = 0;

  Clock::time_point start_;
  bool haveRead_ = false;
  bool lastBit_ = false;
  std::int64_t shownRetrace_ = 0;
  std::deque<std::uint8_t> keys_;

  SDL_AudioDeviceID audio_ = 0;
  AudioSource* source_ = nullptr;  // read on the audio thread, under the device lock
};

}  // namespace

void RunOnDesktop(void (*program)()) {
  static DesktopHost host;
  host.Open();
  InstallHost(&host);
  program();
  host.Terminate(0);  // a program that returns ends as if it had exited with 0
}
