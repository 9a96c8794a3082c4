// The desktop host on SDL2: the window, the audio device and the retrace
// clock together, the window's events (keys to the keyboard port, closing),
// and the end of the process.
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <string>
#include <system_error>
#include <thread>

#include "platform/desktop_host.h"
#include "platform/desktop_audio.h"
#include "platform/desktop_window.h"
#include "platform/dos_file.h"
#include "platform/host.h"
#include "platform/key_map.h"
#include "platform/machine.h"
#include "platform/music_player.h"
#include "platform/retrace_clock.h"

namespace {

// The folder that holds the running executable, or "" when it is unknown.
std::string ExecutableFolder() {
  std::error_code error;
  const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::string() : executable.parent_path().string();
}

// After a start-up failure over a file that is not there: which file, where
// it was looked for, and how to start the show so that it finds it.
void ExplainMissingFile() {
  const MissingDosFile& missing = LastMissingDosFile();
  if (missing.name.empty()) return;
  const std::string beside = ExecutableFolder();
  std::error_code error;
  if (!beside.empty() && beside != missing.folder && std::filesystem::exists(beside + "/" + missing.name, error)) {
    std::fprintf(stderr, "intro: %s is not in %s, the folder the intro was started in; it lies in %s: cd '%s' && ./intro\n",
                 missing.name.c_str(), missing.folder.c_str(), beside.c_str(), beside.c_str());
  } else {
    std::fprintf(stderr,
                 "intro: %s is not in %s, the folder the intro was started in; start the intro in the folder that "
                 "holds it (building the intro writes it beside the executable)\n",
                 missing.name.c_str(), missing.folder.c_str());
  }
}

class DesktopHost final : public Host, private TimeSource {
 public:
  // Opens the window and the audio device; ends the process when there is no display.
  void Open() {
    // Ctrl+C and SIGTERM keep their default action, ending the process at
    // once with the signal's status (128 + its number in a shell), which a
    // script tells apart from a show that ended.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) NoDisplay();
    if (OnlyAnInvisibleDisplay()) {
      SDL_SetError("no display found");
      NoDisplay();
    }
    if (!window_.Open()) NoDisplay();
    audio_.Open();
    clock_.Start();
    window_.Present(CurrentDisplay(0));
  }

  bool ReadRetraceBit() override {
    HandleEvents();
    const RetraceClock::Reading reading = clock_.Read();
    if (reading.retraceBegan) BeginRetrace(reading.retrace);
    return reading.bit;
  }

  bool GrantMemoryResize() override { return true; }
  void Printed(const std::string& text) override { EchoDosText(text); }

  [[noreturn]] void Terminate(int returnCode) override {
    if (returnCode != 0) ExplainMissingFile();
    audio_.Close();
    window_.Close();
    SDL_Quit();
    std::exit(returnCode);
  }

  void StartAudio(AudioSource* source) override { audio_.Start(source); }
  void StopAudio() override { audio_.Stop(); }
  int AudioSampleRate() const override { return DesktopAudio::RATE; }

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

  TimePoint Now() override { return std::chrono::steady_clock::now(); }

  // Sleeps on the window's event queue until `until`, handling each event as
  // it comes. SDL's timeout counts whole milliseconds and may overrun by one,
  // so the last one or two are slept without looking.
  void WaitUntil(TimePoint until) override {
    for (;;) {
      const TimePoint now = Now();
      if (now >= until) return;
      const auto milliseconds = std::chrono::duration_cast<std::chrono::milliseconds>(until - now).count() - 1;
      if (milliseconds <= 0) {
        std::this_thread::sleep_until(until);
        return;
      }
      SDL_Event event;
      if (SDL_WaitEventTimeout(&event, static_cast<int>(milliseconds)) != 0) Handle(event);
    }
  }

  // One waiting key reaches the keyboard port, so each press is seen for a retrace.
  void BeginRetrace(std::int64_t retrace) {
    shownRetrace_ = retrace;
    if (!keys_.empty()) {
      DeliverScanCode(keys_.front());
      keys_.pop_front();
    }
    window_.Present(CurrentDisplay(static_cast<std::uint32_t>(retrace)));
  }

  void HandleEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) Handle(event);
  }

  void Handle(const SDL_Event& event) {
    const bool closed =
        event.type == SDL_QUIT || (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE);
    if (closed) CloseWindow();
    if (event.type == SDL_WINDOWEVENT &&
        (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)) {
      window_.Present(CurrentDisplay(static_cast<std::uint32_t>(shownRetrace_)), /*redraw=*/true);
    } else if ((event.type == SDL_KEYDOWN || event.type == SDL_KEYUP) && event.key.repeat == 0) {
      QueueKey(event.key.keysym.scancode, event.type == SDL_KEYUP);
    }
  }

  // The user's way out: the music stops and the show ends with code 0.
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

  DesktopWindow window_;
  DesktopAudio audio_;
  RetraceClock clock_{*this};
  std::int64_t shownRetrace_ = 0;
  std::deque<std::uint8_t> keys_;
};

}  // namespace

void RunOnDesktop(void (*program)()) {
  static DesktopHost host;
  host.Open();
  InstallHost(&host);
  program();
  host.Terminate(0);  // a program that returns ends as if it had exited with 0
}
