/*
 * Reads the time and sleeps through POSIX calls, behind one shared object that holds no state.
 */
#include "platform/system/clock.h"

#include <ctime>
#include <cerrno>

namespace {

class PosixClock final : public Clock {
 public:
  int64_t MonotonicMs() override {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    // Widened before multiplying, so a 32-bit time_t cannot overflow. 2 s and 345678901 ns give
    // 2345.
    return int64_t{ts.tv_sec} * 1000 + ts.tv_nsec / 1000000;
  }

  DateTime Now() override {
    time_t now = time(nullptr);
    tm local{};
    localtime_r(&now, &local);
    DateTime d;
    d.Year = local.tm_year + 1900;
    d.Month = local.tm_mon + 1;
    d.Day = local.tm_mday;
    d.WeekDay = local.tm_wday;
    d.Hour = local.tm_hour;
    d.Minute = local.tm_min;
    d.Second = local.tm_sec;
    return d;
  }

  void SleepMs(int64_t ms) override {
    if (ms <= 0) return;
    timespec ts{static_cast<time_t>(ms / 1000), static_cast<long>((ms % 1000) * 1000000)};
    // A signal ends nanosleep early with the unslept time left in ts, so the loop resumes only the
    // remainder.
    while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {
    }
  }
};

}  // namespace

Clock& SystemClock() {
  static PosixClock clock;
  return clock;
}
