/*
 * Holds the start-up texts and expands the player's credit, at compile time, into pairs of
 * character and attribute bytes.
 */
#include "assets/startup_texts.h"

namespace {

constexpr char CREDIT_TEXT[] = "This intro uses GUSPLAY 1.5 by Vendrikastolauer (TALVERO), 1993   ";
constexpr std::uint8_t CREDIT_ATTRIBUTE = 0x0F;

constexpr std::array<std::uint8_t, PLAYER_CREDIT_CELLS * 2> BuildCreditLine() {
  // The minus one leaves out the terminating NUL; the three trailing blanks count towards the 66
  // cells.
  static_assert(sizeof CREDIT_TEXT - 1 == PLAYER_CREDIT_CELLS);
  std::array<std::uint8_t, PLAYER_CREDIT_CELLS * 2> cells{};
  for (int i = 0; i < PLAYER_CREDIT_CELLS; ++i) {
    // Cell i takes bytes 2i and 2i + 1, so the last cell, 65, ends at byte 131.
    cells[i * 2] = static_cast<std::uint8_t>(CREDIT_TEXT[i]);
    cells[i * 2 + 1] = CREDIT_ATTRIBUTE;
  }
  return cells;
}

}  // namespace

const std::array<std::uint8_t, PLAYER_CREDIT_CELLS * 2> PlayerCreditLine = BuildCreditLine();

const char MODULE_FILE_NAME[] = "BUGTHEME.MOD";
const char MESSAGE_INTERNAL_ERROR[] = "    Internal Error. Restart the computer and try again.$";
const char MESSAGE_FILE_NOT_FOUND[] = "    File or path not found!$";
const char MESSAGE_NOT_ENOUGH_MEMORY[] = "    Not enough memory!$";
const char MESSAGE_NOT_A_MODULE[] = "    Not a valid music module!$";
