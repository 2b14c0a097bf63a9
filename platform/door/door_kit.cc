// The door kit proper: one DoorIO over the caller's line and the local
// console, with the kit's own record of cursor and colours.
#include "platform/door/door_kit.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <deque>
#include <vector>

#include "platform/door/door_link.h"
#include "platform/door/telnet_link.h"
#include "platform/door/status_line.h"
#include "platform/system/program_end.h"
#include "platform/terminal/ansi.h"
#include "platform/terminal/cp437.h"
#include "platform/terminal/key_decoder.h"
#include "platform/terminal/virtual_screen.h"

namespace {

constexpr int kLightRed = 12;
constexpr int kLightCyan = 11;
constexpr int kYellow = 14;
constexpr int64_t kMinuteMs = 60'000;
constexpr int kTickMs = 1000;        // status line and limits
constexpr int kEscapeWaitMs = 150;   // a lone Escape is one with nothing after it
// The module's screen is 80 by 25, on a terminal of at least 80 by 24 (the
// status line then takes row 24 instead of row 25).
constexpr int kScreenColumns = 80;
constexpr int kScreenRows = 25;
constexpr int kSmallestRows = 24;
constexpr int64_t kMessageHoldMs = 2000;  // a limit's message before the closing clear
// Output waits here until the program waits; a screen larger than this
// goes in more than one piece.
constexpr size_t kBufferLimit = 8192;

// One side's input: its link, its decoder and when its last byte came.
struct InputSide {
  DoorLink* link = nullptr;
  KeyDecoder decoder;
  int64_t lastByteMs = 0;
  bool open = true;
};

class DoorKit final : public DoorIO {
 public:
  DoorKit(const DoorStreams& st, const DoorSession& session, Clock& clock, DoorWaiter* waiter)
      : session_(session), clock_(clock), waiter_(waiter ? waiter : &PollWaiter()),
        visit_(st.Visit), pausePercent_(st.PausePercent), signalFd_(st.SignalFd),
        coalesce_(st.Coalesce), callerUtf8_(st.CallerUtf8), localUtf8_(st.LocalUtf8) {
    session_.MinutesAtEntry = std::min(session_.MinutesAtEntry, 180);
    if (st.CallerIn >= 0 || st.CallerOut >= 0) {
      // A write to a stuck caller gives way to SIGHUP or SIGTERM. The local
      // console's does not: it must still get the terminal's reset.
      callerLink_ = st.Telnet ? MakeTelnetLink(st.CallerIn, st.SignalFd)
                              : MakeRawLink(st.CallerIn, st.CallerOut, st.SignalFd);
      caller_.link = callerLink_.get();
      caller_.decoder = KeyDecoder(callerUtf8_);
      caller_.open = st.CallerIn >= 0;
      // Whole screens leave in one write each; nothing to hold back for.
      if (coalesce_ && st.CallerOut >= 0) SendWritesAtOnce(st.CallerOut);
    }
    if (st.LocalIn >= 0 || st.LocalOut >= 0) {
      localLink_ = MakeRawLink(st.LocalIn, st.LocalOut);
      local_.link = localLink_.get();
      local_.decoder = KeyDecoder(localUtf8_);
      local_.open = st.LocalIn >= 0;
      hasLocalScreen_ = st.LocalOut >= 0;
      localPlain_ = st.LocalPlain;
    }
    session_.Local = !callerLink_;
    if (visit_ && hasLocalScreen_) FitLocalTerminal(st);
    statusLine_ = hadStatusLine_ = visit_ && hasLocalScreen_;
    // Alone on the local terminal, the kit's screen is the rows above the
    // status line, so its cursor is where the terminal's is.
    if (statusLine_ && !callerLink_) screen_ = VirtualScreen(statusRow_ - 1);
    startMs_ = lastKeyMs_ = lastStatusMs_ = clock_.MonotonicMs();
    if (statusLine_) {
      // The rows above the status line scroll; it stays put below them.
      SendLocalRaw("\x1b[1;" + std::to_string(statusRow_ - 1) + "r\x1b[2J\x1b[1;1f");
      DrawStatusLine();
    }
  }

  ~DoorKit() override {
    FlushCaller();
    if (hasLocalScreen_ && !localPlain_) {
      // Whole screen scrolling again, plain colours, no status line; the
      // shell's prompt comes on the bottom row.
      std::string reset = hadStatusLine_ ? "\x1b[r" : "";
      reset += "\x1b[0m" + AnsiCursor(1, statusRow_) + AnsiClearToEnd;
      SendLocalRaw(reset);
    }
    FlushLocal();
  }

