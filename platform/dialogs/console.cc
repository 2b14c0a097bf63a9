/*
 * Keeps a record of the screen in step with the terminal and turns the terminal's bytes into
 * queued key events. The drawing calls change screen_ first and then send the matching sequence,
 * so what goes out can draw on the recorded colours and cursor. Key input passes through Fill,
 * which puts decoded events in events_; ReadEvent, ReadKey and KeyWaiting work on that one queue.
 * End leaves by throwing ProgramEnd, so the callers' local objects see an exception in flight.
 */
#include "platform/dialogs/console.h"

#include <algorithm>
#include <vector>

#include "platform/system/program_end.h"
#include "platform/terminal/ansi.h"
#include "platform/terminal/cp437.h"

namespace {

constexpr int kEscapeWaitMs = 150;  // a lone Escape is one with nothing after it
constexpr int64_t kPauseSliceMs = 100;
constexpr char kCtrlC = 3;

}  // namespace

Console::Console(std::unique_ptr<ConsolePort> port, Clock& clock, bool utf8)
    : port_(std::move(port)), clock_(clock), utf8_(utf8), decoder_(utf8) {}

Console::~Console() {
  std::string reset = "\x1b[0m";
  if (!cursorVisible_) reset += "\x1b[?25h";
  reset += AnsiCursor(1, VirtualScreen::Rows) + "\r\n";
  Send(reset);
}

void Console::Write(std::string_view text) {
  screen_.Write(text);
  Send(utf8_ ? Cp437ToUtf8(text) : std::string(text));
}

void Console::SetForeground(int colour) {
  screen_.SetForeground(colour);
  // The foreground sequence resets every attribute, so a background that is
  // not black goes out again after it.
  std::string seq = AnsiForeground(colour);
  if (screen_.Background() != 0) seq += AnsiBackground(colour, screen_.Background());
  Send(seq);
}

void Console::SetBackground(int colour) {
  screen_.SetBackground(colour);
  Send(AnsiBackground(screen_.Foreground(), colour));
}

void Console::MoveCursor(int column, int row) {
  screen_.MoveCursor(column, row);
  Send(AnsiCursor(screen_.CursorColumn(), screen_.CursorRow()));
}

void Console::MoveCursorBy(int columns, int rows) {
  screen_.MoveCursor(screen_.CursorColumn() + columns, screen_.CursorRow() + rows);
  Send(AnsiCursorBy(columns, rows));
}

void Console::ClearScreen() {
  screen_.Clear();
  // Not every terminal homes the cursor on a clear.
  Send(std::string(AnsiClear) + AnsiCursor(1, 1));
}

void Console::ClearToEndOfLine() {
  screen_.ClearToEndOfLine();
  Send(AnsiClearToEnd);
}

void Console::SetCursorVisible(bool visible) {
  if (visible == cursorVisible_) return;
  cursorVisible_ = visible;
  Send(visible ? "\x1b[?25h" : "\x1b[?25l");
}

void Console::End(bool clearScreen) {
  // A keyboard that has ended is a terminal gone: nothing to clear.
  if (clearScreen) ClearScreen();
  throw ProgramEnd{1};
}

// A wait of 0 is a mere look: it does not time out a pending Escape, since the rest of a cursor
// key's sequence may still be on its way.
void Console::Fill(int timeoutMs) {
  std::string bytes;
  switch (port_->Read(bytes, timeoutMs)) {
    case ConsolePort::Input::Interrupted:
      End(true);
    case ConsolePort::Input::Closed:
      closed_ = true;
      break;
    case ConsolePort::Input::Timeout:
      break;
    case ConsolePort::Input::Bytes:
      break;
  }
  std::vector<KeyEvent> decoded;
  decoder_.Feed(bytes, decoded);
  // An Escape with nothing after it in time is the Escape key itself.
  if (bytes.empty() && decoder_.Pending() && timeoutMs != 0) decoder_.Timeout(decoded);
  // No byte can follow now, so a pending Escape is settled at once.
  if (closed_) decoder_.Timeout(decoded);
  for (const KeyEvent& e : decoded) {
    // Ctrl-C acts when it is decoded, not when it is read, so it overtakes keys still queued, and
    // even KeyWaiting can end the program.
    if (e.Kind == KeyKind::Char && e.Ch == kCtrlC) End(true);
    events_.push_back(e);
  }
}

KeyEvent Console::ReadEvent() {
  while (events_.empty()) {
    // Tested with the queue empty, so keys decoded before the keyboard ended are still handed out.
    if (closed_) End(false);
    Fill(decoder_.Pending() ? kEscapeWaitMs : -1);
  }
  KeyEvent e = events_.front();
  events_.pop_front();
  return e;
}

char Console::ReadKey() {
  for (;;) {
    KeyEvent e = ReadEvent();
    if (e.Kind == KeyKind::Char) return e.Ch;
  }
}

bool Console::KeyWaiting() {
  // Once the keyboard has ended the queue alone answers; ending the program is left to ReadEvent.
  if (!closed_) Fill(0);
  return std::any_of(events_.begin(), events_.end(),
                     [](const KeyEvent& e) { return e.Kind == KeyKind::Char; });
}

void Console::Pause(int64_t ms) {
  // 250 ms is slept as 100, 100 and 50, with a look for a signal before each and after the last; a
  // wait of 0 still looks once.
  for (int64_t left = ms;;) {
    if (port_->Interrupted()) End(true);
    if (left <= 0) return;
    int64_t step = std::min(left, kPauseSliceMs);
    clock_.SleepMs(step);
    left -= step;
  }
}
