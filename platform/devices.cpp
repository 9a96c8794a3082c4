// The devices of the emulated PC: VGA DAC, input status, display and text
// memory, video BIOS, keyboard latch, DOS and the interrupt flag. The clock,
// the echo of printed text and the end of the program belong to the host.
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/dos.h"
#include "platform/font8x8.h"
#include "platform/headless.h"
#include "platform/host.h"
#include "platform/interrupts.h"
#include "platform/machine.h"
#include "platform/ports.h"
#include "platform/video_bios.h"
#include "platform/video_bios_testing.h"
#include "platform/video_memory.h"

namespace {

constexpr std::uint8_t KEYBOARD_START_CODE = 0x9C;  // release of Enter, which started the program
constexpr std::uint8_t TEXT_ATTRIBUTE_NORMAL = 0x07;  // light grey on black
// Where the shell left the cursor: on the line below the command that started us.
constexpr std::uint8_t START_CURSOR_ROW = 1;

alignas(16) std::uint8_t screenBytes[Buffer64K::SIZE];

struct DeviceState {
  std::array<std::uint8_t, DAC_ENTRIES * 3> dac{};
  std::uint8_t dacWriteIndex = 0;
  std::uint8_t dacWriteComponent = 0;
  std::uint8_t dacReadIndex = 0;
  std::uint8_t dacReadComponent = 0;
  std::uint8_t keyboardLatch = KEYBOARD_START_CODE;
  std::uint8_t videoMode = VIDEO_MODE_TEXT;
  std::uint8_t cursorRow = START_CURSOR_ROW;
  std::uint8_t cursorColumn = 0;
  bool interruptsEnabled = true;
  std::uint32_t interruptMaskCount = 0;
  std::vector<std::string> musicCalls;
  std::function<void(std::uint16_t, std::uint8_t)> portObserver;
};

DeviceState& Devices() {
  static DeviceState state;
  return state;
}

// The palette a mode set loads: the sixteen text colours, a grey ramp and
// then a colour wheel at three brightnesses. The show replaces it at once.
void LoadDefaultPalette() {
  static constexpr std::uint8_t textColours[16][3] = {
      {0, 0, 0},   {0, 0, 42},  {0, 42, 0},  {0, 42, 42},  {42, 0, 0},  {42, 0, 42},
      {42, 21, 0}, {42, 42, 42}, {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63},
      {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63}};
  auto& dac = Devices().dac;
  for (int i = 0; i < 16; ++i) {
    for (int c = 0; c < 3; ++c) dac[i * 3 + c] = textColours[i][c];
  }
  for (int i = 0; i < 16; ++i) {
    const auto level = static_cast<std::uint8_t>(i * 63 / 15);
    for (int c = 0; c < 3; ++c) dac[(16 + i) * 3 + c] = level;
  }
  for (int i = 32; i < DAC_ENTRIES; ++i) {
    const int hue = (i - 32) % 24;      // six sextants of four steps
    const int brightness = 63 - ((i - 32) / 24) * 6;
    const int rise = (hue % 4) * brightness / 4;
    const int fall = brightness - rise;
    int r = 0, g = 0, b = 0;
    switch (hue / 4) {
      case 0: r = brightness; g = rise; break;
      case 1: r = fall; g = brightness; break;
      case 2: g = brightness; b = rise; break;
      case 3: g = fall; b = brightness; break;
      case 4: b = brightness; r = rise; break;
      default: b = fall; r = brightness; break;
    }
    dac[i * 3] = static_cast<std::uint8_t>(r);
    dac[i * 3 + 1] = static_cast<std::uint8_t>(g);
    dac[i * 3 + 2] = static_cast<std::uint8_t>(b);
  }
}

void ClearTextScreen() {
  for (std::size_t cell = 0; cell < TEXT_MEMORY_SIZE / 2; ++cell) {
    TextMemory[cell * 2] = ' ';
    TextMemory[cell * 2 + 1] = TEXT_ATTRIBUTE_NORMAL;
  }
}

// The machine as the program finds it: the shell's text screen, blank, with
// the BIOS palette loaded.
void SetStartState() {
  LoadDefaultPalette();
  ClearTextScreen();
}

[[maybe_unused]] const bool startStateSet = (SetStartState(), true);

// Moves the text screen up one row and blanks the last row.
void ScrollTextUp() {
  constexpr std::size_t rowBytes = TEXT_COLUMNS * 2;
  std::memmove(TextMemory, TextMemory + rowBytes, rowBytes * (TEXT_ROWS - 1));
  for (int column = 0; column < TEXT_COLUMNS; ++column) {
    TextMemory[rowBytes * (TEXT_ROWS - 1) + column * 2] = ' ';
    TextMemory[rowBytes * (TEXT_ROWS - 1) + column * 2 + 1] = TEXT_ATTRIBUTE_NORMAL;
  }
}

void NewLine() {
  auto& d = Devices();
  if (d.cursorRow + 1 < TEXT_ROWS) {
    ++d.cursorRow;
  } else {
    ScrollTextUp();
  }
}

// Teletype output of one character at the cursor, as DOS prints it.
void PutTextCharacter(std::uint8_t c) {
  auto& d = Devices();
  switch (c) {
    case '\r': d.cursorColumn = 0; return;
    case '\n': NewLine(); return;
    case '\b': if (d.cursorColumn > 0) --d.cursorColumn; return;
    case 0x07: return;  // bell
    default: break;
  }
  const std::size_t offset = (static_cast<std::size_t>(d.cursorRow) * TEXT_COLUMNS + d.cursorColumn) * 2;
  TextMemory[offset] = c;
  TextMemory[offset + 1] = TEXT_ATTRIBUTE_NORMAL;
  if (++d.cursorColumn == TEXT_COLUMNS) {
    d.cursorColumn = 0;
    NewLine();
  }
}

}  // namespace