  // --- Output ---

  void Write(std::string_view text) override {
    screen_.Write(text);
    SendCaller(callerUtf8_ ? Cp437ToUtf8(text) : Cp437ForTerminal(text));
    SendLocal(localUtf8_ ? Cp437ToUtf8(text) : Cp437ForTerminal(text));
  }

  void NewLine() override {
    screen_.NewLine();
    SendCaller("\r\n");
    SendLocal(localPlain_ ? "\n" : "\r\n");
  }

  void SetForeground(int colour) override {
    screen_.SetForeground(colour);
    std::string seq = AnsiForeground(colour);
    // The sequence resets the attributes; put a background back that is not
    // black, so the caller keeps the colours the kit believes in.
    if (screen_.Background() != 0) seq += AnsiBackground(colour, screen_.Background());
    SendBoth(seq);
  }

  void SetBackground(int colour) override {
    screen_.SetBackground(colour);
    SendBoth(AnsiBackground(screen_.Foreground(), colour));
  }

  void MoveCursor(int column, int row) override {
    screen_.MoveCursor(column, row);
    SendCaller(AnsiCursor(screen_.CursorColumn(), screen_.CursorRow()));
    SendLocalControl(AnsiCursor(screen_.CursorColumn(), LocalRow(screen_.CursorRow())));
  }

  void MoveCursorBy(int columns, int rows) override {
    screen_.MoveCursor(screen_.CursorColumn() + columns, screen_.CursorRow() + rows);
    SendBoth(AnsiCursorBy(columns, rows));
  }

  void ClearScreen() override {
    screen_.Clear();
    // Not every terminal homes the cursor on a clear; the kit's record does.
    SendBoth(std::string(AnsiClear) + AnsiCursor(1, 1));
    if (statusLine_) DrawStatusLine();
  }

  void ClearToEndOfLine() override {
    screen_.ClearToEndOfLine();
    SendBoth(AnsiClearToEnd);
  }

  void Flush() override {
    FlushCaller();
    FlushLocal();
  }

  int Foreground() const override { return screen_.Foreground(); }
  int Background() const override { return screen_.Background(); }
  int CursorColumn() const override { return screen_.CursorColumn(); }
  int CursorRow() const override { return screen_.CursorRow(); }

  // --- Input ---

  bool KeyWaiting() override {
    Pump(0);
    return !keys_.empty();
  }

  bool CallerGone() override {
    if (!signalled_) PollSignal();
    // A sysop's command has no caller: its pauses stand even once a
    // scripted keyboard has ended.
    if (!visit_) return signalled_;
    if (!lineClosed_) PollLineClosed();
    return callerGone_ || hungUp_ || signalled_ || lineClosed_;
  }

  char ReadKey() override {
    for (;;) {
      // A hang-up or an end signal ends the visit here, at the key wait
      // after the round in play has settled.
      if (signalled_ || (hungUp_ && visit_)) EndVisit();
      // Outside a visit there is no caller to lose: a sysop's command run
      // without a keyboard reads Enter once its input has ended.
      if (hungUp_ && keys_.empty()) return '\r';
      if (kickPending_) ThrowOut();
      if (chatPending_) Chat();
      // Time runs out even under typed-ahead keys (the sysop's F8).
      if (visit_ && MinutesLeft() < 1) ExpireTime();
      if (!keys_.empty()) {
        char k = keys_.front();
        keys_.pop_front();
        return k;
      }
      if (visit_) CheckLimits();
      if (clock_.MonotonicMs() - lastStatusMs_ >= kTickMs) RefreshStatusLine();
      Flush();
      Pump(NextWaitMs());
    }
  }

  void RefreshStatusLine() override {
    lastStatusMs_ = clock_.MonotonicMs();
    if (statusLine_) DrawStatusLine();
  }

  DoorSession& Session() override { return session_; }

  int MinutesLeft() override {
    int64_t elapsed = (clock_.MonotonicMs() - startMs_) / kMinuteMs;
    return session_.MinutesAtEntry + session_.AdjustedMinutes - static_cast<int>(elapsed);
  }

  void ShowClosingScreen() override {
    statusLine_ = false;  // the closing lines are the last thing shown
    ClearScreen();
    if (!hasLocalScreen_) return Flush();
    std::string lines = AnsiForeground(7) + AnsiCursor(1, 2) + " " + session_.ProgramName;
    if (!session_.Author.empty()) lines += " by " + session_.Author;
    lines += "\r\n " + session_.CallerName + " leaves node " + std::to_string(session_.Node) +
             " with " + std::to_string(std::max(0, MinutesLeft())) + " minutes left.\r\n";
    SendLocalRaw(localUtf8_ ? Cp437ToUtf8(lines) : lines);
    Flush();
  }

