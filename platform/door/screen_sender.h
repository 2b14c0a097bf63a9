#pragma once
// The kit's output: the screen's text, colours and cursor moves as ANSI
// bytes to the caller's line and to the local console, each in the encoding
// its terminal takes, gathered until the program waits; and the kit's own
// record of the screen. A local console that is no terminal gets the text
// and its line ends only.
#include <string>
#include <string_view>

#include "platform/door/door_link.h"
#include "platform/door/door_output.h"
#include "platform/door/line_ends.h"
#include "platform/terminal/virtual_screen.h"

struct SenderSides {
  DoorLink* Caller = nullptr;  // null: no remote caller
  bool CallerUtf8 = false;
  DoorLink* Local = nullptr;   // null: no local console
  bool LocalScreen = false;    // the local console shows the screen
  bool LocalUtf8 = false;
  bool LocalPlain = false;     // the local output is a file or a pipe
  // Gathered into whole screens; off (one write per piece) only for the
  // benchmarks' side-by-side figures.
  bool Coalesce = true;
};

class ScreenSender final : public DoorOutput {
 public:
  ScreenSender(const SenderSides& sides, LineEnds& ends);

  void Write(std::string_view text) override;
  void NewLine() override;
  void SetForeground(int colour) override;
  void SetBackground(int colour) override;
  void MoveCursor(int column, int row) override;
  void MoveCursorBy(int columns, int rows) override;
  void ClearScreen() override;
  void ClearToEndOfLine() override;
  void Flush() override;
  // Sends what is gathered, the local console's with tail after it (the
  // kit's reset as it closes).
  void FlushWith(std::string_view localTail);
  int Foreground() const override { return screen_.Foreground(); }
  int Background() const override { return screen_.Background(); }
  int CursorColumn() const override { return screen_.CursorColumn(); }
  int CursorRow() const override { return screen_.CursorRow(); }

  // The screen as drawn so far.
  const VirtualScreen& Record() const { return screen_; }
  // Alone on the local terminal, the kit's screen is the rows above the
  // status line: the record gets that many rows.
  void SetRecordRows(int rows) { screen_ = VirtualScreen(rows); }
  // The local cursor stays above a status line on this row (0: none).
  void KeepLocalCursorAbove(int row) { statusRow_ = row; }
  bool LocalScreen() const { return localScreen_; }
  bool LocalPlain() const { return localPlain_; }
  bool LocalUtf8() const { return localUtf8_; }
  // The local console shows no more of the screen (one too small for it).
  void DropLocalScreen() { localScreen_ = false; }
  // Bytes of the kit's own for the local screen (status line, set-up and
  // reset), gathered with the screen's.
  void SendLocalRaw(std::string_view bytes);
  // Bytes for the local console at once, whether it shows the screen or not.
  void SendLocalNow(std::string_view bytes);

 private:
  void SendCaller(std::string_view bytes);
  void SendLocal(std::string_view bytes);
  void SendLocalControl(const std::string& seq);
  void SendBoth(const std::string& seq);
  void FlushCaller();
  void FlushLocal();
  int LocalRow(int row) const;

  DoorLink* caller_;
  DoorLink* local_;
  LineEnds& ends_;
  bool callerUtf8_;
  bool localUtf8_;
  bool localScreen_;
  bool localPlain_;
  bool coalesce_;
  bool localGone_ = false;
  int statusRow_ = 0;
  std::string callerOut_;
  std::string localOut_;
  VirtualScreen screen_;
};