const Buffer64K ScreenMemory{screenBytes};
std::uint8_t TextMemory[TEXT_MEMORY_SIZE];

void OutPort(std::uint16_t port, std::uint8_t value) {
  auto& d = Devices();
  if (d.portObserver) d.portObserver(port, value);
  switch (port) {
    case PORT_DAC_WRITE_INDEX:
      d.dacWriteIndex = value;
      d.dacWriteComponent = 0;
      break;
    case PORT_DAC_READ_INDEX:
      d.dacReadIndex = value;
      d.dacReadComponent = 0;
      break;
    case PORT_DAC_DATA:
      // The DAC keeps six bits of each component: 64 is stored as 0.
      d.dac[d.dacWriteIndex * 3 + d.dacWriteComponent] = value & 0x3F;
      if (++d.dacWriteComponent == 3) {
        d.dacWriteComponent = 0;
        ++d.dacWriteIndex;  // 255 wraps to 0
      }
      break;
    default:
      break;  // no device listens
  }
}

std::uint8_t InPort(std::uint16_t port) {
  auto& d = Devices();
  switch (port) {
    case PORT_DAC_DATA: {
      const std::uint8_t value = d.dac[d.dacReadIndex * 3 + d.dacReadComponent];
      if (++d.dacReadComponent == 3) {
        d.dacReadComponent = 0;
        ++d.dacReadIndex;
      }
      return value;
    }
    case PORT_INPUT_STATUS:
      return CurrentHost().ReadRetraceBit() ? INPUT_STATUS_RETRACE : 0;
    case PORT_KEYBOARD_DATA:
      return d.keyboardLatch;
    default:
      return 0xFF;  // an open bus
  }
}

void VideoBiosSetMode(std::uint8_t mode) {
  auto& d = Devices();
  d.videoMode = mode;
  d.dacWriteIndex = d.dacWriteComponent = 0;
  d.dacReadIndex = d.dacReadComponent = 0;
  LoadDefaultPalette();
  if (mode == VIDEO_MODE_GRAPHICS) {
    std::memset(screenBytes, 0, sizeof screenBytes);
  } else {
    ClearTextScreen();
    d.cursorRow = 0;
    d.cursorColumn = 0;
  }
}

void VideoBiosSetCursor(std::uint8_t row, std::uint8_t column) {
  Devices().cursorRow = row;
  Devices().cursorColumn = column;
}

namespace {
const std::uint8_t* font8x8 = BuiltInFont8x8;  // a test may hand out a font of its own
}  // namespace

const std::uint8_t* VideoBiosGetFont8x8() { return font8x8; }

void VideoBiosUseFont8x8(const std::uint8_t* font) { font8x8 = font != nullptr ? font : BuiltInFont8x8; }

bool DosResizeMemoryBlock() { return CurrentHost().GrantMemoryResize(); }

void DosPrintString(const char* text) {
  std::string printed;
  for (const char* p = text; *p != '$'; ++p) {
    printed.push_back(*p);
    PutTextCharacter(static_cast<std::uint8_t>(*p));
  }
  std::fprintf(stderr, "%s\n", printed.c_str());
  CurrentHost().Printed(printed);
}

void DosTerminate(std::uint8_t returnCode) {
  CurrentHost().Terminate(returnCode);
  std::abort();  // a host's Terminate never returns
}

void MaskInterrupts() {
  Devices().interruptsEnabled = false;
  ++Devices().interruptMaskCount;
}
void UnmaskInterrupts() { Devices().interruptsEnabled = true; }
bool InterruptsEnabled() { return Devices().interruptsEnabled; }

const std::uint8_t* DacEntries() { return Devices().dac.data(); }
std::uint8_t CurrentVideoMode() { return Devices().videoMode; }
std::uint8_t CursorRow() { return Devices().cursorRow; }
std::uint8_t CursorColumn() { return Devices().cursorColumn; }
void DeliverScanCode(std::uint8_t scanCode) { Devices().keyboardLatch = scanCode; }
void RecordMusicCall(const char* name) { Devices().musicCalls.emplace_back(name); }
const std::vector<std::string>& MusicCalls() { return Devices().musicCalls; }

DisplaySnapshot CurrentDisplay(std::uint32_t retrace) {
  DisplaySnapshot snapshot;
  snapshot.retrace = retrace;
  snapshot.mode = Devices().videoMode;
  snapshot.screen = screenBytes;
  snapshot.dac = Devices().dac.data();
  snapshot.text = TextMemory;
  snapshot.cursorRow = Devices().cursorRow;
  snapshot.cursorColumn = Devices().cursorColumn;
  return snapshot;
}

void ObservePortWrites(std::function<void(std::uint16_t, std::uint8_t)> observer) {
  Devices().portObserver = std::move(observer);
}

std::uint32_t HeadlessInterruptMaskCount() { return Devices().interruptMaskCount; }

void ResetMachine() {
  Devices() = DeviceState{};
  std::memset(screenBytes, 0, sizeof screenBytes);
  SetStartState();
}
