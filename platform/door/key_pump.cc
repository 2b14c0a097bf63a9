/*
 * Gathers keys from up to two links and notes in the shared LineEnds how a line or the visit
 * ended, leaving others to act on those flags. Pump waits once, takes each ready side through
 * Receive, its decoder and Hand to the handler, then releases an Escape that has waited long
 * enough. It does not shorten its timeout for a pending Escape, so that limit has to come from
 * EscapeDeadlineMs.
 */
#include "platform/door/key_pump.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

KeyPump::KeyPump(const PumpSides& sides, LineEnds& ends, Clock& clock, DoorWaiter& waiter)
    : signalFd_(sides.SignalFd), ends_(ends), clock_(clock), waiter_(waiter) {
  if (sides.Caller) {
    caller_.link = sides.Caller;
    caller_.decoder = KeyDecoder(sides.CallerUtf8);
    caller_.open = sides.Caller->InputFd() >= 0;
  }
  if (sides.Local) {
    local_.link = sides.Local;
    local_.decoder = KeyDecoder(sides.LocalUtf8);
    local_.open = sides.Local->InputFd() >= 0;
  }
}

bool KeyPump::Polled(const Side& side) const {
  return side.link && side.open && side.link->InputFd() >= 0;
}

void KeyPump::Pump(int timeoutMs, const Handler& handle) {
  pollfd fds[3];
  // A null entry marks the signal's slot.
  Side* sides[3] = {};
  int n = 0;
  for (Side* side : {&caller_, &local_}) {
    if (Polled(*side)) {
      fds[n] = {side->link->InputFd(), POLLIN, 0};
      sides[n++] = side;
    }
  }
  if (signalFd_ >= 0) fds[n++] = {signalFd_, POLLIN, 0};
  if (waiter_.Wait(fds, n, timeoutMs) > 0) {
    for (int i = 0; i < n; ++i) {
      if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      if (sides[i]) {
        Receive(*sides[i], handle);
      } else {
        char buf[16];
        if (::read(signalFd_, buf, sizeof buf) > 0) ends_.Signalled = true;
      }
    }
  }
  // Checked after the reads, so the rest of a sequence just received is joined first; an Escape
  // from 1000 ms is otherwise released from 1150 on.
  int64_t now = clock_.MonotonicMs();
  for (Side* side : {&caller_, &local_}) {
    if (side->decoder.Pending() && now - side->lastByteMs >= kEscapeWaitMs) {
      std::vector<KeyEvent> events;
      side->decoder.Timeout(events);
      Hand(*side, events, handle);
    }
  }
}

bool KeyPump::EscapePending() const {
  return caller_.decoder.Pending() || local_.decoder.Pending();
}

// With both sides pending since 1000 and 1040 ms, this gives 1150.
int64_t KeyPump::EscapeDeadlineMs() const {
  int64_t deadline = kNoDeadline;
  for (const Side* side : {&caller_, &local_}) {
    if (side->decoder.Pending()) deadline = std::min(deadline, side->lastByteMs + kEscapeWaitMs);
  }
  return deadline;
}

void KeyPump::Receive(Side& side, const Handler& handle) {
  std::string bytes;
  bool alive = side.link->Receive(bytes);
  if (!bytes.empty()) {
    side.lastByteMs = lastByteMs_ = clock_.MonotonicMs();
    std::vector<KeyEvent> events;
    side.decoder.Feed(bytes, events);
    Hand(side, events, handle);
  }
  if (alive) return;
  // Keys read before the hang-up are already handed on; left open, the dead descriptor would wake
  // every poll().
  side.open = false;
  // The caller's line gone is a hang-up; so is the console of a local
  // visit. A sysop's console closing under a remote visit is not.
  if (&side == &caller_ || !caller_.link) ends_.HungUp = true;
  if (&side == &caller_) ends_.CallerGone = true;
}

void KeyPump::Hand(Side& side, const std::vector<KeyEvent>& events, const Handler& handle) {
  bool fromLocal = &side == &local_;
  for (const KeyEvent& e : events) handle(e, fromLocal);
}

void KeyPump::PollSignal() {
  if (signalFd_ < 0) return;
  pollfd p{signalFd_, POLLIN, 0};
  char buf[16];
  // Polled first, because reading an empty blocking pipe would wait.
  if (::poll(&p, 1, 0) == 1 && ::read(signalFd_, buf, sizeof buf) > 0) ends_.Signalled = true;
}

void KeyPump::PollLineClosed() {
  Side& side = caller_.link ? caller_ : local_;
  if (!Polled(side)) return;
  // POLLIN is not requested, so queued keys alone do not count as a close.
  pollfd p{side.link->InputFd(), POLLRDHUP, 0};
  if (::poll(&p, 1, 0) == 1 && (p.revents & (POLLRDHUP | POLLHUP | POLLERR))) ends_.LineClosed = true;
}
