// The door kit proper: the pieces of one visit's door joined, and the key
// reader that runs the limits, the sysop's requests and the chat between
// the keys.
#include "platform/door/door_kit.h"

#include <unistd.h>

#include <algorithm>
#include <deque>
#include <string>

#include "platform/door/door_chat.h"
#include "platform/door/door_limits.h"
#include "platform/door/door_link.h"
#include "platform/door/key_pump.h"
#include "platform/door/line_ends.h"
#include "platform/door/screen_sender.h"
#include "platform/door/status_line.h"
#include "platform/door/sysop_keys.h"
#include "platform/door/telnet_link.h"
#include "platform/door/terminal_probe.h"
#include "platform/system/ascii.h"
#include "platform/terminal/ansi.h"
#include "platform/terminal/cp437.h"
#include "platform/terminal/raw_mode.h"
#include "platform/terminal/virtual_screen.h"

namespace {

constexpr int64_t kMessageHoldMs = 2000;  // a limit's message before the closing clear
constexpr int64_t kInactivityPauseMs = 2000;

// A descriptor the kit closes when it closes.
struct OwnedFd {
  explicit OwnedFd(int fd) : fd(fd) {}
  ~OwnedFd() {
    if (fd >= 0) ::close(fd);
  }
  OwnedFd(const OwnedFd&) = delete;
  OwnedFd& operator=(const OwnedFd&) = delete;
  int fd;
};

std::unique_ptr<DoorLink> CallerLink(const DoorStreams& st) {
  if (st.CallerIn < 0 && st.CallerOut < 0) return nullptr;
  // A write to a stuck caller gives way to SIGHUP or SIGTERM. The local
  // console's does not: it must still get the terminal's reset.
  return st.Telnet ? MakeTelnetLink(st.CallerIn, st.SignalFd)
                   : MakeRawLink(st.CallerIn, st.CallerOut, st.SignalFd);
}

std::unique_ptr<DoorLink> LocalLink(const DoorStreams& st) {
  if (st.LocalIn < 0 && st.LocalOut < 0) return nullptr;
  return MakeRawLink(st.LocalIn, st.LocalOut);
}

class DoorKit final : public Door {
 public:
  DoorKit(const DoorStreams& st, const DoorSession& session, Clock& clock, DoorWaiter* waiter)
      : raw_(st.RawTerminal >= 0 ? std::make_unique<RawMode>(st.RawTerminal) : nullptr),
        ownedCaller_(st.OwnsCaller ? st.CallerIn : -1),
        // Asked once the terminal is raw, before anything is drawn on it.
        localUtf8_(st.AskLocalUtf8 ? LocalConsoleUtf8(st.LocalIn, st.LocalOut, clock)
                                   : st.LocalUtf8),
        session_(session), clock_(clock), visit_(st.Visit), pausePercent_(st.PausePercent),
        callerLink_(CallerLink(st)), localLink_(LocalLink(st)),
        sender_({callerLink_.get(), st.CallerUtf8, localLink_.get(), st.LocalOut >= 0, localUtf8_,
                 st.LocalPlain, st.Coalesce},
                ends_),
        pump_({callerLink_.get(), st.CallerUtf8, localLink_.get(), localUtf8_, st.SignalFd}, ends_,
              clock, waiter ? *waiter : PollWaiter()),
        limits_(session.MinutesAtEntry, session.InactivityMinutes, clock.MonotonicMs()) {
    // Whole screens leave in one write each; nothing to hold back for.
    if (callerLink_ && st.Coalesce && st.CallerOut >= 0) SendWritesAtOnce(st.CallerOut);
    session_.Local = !callerLink_;
    if (visit_ && sender_.LocalScreen()) FitLocalScreen(st);
    statusLine_ = hadStatusLine_ = visit_ && sender_.LocalScreen();
    if (!statusLine_) return;
    sender_.KeepLocalCursorAbove(statusRow_);
    // Alone on the local terminal, the kit's screen is the rows above the
    // status line, so its cursor is where the terminal's is.
    if (!callerLink_) sender_.SetRecordRows(statusRow_ - 1);
    // The rows above the status line scroll; it stays put below them.
    sender_.SendLocalRaw("\x1b[1;" + std::to_string(statusRow_ - 1) + "r\x1b[2J\x1b[1;1f");
    DrawStatusLine();
  }

