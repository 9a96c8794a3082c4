#pragma once
// The headless host, for tests and tools. Its clock is virtual and moves only
// while the show polls the input status register: every poll moves it to the
// next change of the retrace bit, so one WaitRetrace is one retrace and a
// whole show runs in a fraction of a second. The headless host is the one in
// place whenever no desktop host has been started, so a test can call any
// routine of the show directly.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/machine.h"

// A scan code that reaches the keyboard port at the start of a retrace.
struct ScheduledKey {
  std::uint32_t retrace = 0;
  std::uint8_t scanCode = 0;
};

struct HeadlessConfig {
  std::vector<ScheduledKey> keys;
  bool refuseMemoryResize = false;
  // Called at the start of every retrace, after that retrace's keys arrived.
  std::function<void(const DisplaySnapshot&)> onRetrace;
};

struct HeadlessRunResult {
  int returnCode = 0;
  std::uint32_t retraces = 0;          // retraces begun during the run
  std::vector<std::string> printed;    // each string DOS printed, without its '$'
};

// DosTerminate on the headless host throws this; RunHeadless catches it.
struct ProgramTerminated {
  int returnCode;
};

// Replaces the headless host's key script, resize answer and hook.
void HeadlessConfigure(const HeadlessConfig& config);

// Configures the host and runs `program` until it ends through DosTerminate.
HeadlessRunResult RunHeadless(const HeadlessConfig& config, void (*program)());

// Retraces begun so far, and whether one is under way now.
std::uint32_t HeadlessRetraceCount();
bool HeadlessInRetrace();

// Each string DOS printed so far, without its '$'.
const std::vector<std::string>& HeadlessPrinted();

class Host;
// The headless host itself; CurrentHost returns it while no other is installed.
Host& HeadlessHostInstance();