 private:
  // --- Sending ---

  // Bytes wait in the side's buffer until the program waits, the buffer is
  // full or the kit closes (one write per piece when coalescing is off).
  void SendCaller(std::string_view bytes) {
    if (!callerLink_ || callerGone_ || bytes.empty()) return;
    callerOut_ += bytes;
    if (!coalesce_ || callerOut_.size() >= kBufferLimit) FlushCaller();
  }

  void SendLocal(std::string_view bytes) {
    if (hasLocalScreen_) SendLocalRaw(bytes);
  }

  void SendLocalRaw(std::string_view bytes) {
    if (!localLink_ || localGone_ || bytes.empty()) return;
    localOut_ += bytes;
    if (!coalesce_ || localOut_.size() >= kBufferLimit) FlushLocal();
  }

  // A write that fails marks the caller gone; the visit ends at the next
  // key wait, so the round in play is settled and saved first.
  void FlushCaller() {
    if (callerOut_.empty()) return;
    if (!callerGone_ && !callerLink_->Send(callerOut_)) callerGone_ = hungUp_ = true;
    callerOut_.clear();
  }

  void FlushLocal() {
    if (localOut_.empty()) return;
    if (!localGone_ && !localLink_->Send(localOut_)) localGone_ = true;
    localOut_.clear();
  }

  // The other end of the line has closed (a socket's FIN, a pipe's or a
  // terminal's hang-up), seen without reading the keys still queued before
  // it: those are still read, at the key waits that come.
  void PollLineClosed() {
    InputSide& side = callerLink_ ? caller_ : local_;
    if (!side.link || !side.open || side.link->InputFd() < 0) return;
    pollfd p{side.link->InputFd(), POLLRDHUP, 0};
    if (::poll(&p, 1, 0) == 1 && (p.revents & (POLLRDHUP | POLLHUP | POLLERR))) lineClosed_ = true;
  }

  // SIGHUP or SIGTERM between key waits, seen without waiting.
  void PollSignal() {
    if (signalFd_ < 0) return;
    pollfd p{signalFd_, POLLIN, 0};
    char buf[16];
    if (::poll(&p, 1, 0) == 1 && ::read(signalFd_, buf, sizeof buf) > 0) signalled_ = true;
  }

  // Output that is not on a terminal (a report run from a script) gets the
  // text and its line ends, none of the screen's control sequences.
  void SendLocalControl(const std::string& seq) {
    if (!localPlain_) SendLocal(seq);
  }

  void SendBoth(const std::string& seq) {
    SendCaller(seq);
    SendLocalControl(seq);
  }

  int LocalRow(int row) const { return statusLine_ ? std::min(row, statusRow_ - 1) : row; }

  // The status line goes on row 25, or on row 24 of a 24-row terminal; a
  // larger terminal keeps the 80 by 25 picture at its top left. A terminal
  // too small for a visit gets one line: a local visit cannot start, a
  // caller's visit goes on without the sysop's copy of the screen.
  void FitLocalTerminal(const DoorStreams& st) {
    int columns = st.LocalColumns > 0 ? st.LocalColumns : kScreenColumns;
    int rows = st.LocalRows > 0 ? st.LocalRows : kScreenRows;
    if (columns >= kScreenColumns && rows >= kSmallestRows) {
      statusRow_ = std::min(rows, kScreenRows);
      return;
    }
    std::string line = "This terminal has " + std::to_string(columns) + " columns and " +
                       std::to_string(rows) + " rows; a visit needs at least " +
                       std::to_string(kScreenColumns) + " columns and " +
                       std::to_string(kSmallestRows) + " rows.";
    if (!callerLink_) throw DoorError(line);
    hasLocalScreen_ = false;
    if (!localLink_->Send(line + "\r\n")) localGone_ = true;
  }

  void DrawStatusLine() {
    std::string text = StatusLineText(session_, statusMode_, MinutesLeft());
    if (localUtf8_) text = Cp437ToUtf8(text);
    // Save the cursor, draw in black on grey, come back to the screen's
    // cursor and colours.
    SendLocalRaw("\x1b" "7" + AnsiCursor(1, statusRow_) + "\x1b[0;30;47m" + text + "\x1b" "8");
  }

  // --- Waiting for input ---

