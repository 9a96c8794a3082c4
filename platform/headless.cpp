// The headless host: a virtual clock moved by polls of the retrace bit, a
// key script, a hook at every retrace, and termination as an exception.
#include <algorithm>

#include "platform/headless.h"
#include "platform/host.h"
#include "platform/machine.h"

namespace {

class HeadlessHost final : public Host {
 public:
  void Configure(const HeadlessConfig& config) {
    config_ = config;
    std::stable_sort(config_.keys.begin(), config_.keys.end(),
                     [](const ScheduledKey& a, const ScheduledKey& b) { return a.retrace < b.retrace; });
    nextKey_ = 0;
    while (nextKey_ < config_.keys.size() && config_.keys[nextKey_].retrace <= retraces_) ++nextKey_;
  }

  // Every poll moves the clock to the next change of the bit: a retrace
  // begins on one poll and ends on the next.
  bool ReadRetraceBit() override {
    if (inRetrace_) {
      inRetrace_ = false;
      return false;
    }
    inRetrace_ = true;
    ++retraces_;
    while (nextKey_ < config_.keys.size() && config_.keys[nextKey_].retrace <= retraces_) {
      DeliverScanCode(config_.keys[nextKey_].scanCode);
      ++nextKey_;
    }
    if (config_.onRetrace) config_.onRetrace(CurrentDisplay(retraces_));
    return true;
  }

  bool GrantMemoryResize() override { return !config_.refuseMemoryResize; }
  void Printed(const std::string& text) override {
    EchoDosText(text);
    printed_.push_back(text);
  }
  [[noreturn]] void Terminate(int returnCode) override { throw ProgramTerminated{returnCode}; }

  // No loudspeaker: the module is loaded and started for real but not heard.
  void StartAudio(AudioSource*) override {}
  void StopAudio() override {}
  int AudioSampleRate() const override { return 48000; }

  std::uint32_t Retraces() const { return retraces_; }
  bool InRetrace() const { return inRetrace_; }
  const std::vector<std::string>& PrintedStrings() const { return printed_; }

 private:
  HeadlessConfig config_;
  std::size_t nextKey_ = 0;
  std::uint32_t retraces_ = 0;
  bool inRetrace_ = false;
  std::vector<std::string> printed_;
};

HeadlessHost& Headless() {
  static HeadlessHost host;
  return host;
}

}  // namespace

Host& HeadlessHostInstance() { return Headless(); }

void HeadlessConfigure(const HeadlessConfig& config) { Headless().Configure(config); }

HeadlessRunResult RunHeadless(const HeadlessConfig& config, void (*program)()) {
  Headless().Configure(config);
  const std::uint32_t startRetraces = Headless().Retraces();
  const std::size_t startPrinted = Headless().PrintedStrings().size();
  HeadlessRunResult result;
  try {
    program();
  } catch (const ProgramTerminated& end) {
    result.returnCode = end.returnCode;
  }
  result.retraces = Headless().Retraces() - startRetraces;
  const auto& printed = Headless().PrintedStrings();
  result.printed.assign(printed.begin() + static_cast<long>(startPrinted), printed.end());
  return result;
}

std::uint32_t HeadlessRetraceCount() { return Headless().Retraces(); }
bool HeadlessInRetrace() { return Headless().InRetrace(); }
const std::vector<std::string>& HeadlessPrinted() { return Headless().PrintedStrings(); }
