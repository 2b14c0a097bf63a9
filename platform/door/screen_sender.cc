#include "platform/door/screen_sender.h"

#include <algorithm>

#include "platform/terminal/ansi.h"
#include "platform/terminal/cp437.h"

namespace {

// Output waits here until the program waits; a screen larger than this
// goes in more than one piece.
constexpr size_t kBufferLimit = 8192;

}  // namespace

ScreenSender::ScreenSender(const SenderSides& sides, LineEnds& ends)
    : caller_(sides.Caller), local_(sides.Local), ends_(ends), callerUtf8_(sides.CallerUtf8),
      localUtf8_(sides.LocalUtf8), localScreen_(sides.Local && sides.LocalScreen),
      localPlain_(sides.LocalPlain), coalesce_(sides.Coalesce) {}

void ScreenSender::Write(std::string_view text) {
  screen_.Write(text);
  SendCaller(callerUtf8_ ? Cp437ToUtf8(text) : Cp437ForTerminal(text));
  SendLocal(localUtf8_ ? Cp437ToUtf8(text) : Cp437ForTerminal(text));
}

void ScreenSender::NewLine() {
  screen_.NewLine();
  SendCaller("\r\n");
  SendLocal(localPlain_ ? "\n" : "\r\n");
}

void ScreenSender::SetForeground(int colour) {
  screen_.SetForeground(colour);
  std::string seq = AnsiForeground(colour);
  // The sequence resets the attributes; put a background back that is not
  // black, so the caller keeps the colours the kit believes in.
  if (screen_.Background() != 0) seq += AnsiBackground(colour, screen_.Background());
  SendBoth(seq);
}

void ScreenSender::SetBackground(int colour) {
  screen_.SetBackground(colour);
  SendBoth(AnsiBackground(screen_.Foreground(), colour));
}

void ScreenSender::MoveCursor(int column, int row) {
  screen_.MoveCursor(column, row);
  SendCaller(AnsiCursor(screen_.CursorColumn(), screen_.CursorRow()));
  SendLocalControl(AnsiCursor(screen_.CursorColumn(), LocalRow(screen_.CursorRow())));
}

void ScreenSender::MoveCursorBy(int columns, int rows) {
  screen_.MoveCursor(screen_.CursorColumn() + columns, screen_.CursorRow() + rows);
  SendBoth(AnsiCursorBy(columns, rows));
}

void ScreenSender::ClearScreen() {
  screen_.Clear();
  // Not every terminal homes the cursor on a clear; the kit's record does.
  SendBoth(std::string(AnsiClear) + AnsiCursor(1, 1));
}

void ScreenSender::ClearToEndOfLine() {
  screen_.ClearToEndOfLine();
  SendBoth(AnsiClearToEnd);
}

void ScreenSender::Flush() {
  FlushCaller();
  FlushLocal();
}

void ScreenSender::FlushWith(std::string_view localTail) {
  FlushCaller();
  SendLocalRaw(localTail);
  FlushLocal();
}

// Bytes wait in the side's buffer until the program waits, the buffer is
// full or the kit closes (one write per piece when coalescing is off).
void ScreenSender::SendCaller(std::string_view bytes) {
  if (!caller_ || ends_.CallerGone || bytes.empty()) return;
  callerOut_ += bytes;
  if (!coalesce_ || callerOut_.size() >= kBufferLimit) FlushCaller();
}

void ScreenSender::SendLocal(std::string_view bytes) {
  if (localScreen_) SendLocalRaw(bytes);
}

void ScreenSender::SendLocalRaw(std::string_view bytes) {
  if (!local_ || localGone_ || bytes.empty()) return;
  localOut_ += bytes;
  if (!coalesce_ || localOut_.size() >= kBufferLimit) FlushLocal();
}

void ScreenSender::SendLocalNow(std::string_view bytes) {
  if (local_ && !local_->Send(bytes)) localGone_ = true;
}

// Output that is not on a terminal (a report run from a script) gets the
// text and its line ends, none of the screen's control sequences.
void ScreenSender::SendLocalControl(const std::string& seq) {
  if (!localPlain_) SendLocal(seq);
}

void ScreenSender::SendBoth(const std::string& seq) {
  SendCaller(seq);
  SendLocalControl(seq);
}

// A write that fails marks the caller gone; the visit ends at the next
// key wait, so the round in play is settled and saved first.
void ScreenSender::FlushCaller() {
  if (callerOut_.empty()) return;
  if (!ends_.CallerGone && !caller_->Send(callerOut_)) ends_.CallerGone = ends_.HungUp = true;
  callerOut_.clear();
}

void ScreenSender::FlushLocal() {
  if (localOut_.empty()) return;
  if (!localGone_ && !local_->Send(localOut_)) localGone_ = true;
  localOut_.clear();
}

int ScreenSender::LocalRow(int row) const {
  return statusRow_ > 0 ? std::min(row, statusRow_ - 1) : row;
}
