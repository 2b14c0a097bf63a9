#pragma once
// The kit's input: one poll() over the caller's line, the local keyboard
// and the end signal, and each side's bytes decoded into key events. A side
// that ends, and the signal, are marked in the kit's LineEnds.
#include <cstdint>
#include <functional>

#include "platform/door/door_link.h"
#include "platform/door/door_waiter.h"
#include "platform/door/line_ends.h"
#include "platform/system/clock.h"
#include "platform/terminal/key_decoder.h"

struct PumpSides {
  DoorLink* Caller = nullptr;  // null: no remote caller
  bool CallerUtf8 = false;
  DoorLink* Local = nullptr;   // null: no local keyboard
  bool LocalUtf8 = false;
  int SignalFd = -1;           // readable when an end signal came
};

class KeyPump {
 public:
  // A lone Escape is one with nothing after it for this long.
  static constexpr int kEscapeWaitMs = 150;
  using Handler = std::function<void(const KeyEvent& key, bool fromLocal)>;

  KeyPump(const PumpSides& sides, LineEnds& ends, Clock& clock, DoorWaiter& waiter);

  // Waits up to timeoutMs for input from either side or a signal, and hands
  // each key that came to handle, in the order the sides were read.
  void Pump(int timeoutMs, const Handler& handle);
  // A side holds the start of what may be an escape sequence.
  bool EscapePending() const;
  // When the first of those is taken for a lone Escape; kNoDeadline
  // (door_waiter.h) when none is pending.
  int64_t EscapeDeadlineMs() const;
  // When the last key byte came from either side (0: none yet).
  int64_t LastByteMs() const { return lastByteMs_; }

  // SIGHUP or SIGTERM between key waits, seen without waiting.
  void PollSignal();
  // The other end of the line has closed (a socket's FIN, a pipe's or a
  // terminal's hang-up), seen without reading the keys still queued before
  // it: those are still read, at the key waits that come.
  void PollLineClosed();

 private:
  // One side's input: its link, its decoder and when its last byte came.
  struct Side {
    DoorLink* link = nullptr;
    KeyDecoder decoder;
    int64_t lastByteMs = 0;
    bool open = true;
  };

  void Receive(Side& side, const Handler& handle);
  void Hand(Side& side, const std::vector<KeyEvent>& events, const Handler& handle);
  bool Polled(const Side& side) const;

  Side caller_;
  Side local_;
  int signalFd_;
  LineEnds& ends_;
  Clock& clock_;
  DoorWaiter& waiter_;
  int64_t lastByteMs_ = 0;
};
