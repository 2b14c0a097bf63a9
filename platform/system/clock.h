#pragma once
// The clock seam: pauses, time limits, inactivity, dates and lock waits all
// read time through a Clock, so a test can run a whole visit on a fake one.
#include <cstdint>

struct DateTime {
  int Year = 2000;   // four digits
  int Month = 1;     // 1..12
  int Day = 1;       // 1..31
  int WeekDay = 6;   // 0 Sunday .. 6 Saturday
  int Hour = 0;      // 0..23
  int Minute = 0;
  int Second = 0;
};

class Clock {
 public:
  virtual ~Clock() = default;
  // Milliseconds on a clock that never goes backwards.
  virtual int64_t MonotonicMs() = 0;
  // The local calendar date and time of day.
  virtual DateTime Now() = 0;
  // A plain pause; keys typed meanwhile stay queued wherever they are.
  virtual void SleepMs(int64_t ms) = 0;
};

// The BIOS timer ticked 18.2 times a second; lock waits still count in ticks.
inline int64_t TicksSince(Clock& clock, int64_t startMs) {
  return (clock.MonotonicMs() - startMs) * 182 / 10000;
}

// The machine's own clock.
Clock& SystemClock();
