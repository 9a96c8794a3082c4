#include "platform/retrace_clock.h"

#include <algorithm>

void RetraceClock::Start() {
  start_ = time_.Now();
  haveRead_ = false;
  begun_ = 0;
}

RetraceClock::Reading RetraceClock::Read() {
  TimeSource::TimePoint now = time_.Now();
  bool bit = InRetrace(now);
  if (haveRead_ && bit == lastBit_) {
    // The bit changes at the end of this retrace, or at the start of the next.
    time_.WaitUntil(bit ? RetraceStart(RetraceIndex(now)) + RETRACE_LENGTH : RetraceStart(RetraceIndex(now) + 1));
    bit = !lastBit_;
    now = time_.Now();
  }
  haveRead_ = true;
  lastBit_ = bit;
  const std::int64_t retrace = bit ? std::max(RetraceIndex(now), begun_ + 1) : RetraceIndex(now);
  Reading reading{bit, retrace > begun_, std::max(retrace, begun_)};
  begun_ = reading.retrace;
  return reading;
}
