#pragma once
// The limits of a visit: the minutes it may last, with the host's and the
// sysop's changes, and the keyboard's inactivity limit; and the moments the
// key reader must wake for them: the limit that runs out first, and the
// next minute the status line's time left drops. Pure: every call is told
// the time (the clock's monotonic milliseconds).
#include <cstdint>

class DoorOutput;

// The minutes as the status line shows them.
struct VisitMinutes {
  int AtEntry = 0;
  int Adjusted = 0;  // the sysop's F7 / F8 changes
  int Left = 0;
};

enum class LimitEnd { None, Time, Inactivity };

class DoorLimits {
 public:
  // minutesAtEntry is capped at 180. inactivityMinutes 0: no inactivity limit.
  DoorLimits(int minutesAtEntry, int inactivityMinutes, int64_t startMs);

  int MinutesLeft(int64_t nowMs) const;
  VisitMinutes Minutes(int64_t nowMs) const;
  void AddEntryMinutes(int minutes) { atEntry_ += minutes; }
  void AdjustBy(int minutes) { adjusted_ += minutes; }

  // A key byte came, or the chat ended: the inactivity count starts again.
  void InputCame(int64_t ms);
  // Which limit has run out, the time first.
  LimitEnd Check(int64_t nowMs) const;

  // The first moment Check no longer says None: the time's end or the
  // keyboard's, whichever comes first. A key, F7, F8 and the host's
  // minutes move it.
  int64_t EndMs() const;
  // The first moment after nowMs at which the minutes left are one fewer.
  int64_t NextMinuteMs(int64_t nowMs) const;

 private:
  int atEntry_;
  int adjusted_ = 0;
  int inactivityMinutes_;
  int64_t startMs_;
  int64_t lastInputMs_;
};

// The caller's lines when a limit has run out.
void ShowTimeExpired(DoorOutput& out);
void ShowInactivityExceeded(DoorOutput& out);