  int NextWaitMs() {
    if (caller_.decoder.Pending() || local_.decoder.Pending()) return kEscapeWaitMs;
    int64_t sinceStatus = clock_.MonotonicMs() - lastStatusMs_;
    return static_cast<int>(std::clamp<int64_t>(kTickMs - sinceStatus, 1, kTickMs));
  }

  // Waits up to timeoutMs for input from either side or a signal, and
  // turns what came into keys and sysop actions.
  void Pump(int timeoutMs) {
    pollfd fds[3];
    InputSide* sides[3] = {};
    int n = 0;
    for (InputSide* side : {&caller_, &local_}) {
      if (side->link && side->open && side->link->InputFd() >= 0) {
        fds[n] = {side->link->InputFd(), POLLIN, 0};
        sides[n++] = side;
      }
    }
    if (signalFd_ >= 0) fds[n++] = {signalFd_, POLLIN, 0};
    if (waiter_->Wait(fds, n, timeoutMs) > 0) {
      for (int i = 0; i < n; ++i) {
        if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
        if (sides[i]) {
          Receive(*sides[i]);
        } else {
          char buf[16];
          if (::read(signalFd_, buf, sizeof buf) > 0) signalled_ = true;
        }
      }
    }
    int64_t now = clock_.MonotonicMs();
    for (InputSide* side : {&caller_, &local_}) {
      if (side->decoder.Pending() && now - side->lastByteMs >= kEscapeWaitMs) {
        std::vector<KeyEvent> events;
        side->decoder.Timeout(events);
        Handle(*side, events);
      }
    }
  }

  void Receive(InputSide& side) {
    std::string bytes;
    bool alive = side.link->Receive(bytes);
    if (!bytes.empty()) {
      side.lastByteMs = lastKeyMs_ = clock_.MonotonicMs();
      std::vector<KeyEvent> events;
      side.decoder.Feed(bytes, events);
      Handle(side, events);
    }
    if (alive) return;
    side.open = false;
    // The caller's line gone is a hang-up; so is the console of a local
    // visit. A sysop's console closing under a remote visit is not.
    if (&side == &caller_ || !callerLink_) hungUp_ = true;
    if (&side == &caller_) callerGone_ = true;
  }

  void Handle(InputSide& side, const std::vector<KeyEvent>& events) {
    bool fromLocal = &side == &local_;
    for (const KeyEvent& e : events) {
      if (chatting_) {
        ChatKey(e, fromLocal);
      } else if (e.Kind == KeyKind::Char) {
        keys_.push_back(e.Ch);
      } else if (e.Kind == KeyKind::Function && fromLocal && visit_) {
        SysopKey(e.Number);
      }
      // Everything else (Escape, cursor keys, the caller's function keys)
      // is swallowed.
    }
  }

  // --- Limits and sysop keys ---

  // The kit's own ends are the termination call with exit code 1.
  [[noreturn]] void EndVisit() { EndProgram(*this, 1); }

  void CheckLimits() {
    if (MinutesLeft() < 1) ExpireTime();
    int64_t idle = clock_.MonotonicMs() - lastKeyMs_;
    if (session_.InactivityMinutes > 0 && idle > session_.InactivityMinutes * kMinuteMs) {
      ExpireInactivity();
    }
  }

