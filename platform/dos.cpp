/*
 * Carries out DOS calls through the current host; printed characters also go to the video BIOS one
 * by one.
 */
#include "platform/dos.h"

#include <cstdlib>
#include <string>

#include "platform/host.h"
#include "platform/video_bios.h"

bool DosResizeMemoryBlock() { return CurrentHost().GrantMemoryResize(); }

void DosPrintString(const char* text) {
  std::string printed;
  // Only a '$' ends the loop, so the string must contain one.
  for (const char* p = text; *p != '$'; ++p) {
    printed.push_back(*p);
    VideoBiosTeletype(static_cast<std::uint8_t>(*p));
  }
  CurrentHost().Printed(printed);
}

void DosTerminate(std::uint8_t returnCode) {
  CurrentHost().Terminate(returnCode);
  std::abort();  // a host's Terminate never returns
}
