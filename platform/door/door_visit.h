#pragma once
// A visit's session as it runs: how long the caller has, whether the caller
// is still there, the status line that shows it on the local screen, and
// the kit's termination call. The kit implements it (the kit at the sysop's
// console too, without limits or status line); the sysop's own console has
// no session and does not.
class DoorVisit {
 public:
  virtual ~DoorVisit() = default;

  // The minutes at entry and the sysop's F7 / F8 changes, less the whole
  // minutes since the door opened.
  virtual int MinutesLeft() = 0;
  // The minutes at entry less the minutes left.
  virtual int MinutesUsed() = 0;
  // The one change the program makes to the session once the door is open:
  // minutes the host gave beyond those the kit took at entry (it caps them
  // at 180) count as given at entry.
  virtual void AddEntryMinutes(int minutes) = 0;

  // The caller has hung up (a write failed, the line ended) or the visit is
  // told to end (SIGHUP, SIGTERM). The round in play still runs to its end,
  // without its pauses; the next key wait ends the visit.
  virtual bool CallerGone() = 0;
  // Brings the status line up to date (its minutes left), where there is
  // one; it is drawn again only when its text has changed.
  virtual void RefreshStatusLine() = 0;
  // The kit's termination call, before the exit chain runs: clears the
  // screen and shows the kit's closing lines on the local screen.
  virtual void ShowClosingScreen() = 0;
};

// The kit's termination call: closing screen, then unwind to main (throws
// ProgramEnd with the exit code).
[[noreturn]] void EndProgram(DoorVisit& visit, int exitCode);
