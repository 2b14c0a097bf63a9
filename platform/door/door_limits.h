#pragma once
// The limits of a visit: the minutes it may last, with the host's and the
// sysop's changes, and the keyboard's inactivity limit; and the moment the
// key reader wakes next to look at them and redraw the status line. Pure:
// every call is told the time (the clock's monotonic milliseconds).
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

  // The status line is redrawn about once a second while the reader waits.
  bool StatusDue(int64_t nowMs) const;
  void StatusDrawn(int64_t nowMs) { lastStatusMs_ = nowMs; }
  // How long the reader may sleep: until the status line is due.
  int NextWaitMs(int64_t nowMs) const;

 private:
  int atEntry_;
  int adjusted_ = 0;
  int inactivityMinutes_;
  int64_t startMs_;
  int64_t lastInputMs_;
  int64_t lastStatusMs_;
};

// The caller's lines when a limit has run out.
void ShowTimeExpired(DoorOutput& out);
void ShowInactivityExceeded(DoorOutput& out);