  ~DoorKit() override {
    std::string reset;
    if (sender_.LocalScreen() && !sender_.LocalPlain()) {
      // Whole screen scrolling again, plain colours, no status line; the
      // shell's prompt comes on the bottom row.
      reset = hadStatusLine_ ? "\x1b[r" : "";
      reset += "\x1b[0m" + AnsiCursor(1, statusRow_) + AnsiClearToEnd;
    }
    sender_.FlushWith(reset);
  }

  // --- DoorOutput: the sender's, the status line drawn again on a clear ---

  void Write(std::string_view text) override { sender_.Write(text); }
  void NewLine() override { sender_.NewLine(); }
  void SetForeground(int colour) override { sender_.SetForeground(colour); }
  void SetBackground(int colour) override { sender_.SetBackground(colour); }
  void MoveCursor(int column, int row) override { sender_.MoveCursor(column, row); }
  void MoveCursorBy(int columns, int rows) override { sender_.MoveCursorBy(columns, rows); }
  void ClearScreen() override {
    sender_.ClearScreen();
    if (statusLine_) DrawStatusLine();
  }
  void ClearToEndOfLine() override { sender_.ClearToEndOfLine(); }
  void Flush() override { sender_.Flush(); }
  int Foreground() const override { return sender_.Foreground(); }
  int Background() const override { return sender_.Background(); }
  int CursorColumn() const override { return sender_.CursorColumn(); }
  int CursorRow() const override { return sender_.CursorRow(); }

  // --- DoorKeys ---

  bool KeyWaiting() override {
    Pump(0);
    return !keys_.empty();
  }

  char ReadKey() override {
    for (;;) {
      // A hang-up or an end signal ends the visit here, at the key wait
      // after the round in play has settled.
      if (ends_.Signalled || (ends_.HungUp && visit_)) EndVisit();
      // Outside a visit there is no caller to lose: a sysop's command run
      // without a keyboard reads Enter once its input has ended.
      if (ends_.HungUp && keys_.empty()) return '\r';
      if (asked_.ThrowOut) ThrowOut();
      if (asked_.Chat) Chat();
      // Time runs out even under typed-ahead keys (the sysop's F8).
      if (visit_ && MinutesLeft() < 1) ExpireTime();
      if (!keys_.empty()) {
        char k = keys_.front();
        keys_.pop_front();
        return k;
      }
      if (visit_) CheckLimits();
      WaitForInput();
    }
  }

  // --- DoorVisit ---

  int MinutesLeft() override { return limits_.MinutesLeft(clock_.MonotonicMs()); }
  int MinutesUsed() override { return limits_.Minutes(clock_.MonotonicMs()).AtEntry - MinutesLeft(); }
  void AddEntryMinutes(int minutes) override { limits_.AddEntryMinutes(minutes); }

  bool CallerGone() override {
    if (!ends_.Signalled) pump_.PollSignal();
    // A sysop's command has no caller: its pauses stand even once a
    // scripted keyboard has ended.
    if (!visit_) return ends_.Signalled;
    if (!ends_.LineClosed) pump_.PollLineClosed();
    return ends_.CallerGone || ends_.HungUp || ends_.Signalled || ends_.LineClosed;
  }

  void RefreshStatusLine() override {
    limits_.StatusDrawn(clock_.MonotonicMs());
    if (statusLine_) DrawStatusLine();
  }

  void ShowClosingScreen() override {
    // The closing lines are the last thing shown.
    statusLine_ = false;
    sender_.KeepLocalCursorAbove(0);
    ClearScreen();
    if (!sender_.LocalScreen()) return Flush();
    std::string lines = AnsiForeground(7) + AnsiCursor(1, 2) + " " + session_.ProgramName;
    if (!session_.Author.empty()) lines += " by " + session_.Author;
    lines += "\r\n " + WithControlBytesBlanked(session_.CallerName) + " leaves node " + std::to_string(session_.Node) +
             " with " + std::to_string(std::max(0, MinutesLeft())) + " minutes left.\r\n";
    sender_.SendLocalRaw(localUtf8_ ? Cp437ToUtf8(lines) : lines);
    Flush();
  }

 private:
  // A local visit cannot start on a terminal too small for it; a caller's
  // visit goes on without the sysop's copy of the screen, which gets the
  // one line that says why.
  void FitLocalScreen(const DoorStreams& st) {
    LocalFit fit = FitLocalTerminal(st.LocalColumns, st.LocalRows);
    if (fit.Refusal.empty()) {
      statusRow_ = fit.StatusRow;
      return;
    }
    if (!callerLink_) throw DoorError(fit.Refusal);
    sender_.DropLocalScreen();
    sender_.SendLocalNow(fit.Refusal + "\r\n");
  }

