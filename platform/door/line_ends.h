#pragma once
// What the kit has seen of the ends of its lines. The output marks the
// caller gone when a write fails; the key pump when a line ends or an end
// signal comes; the key reader ends the visit on them at its next wait.
struct LineEnds {
  bool CallerGone = false;  // the caller's line is gone: nothing more goes to it
  bool HungUp = false;      // the caller's line, or a local visit's console, has ended
  bool Signalled = false;   // SIGHUP or SIGTERM came (SIGINT outside a visit)
  bool LineClosed = false;  // the other end has closed, keys still queued before it
};
