/*
 * Keeps a visit's time and inactivity limits as arithmetic on a start time and the last input
 * time. Check says which limit has run out, while EndMs and NextMinuteMs give the moments a
 * waiting reader must wake; EndMs has to agree with Check to the millisecond.
 */
#include "platform/door/door_limits.h"

#include <algorithm>
#include <string>

#include "platform/door/door_output.h"

namespace {

constexpr int kMostMinutesAtEntry = 180;
constexpr int64_t kMinuteMs = 60'000;
constexpr int kLightRed = 12;

void WriteCentred(DoorOutput& out, const std::string& text) {
  // A text of 16 characters starts at column 40 - 8 = 32; a very long one at column 1.
  out.MoveCursor(std::max(1, 40 - static_cast<int>(text.size()) / 2), out.CursorRow());
  out.Write(text);
  out.NewLine();
}

}  // namespace

DoorLimits::DoorLimits(int minutesAtEntry, int inactivityMinutes, int64_t startMs)
    : atEntry_(std::min(minutesAtEntry, kMostMinutesAtEntry)),
      inactivityMinutes_(inactivityMinutes), startMs_(startMs), lastInputMs_(startMs) {}

int DoorLimits::MinutesLeft(int64_t nowMs) const {
  // Only whole minutes count: with 10 given, 59,999 ms still leaves 10, and 60,000 ms leaves 9.
  int64_t elapsed = (nowMs - startMs_) / kMinuteMs;
  return atEntry_ + adjusted_ - static_cast<int>(elapsed);
}

VisitMinutes DoorLimits::Minutes(int64_t nowMs) const {
  return {atEntry_, adjusted_, MinutesLeft(nowMs)};
}

// An older time never moves the count back.
void DoorLimits::InputCame(int64_t ms) { lastInputMs_ = std::max(lastInputMs_, ms); }

LimitEnd DoorLimits::Check(int64_t nowMs) const {
  if (MinutesLeft(nowMs) < 1) return LimitEnd::Time;
  int64_t idle = nowMs - lastInputMs_;
  if (inactivityMinutes_ > 0 && idle > inactivityMinutes_ * kMinuteMs) return LimitEnd::Inactivity;
  return LimitEnd::None;
}

int64_t DoorLimits::EndMs() const {
  // Under a minute left once the whole minutes gone reach those given.
  int64_t timeUp = startMs_ + static_cast<int64_t>(atEntry_ + adjusted_) * kMinuteMs;
  if (inactivityMinutes_ <= 0) return timeUp;
  // Idle past the limit: one millisecond more than the limit itself.
  return std::min(timeUp, lastInputMs_ + inactivityMinutes_ * kMinuteMs + 1);
}

int64_t DoorLimits::NextMinuteMs(int64_t nowMs) const {
  // Division rounds toward zero, so a moment before the start needs its own -1, which yields the
  // start itself. At 90,000 ms gone is 1, and the next change comes at 120,000.
  int64_t gone = nowMs < startMs_ ? -1 : (nowMs - startMs_) / kMinuteMs;
  return startMs_ + (gone + 1) * kMinuteMs;
}

void ShowTimeExpired(DoorOutput& out) {
  out.NewLine();
  out.SetForeground(kLightRed);
  out.Write("( *** User Time limit Has Expired *** )");
  out.NewLine();
}

void ShowInactivityExceeded(DoorOutput& out) {
  out.NewLine();
  out.SetForeground(kLightRed);
  WriteCentred(out, "User KeyBoard Input Time Has Been Exceeded!!!");
  WriteCentred(out, "Exiting Program!");
}