  void DrawStatusLine() {
    std::string text = StatusLineText(session_, statusMode_, limits_.Minutes(clock_.MonotonicMs()));
    sender_.SendLocalRaw(StatusLineBytes(text, statusRow_, localUtf8_));
  }

  // One turn of waiting: the status line when it is due, the screen out,
  // then the pump until input, a signal or the next tick.
  void WaitForInput() {
    if (limits_.StatusDue(clock_.MonotonicMs())) RefreshStatusLine();
    Flush();
    int wait = pump_.EscapePending() ? KeyPump::kEscapeWaitMs
                                     : limits_.NextWaitMs(clock_.MonotonicMs());
    Pump(wait);
  }

  void Pump(int timeoutMs) {
    pump_.Pump(timeoutMs, [this](const KeyEvent& e, bool fromLocal) { Handle(e, fromLocal); });
    limits_.InputCame(pump_.LastByteMs());
  }

  void Handle(const KeyEvent& e, bool fromLocal) {
    if (chatting_) {
      if (!ChatKey(*this, e, fromLocal)) chatting_ = false;
    } else if (e.Kind == KeyKind::Char) {
      keys_.push_back(e.Ch);
    } else if (e.Kind == KeyKind::Function && fromLocal && visit_) {
      if (ApplySysopKey(e.Number, statusMode_, limits_, asked_) && statusLine_) DrawStatusLine();
    }
    // Everything else (Escape, cursor keys, the caller's function keys) is
    // swallowed.
  }

  // --- The kit's own ends: the termination call with exit code 1 ---

  [[noreturn]] void EndVisit() { EndProgram(*this, 1); }

  void CheckLimits() {
    switch (limits_.Check(clock_.MonotonicMs())) {
      case LimitEnd::Time: ExpireTime();
      case LimitEnd::Inactivity: ExpireInactivity();
      case LimitEnd::None: return;
    }
  }

  [[noreturn]] void ExpireTime() {
    ShowTimeExpired(*this);
    EndVisitAfterMessage();
  }

  [[noreturn]] void ExpireInactivity() {
    Pause(kInactivityPauseMs);
    ShowInactivityExceeded(*this);
    EndVisitAfterMessage();
  }

  [[noreturn]] void ThrowOut() {
    asked_.ThrowOut = false;
    ShowThrownOut(*this, session_.ProgramName);
    EndVisitAfterMessage();
  }

  // A limit's message stays on the caller's screen a moment before the
  // closing clear, so the caller sees why the visit ended.
  [[noreturn]] void EndVisitAfterMessage() {
    Pause(kMessageHoldMs);
    EndVisit();
  }

  // The kit's own pauses, as the program's: the screen goes out first, and
  // a caller who is gone is not waited for.
  void Pause(int64_t ms) {
    ms = ms * pausePercent_ / 100;
    if (ms <= 0) return;
    Flush();
    if (CallerGone()) return;
    clock_.SleepMs(ms);
  }

  // The sysop and the caller type to each other until the sysop presses
  // F5 or Escape; then the screen the caller was on comes back, as if the
  // chat never was.
  void Chat() {
    asked_.Chat = false;
    chatting_ = true;
    const VirtualScreen before = sender_.Record();
    ShowChatOpening(*this);
    while (chatting_) {
      if (ends_.HungUp || ends_.Signalled) EndVisit();
      WaitForInput();
    }
    Redraw(*this, before);
    limits_.InputCame(clock_.MonotonicMs());
  }

  // Declared first, gone last: the terminal gets its mode back, and the
  // caller's descriptor is closed, only once everything else has closed.
  std::unique_ptr<RawMode> raw_;
  OwnedFd ownedCaller_;
  bool localUtf8_;
  DoorSession session_;
  Clock& clock_;
  bool visit_;
  int pausePercent_;

  std::unique_ptr<DoorLink> callerLink_;
  std::unique_ptr<DoorLink> localLink_;
  LineEnds ends_;
  ScreenSender sender_;
  KeyPump pump_;
  DoorLimits limits_;

  int statusRow_ = 25;
  bool statusLine_ = false;
  bool hadStatusLine_ = false;
  StatusMode statusMode_ = StatusMode::Normal;
  SysopRequests asked_;
  std::deque<char> keys_;
  bool chatting_ = false;
};

}  // namespace

std::unique_ptr<Door> OpenDoorStreams(const DoorStreams& streams, const DoorSession& session,
                                      Clock& clock, DoorWaiter* waiter) {
  return std::make_unique<DoorKit>(streams, session, clock, waiter);
}