  [[noreturn]] void ExpireTime() {
    NewLine();
    SetForeground(kLightRed);
    Write("( *** User Time limit Has Expired *** )");
    NewLine();
    EndVisitAfterMessage();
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

  [[noreturn]] void ExpireInactivity() {
    Pause(2000);
    NewLine();
    SetForeground(kLightRed);
    WriteCentred("User KeyBoard Input Time Has Been Exceeded!!!");
    WriteCentred("Exiting Program!");
    EndVisitAfterMessage();
  }

  [[noreturn]] void ThrowOut() {
    kickPending_ = false;
    NewLine();
    SetForeground(kLightRed);
    Write("Sorry, the SYSOP has terminated " + session_.ProgramName + "!");
    NewLine();
    EndVisitAfterMessage();
  }

  // A limit's message stays on the caller's screen a moment before the
  // closing clear, so the caller sees why the visit ended.
  [[noreturn]] void EndVisitAfterMessage() {
    Pause(kMessageHoldMs);
    EndVisit();
  }

  void WriteCentred(const std::string& text) {
    MoveCursor(std::max(1, 40 - static_cast<int>(text.size()) / 2), CursorRow());
    Write(text);
    NewLine();
  }

  void SysopKey(int fn) {
    switch (fn) {
      case 1: case 2: case 3: {
        auto mode = static_cast<StatusMode>(fn);
        statusMode_ = statusMode_ == mode ? StatusMode::Normal : mode;
        break;
      }
      case 5: chatPending_ = true; break;
      case 7: session_.AdjustedMinutes += 5; break;
      case 8: session_.AdjustedMinutes -= 5; break;  // ReadKey ends the visit if too little is left
      case 10: kickPending_ = true; break;
      default: return;
    }
    if (statusLine_) DrawStatusLine();
  }

  // --- Chat ---

  // The sysop and the caller type to each other until the sysop presses
  // F5 or Escape.
  void Chat() {
    chatPending_ = false;
    chatting_ = true;
    const VirtualScreen before = screen_;
    NewLine();
    SetForeground(kYellow);
    Write("( The SYSOP breaks in for a chat )");
    NewLine();
    while (chatting_) {
      if (hungUp_ || signalled_) EndVisit();
      if (clock_.MonotonicMs() - lastStatusMs_ >= kTickMs) RefreshStatusLine();
      Flush();
      Pump(NextWaitMs());
    }
    // Back to the screen the caller was on, as if the chat never was.
    Redraw(before);
    lastKeyMs_ = clock_.MonotonicMs();
  }

  // Draws a remembered screen again cell by cell, then puts the cursor and
  // the colours back where they were.
  void Redraw(const VirtualScreen& shown) {
    SetBackground(0);
    ClearScreen();
    for (int row = 1; row <= shown.RowCount(); ++row) {
      int last = VirtualScreen::Columns;
      auto blank = [&](int col) {
        const Cell& cell = shown.At(col, row);
        return cell.Ch == ' ' && cell.Bg == 0;
      };
      while (last > 0 && blank(last)) --last;
      if (last == 0) continue;
      MoveCursor(1, row);
      std::string run;
      for (int col = 1; col <= last; ++col) {
        const Cell& cell = shown.At(col, row);
        if (cell.Fg != Foreground() || cell.Bg != Background()) {
          Write(run);
          run.clear();
          if (cell.Fg != Foreground()) SetForeground(cell.Fg);
          if (cell.Bg != Background()) SetBackground(cell.Bg);
        }
        run += cell.Ch;
      }
      Write(run);
    }
    SetForeground(shown.Foreground());
    SetBackground(shown.Background());
    MoveCursor(shown.CursorColumn(), shown.CursorRow());
  }

  void ChatKey(const KeyEvent& e, bool fromLocal) {
    if (fromLocal && (e.Kind == KeyKind::Escape || (e.Kind == KeyKind::Function && e.Number == 5))) {
      chatting_ = false;
      return;
    }
    if (e.Kind != KeyKind::Char) return;
    int colour = fromLocal ? kLightCyan : kYellow;
    if (Foreground() != colour) SetForeground(colour);
    if (e.Ch == '\r') {
      NewLine();
    } else if (e.Ch == '\b') {
      Write("\b \b");
    } else if (static_cast<unsigned char>(e.Ch) >= 32) {
      Write(std::string_view(&e.Ch, 1));
    }
  }

  DoorSession session_;
  Clock& clock_;
  DoorWaiter* waiter_;
  bool visit_;
  int pausePercent_;
  int signalFd_;
  bool coalesce_;
  bool callerUtf8_;
  bool localUtf8_;

  std::unique_ptr<DoorLink> callerLink_;
  std::unique_ptr<DoorLink> localLink_;
  std::string callerOut_;
  std::string localOut_;
  InputSide caller_;
  InputSide local_;
  bool hasLocalScreen_ = false;
  bool localPlain_ = false;
  int statusRow_ = kScreenRows;
  bool statusLine_ = false;
  bool hadStatusLine_ = false;
  StatusMode statusMode_ = StatusMode::Normal;

  VirtualScreen screen_;
  std::deque<char> keys_;
  int64_t startMs_ = 0;
  int64_t lastKeyMs_ = 0;
  int64_t lastStatusMs_ = 0;

  bool hungUp_ = false;
  bool callerGone_ = false;
  bool localGone_ = false;
  bool signalled_ = false;
  bool lineClosed_ = false;
  bool kickPending_ = false;
  bool chatPending_ = false;
  bool chatting_ = false;
};

}  // namespace

std::unique_ptr<DoorIO> OpenDoorStreams(const DoorStreams& streams, const DoorSession& session,
                                        Clock& clock, DoorWaiter* waiter) {
  return std::make_unique<DoorKit>(streams, session, clock, waiter);
}
