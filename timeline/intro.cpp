#include "timeline/intro.h"

#include <cstring>

#include "assets/startup_texts.h"
#include "effects/wobble.h"
#include "platform/dos.h"
#include "platform/music_player.h"
#include "platform/video_memory.h"
#include "render3d/transform.h"
#include "text/font.h"
#include "text/text_table.h"
#include "timeline/captions_flyby_reveal.h"
#include "timeline/credits_zoom_greetings.h"
#include "timeline/lens_object_wobble.h"
#include "timeline/primitives.h"

std::int32_t frameCounter = 0;

namespace {

constexpr std::size_t TEXT_SCREEN_CLEAR_BYTES = 8000;
constexpr std::uint32_t CREDIT_LINE_FRAMES = 200;
constexpr int YELLOW_RAMP_ENTRIES = 32;

const char* MessageForMusicError(std::uint16_t error) {
  switch (error) {
    case MUSIC_ERR_OPEN: return MESSAGE_FILE_NOT_FOUND;
    case MUSIC_ERR_MEMORY: return MESSAGE_NOT_ENOUGH_MEMORY;
    default: return MESSAGE_NOT_A_MODULE;
  }
}

// Entries 0 to 31 become a yellow ramp from black to (62, 62, 0): the colours
// of the opening captions.
void SetYellowRamp() {
  for (int j = 0; j < YELLOW_RAMP_ENTRIES; ++j) {
    const auto level = static_cast<std::uint8_t>(2 * j);
    SetDacEntry(static_cast<std::uint8_t>(j), {level, level, 0});
  }
}

// The text screen the program was started from: blank, with the player's
// credit line on row 0, shown for 200 retraces or until Esc.
void ShowPlayerCredit() {
  std::memset(TextMemory, 0, TEXT_SCREEN_CLEAR_BYTES);
  std::memcpy(TextMemory, PlayerCreditLine.data(), PlayerCreditLine.size());
  WaitFrames(CREDIT_LINE_FRAMES);
}

}  // namespace

void ExitToDos(std::uint8_t returnCode) { DosTerminate(returnCode); }

// Returns only with the music playing; a failure prints its message on the
// text screen and ends the program.
void BeginMusic() {
  if (!DosResizeMemoryBlock()) {
    DosPrintString(MESSAGE_INTERNAL_ERROR);
    ExitToDos(RETURN_CODE_STARTUP_FAILED);
  }
  InitMusic();
  ResetSongPosition();
  if (!LoadMusic(MODULE_FILE_NAME)) {
    DosPrintString(MessageForMusicError(musicError));
    ExitToDos(RETURN_CODE_STARTUP_FAILED);
  }
  StartMusic();
}

void PrepareGraphics() {
  EnterGraphicsMode();
  LoadPalette();
  faceTableStart = FACE_TABLE_FIRST_ENTRY;
  CaptureFont();
  textCursor = TEXT_CAPTIONS;
  SetYellowRamp();
}

void RunIntro() {
  ShowPlayerCredit();
  BeginMusic();
  PrepareGraphics();

  OpeningCaptions();
  FlyBy();
  PictureReveal();
  LensScene();
  BuildSineTable();
  ObjectOverPicture();
  WobbleScene();
  CreditsBanner();
  ZoomScene();
  Greetings();

  StopMusic();
  FreeMusic();
  RestoreTextMode();
  ExitToDos(RETURN_CODE_NORMAL);
}
