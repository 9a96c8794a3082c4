#pragma once
// The VGA's vertical retrace on a real clock: retraces come 70.086 times a
// second and last two scan lines (64 microseconds). Retrace n, counted from
// 1, begins (n - 1) periods after Start.
#include <chrono>
#include <cstdint>

// Where the retrace clock takes its time from: the desktop host's waits
// look at the window's events meanwhile; tests give a fake clock.
class TimeSource {
 public:
  using Duration = std::chrono::nanoseconds;
  using TimePoint = std::chrono::time_point<std::chrono::steady_clock, Duration>;
  virtual ~TimeSource() = default;
  virtual TimePoint Now() = 0;
  // Returns once Now() has reached `until` (possibly later).
  virtual void WaitUntil(TimePoint until) = 0;
};

// VGA timing: 25.175 MHz dot clock, 800 dots a line, 449 lines a frame.
constexpr double RETRACE_RATE = 70.086;
constexpr TimeSource::Duration RETRACE_PERIOD{static_cast<std::int64_t>(1e9 / RETRACE_RATE)};
constexpr TimeSource::Duration RETRACE_LENGTH = std::chrono::microseconds(64);

class RetraceClock {
 public:
  struct Reading {
    bool bit = false;           // the retrace bit
    bool retraceBegan = false;  // a retrace began since the read before
    std::int64_t retrace = 0;   // the last retrace begun
  };

  explicit RetraceClock(TimeSource& time) : time_(time) {}

  // Retrace 1 begins now.
  void Start();

  // The bit as a read of the input status register sees it now. A read that
  // would give the same value as the read before waits until the bit changes
  // instead, so a retrace wait costs no CPU. A retrace that a read waited for
  // counts as begun even when the wait overran it.
  Reading Read();

 private:
  std::int64_t RetraceIndex(TimeSource::TimePoint t) const { return (t - start_) / RETRACE_PERIOD + 1; }
  TimeSource::TimePoint RetraceStart(std::int64_t n) const { return start_ + (n - 1) * RETRACE_PERIOD; }
  bool InRetrace(TimeSource::TimePoint t) const { return t - RetraceStart(RetraceIndex(t)) < RETRACE_LENGTH; }

  TimeSource& time_;
  TimeSource::TimePoint start_{};
  bool haveRead_ = false;
  bool lastBit_ = false;
  std::int64_t begun_ = 0;
};
