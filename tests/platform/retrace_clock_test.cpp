// The retrace clock on a fake clock: time moves only when the clock waits
// (by as much as the test says a wait oversleeps) or when the test moves it.
#include "platform/retrace_clock.h"

#include <chrono>
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

// A retrace lasts two scan lines, 64 microseconds: the figure the clock must
// keep, written here rather than taken from the clock.
constexpr TimeSource::Duration RETRACE_LASTS = 64us;

class FakeTime final : public TimeSource {
 public:
  TimePoint Now() override { return now; }
  void WaitUntil(TimePoint until) override {
    waits.push_back(until);
    if (until > now) now = until + oversleep;
  }

  TimePoint now{1h};  // any start will do
  Duration oversleep{0};
  std::vector<TimePoint> waits;
};

class RetraceClockTest : public testing::Test {
 protected:
  void SetUp() override { clock_.Start(); }

  // As the show waits for a retrace: for the bit to read 1, then 0.
  std::int64_t WaitRetrace() {
    RetraceClock::Reading reading = clock_.Read();
    while (!reading.bit) reading = clock_.Read();
    while (clock_.Read().bit) {
    }
    return reading.retrace;
  }

  FakeTime time_;
  TimeSource::TimePoint start_ = time_.now;
  RetraceClock clock_{time_};
};

TEST_F(RetraceClockTest, TheFirstReadIsRetraceOneAndARepeatedReadWaitsForTheChange) {
  const RetraceClock::Reading first = clock_.Read();
  EXPECT_TRUE(first.bit);
  EXPECT_TRUE(first.retraceBegan);
  EXPECT_EQ(first.retrace, 1);
  EXPECT_TRUE(time_.waits.empty()) << "a read that gives a new value does not wait";

  const RetraceClock::Reading end = clock_.Read();  // would repeat 1: waits for the retrace's end
  EXPECT_FALSE(end.bit);
  EXPECT_FALSE(end.retraceBegan);
  EXPECT_EQ(time_.now - start_, RETRACE_LASTS);

  const RetraceClock::Reading next = clock_.Read();  // would repeat 0: waits for retrace 2
  EXPECT_TRUE(next.bit);
  EXPECT_TRUE(next.retraceBegan);
  EXPECT_EQ(next.retrace, 2);
  EXPECT_EQ(time_.now - start_, RETRACE_PERIOD);
}

TEST_F(RetraceClockTest, AWholeShowOfRetracesKeepsTheVgaPaceWithNoLateRetrace) {
  // 3,692 retraces at 70.086 a second fill 52.68 s: the last begins one period before that.
  for (std::int64_t n = 1; n <= 3692; ++n) {
    ASSERT_EQ(WaitRetrace(), n);
    ASSERT_EQ(time_.now - start_, (n - 1) * RETRACE_PERIOD + RETRACE_LASTS) << "retrace " << n;
  }
  const TimeSource::Duration filled = time_.now - start_ - RETRACE_LASTS + RETRACE_PERIOD;
  EXPECT_NEAR(std::chrono::duration<double>(filled).count(), 52.68, 0.005);
}

TEST_F(RetraceClockTest, ReadDuringARetraceEndsWithItAndReadJustAfterWaitsAlmostAFrame) {
  WaitRetrace();                      // retrace 1 is over
  time_.now = start_ + RETRACE_PERIOD + 10us;  // the show looks during retrace 2
  const TimeSource::TimePoint during = time_.now;
  EXPECT_EQ(WaitRetrace(), 2);
  EXPECT_EQ(time_.now - during, RETRACE_LASTS - 10us);

  const TimeSource::TimePoint after = time_.now;
  EXPECT_EQ(WaitRetrace(), 3);
  EXPECT_EQ(time_.now - after, RETRACE_PERIOD);
}

TEST_F(RetraceClockTest, WorkThatOutlastsRetracesSkipsThemAndAnOversleptRetraceStillCounts) {
  WaitRetrace();
  time_.now = start_ + 5 * RETRACE_PERIOD + 1ms;  // a long table build: retraces 2 to 6 passed unseen
  EXPECT_EQ(WaitRetrace(), 7) << "the next retrace after the work";

  // A wait that wakes after the retrace has ended: that retrace still begins.
  time_.oversleep = RETRACE_LASTS + 1us;
  const RetraceClock::Reading late = clock_.Read();
  EXPECT_TRUE(late.bit);
  EXPECT_TRUE(late.retraceBegan);
  EXPECT_EQ(late.retrace, 8);
}

}  // namespace
