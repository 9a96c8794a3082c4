#pragma once
// The whole run of the program: start-up, the nine scenes (declared by the
// headers of the three scene files), shut-down.
#include <cstdint>

constexpr std::uint8_t RETURN_CODE_NORMAL = 0;
constexpr std::uint8_t RETURN_CODE_STARTUP_FAILED = 1;

// Frames left in the running scene loop, the current frame included.
extern std::int32_t frameCounter;

[[noreturn]] void RunIntro();
void BeginMusic();
// The graphics screen the scenes start from: mode 13h, the base palette with
// the yellow ramp at entries 0 to 31, the font captured, the face table set
// and the text cursor on the first opening caption.
void PrepareGraphics();
[[noreturn]] void ExitToDos(std::uint8_t returnCode);
