#pragma once
// The local console of the sysop's commands and of the day-book editor.
//
// Contract: a Console is the one screen and keyboard of a local program. It
// is a DoorOutput and DoorKeys, so the screen helpers (common/screen.h) draw
// on it and read from it as from the door kit; it has no visit's session
// (no time, no caller to lose, no closing screen). It keeps a record of every cell it has drawn, which the
// dialogs (dialogs.h) save before they open and draw back when they close.
// Keys come as events (ReadEvent), Escape and the cursor keys included;
// DoorKeys::ReadKey gives the character keys alone, as the kit does. Ctrl-C, a
// signal (SIGINT, SIGTERM, SIGHUP) or the end of the keyboard ends the
// program at once with ProgramEnd{1}, whether it comes in a key wait or in a
// Pause; Ctrl-C and a signal clear the screen first, so no dialog is left
// drawn above the shell's prompt, as none is after a normal end. The bytes go out to a ConsolePort as they are drawn; the real port
// is the terminal (OpenConsole), a test's is scripted.
#include <deque>
#include <memory>
#include <string>
#include <string_view>

#include "platform/door/door_keys.h"
#include "platform/door/door_output.h"
#include "platform/system/clock.h"
#include "platform/terminal/key_decoder.h"
#include "platform/terminal/virtual_screen.h"

// Where a console's bytes go and its key bytes come from.
class ConsolePort {
 public:
  enum class Input { Bytes, Timeout, Closed, Interrupted };
  virtual ~ConsolePort() = default;
  // Waits up to timeoutMs (-1: as long as it takes) and appends the key
  // bytes that came. Closed: the keyboard has ended; Interrupted: a signal
  // asked the program to end.
  virtual Input Read(std::string& bytes, int timeoutMs) = 0;
  // Whether a signal has asked the program to end, without reading keys.
  virtual bool Interrupted() = 0;
  virtual void Write(std::string_view bytes) = 0;
};

class Console final : public DoorOutput, public DoorKeys {
 public:
  // utf8: the terminal takes and sends UTF-8; the program's text stays
  // code page 437.
  Console(std::unique_ptr<ConsolePort> port, Clock& clock, bool utf8);
  // Gives the terminal back its plain colours and its cursor, on the
  // bottom row.
  ~Console() override;
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  // --- DoorOutput ---
  void Write(std::string_view text) override;
  void NewLine() override { Write("\r\n"); }
  void SetForeground(int colour) override;
  void SetBackground(int colour) override;
  void MoveCursor(int column, int row) override;
  void MoveCursorBy(int columns, int rows) override;
  void ClearScreen() override;
  void ClearToEndOfLine() override;
  void Flush() override {}  // bytes go out as they are drawn
  int Foreground() const override { return screen_.Foreground(); }
  int Background() const override { return screen_.Background(); }
  int CursorColumn() const override { return screen_.CursorColumn(); }
  int CursorRow() const override { return screen_.CursorRow(); }

  // --- DoorKeys ---
  bool KeyWaiting() override;
  char ReadKey() override;

  // --- What the dialogs and the editor need beyond them ---

  // The next key of any kind.
  KeyEvent ReadEvent();
  // A fixed wait on the clock. A signal ends the program even here; keys
  // typed meanwhile stay queued.
  void Pause(int64_t ms);
  // Every cell as drawn so far.
  const VirtualScreen& Cells() const { return screen_; }
  void SetCursorVisible(bool visible);
  bool CursorVisible() const { return cursorVisible_; }
  Clock& clock() { return clock_; }

 private:
  [[noreturn]] void End(bool clearScreen);
  void Send(std::string_view bytes) { port_->Write(bytes); }
  // Decodes what the port gives within timeoutMs into events.
  void Fill(int timeoutMs);

  std::unique_ptr<ConsolePort> port_;
  Clock& clock_;
  bool utf8_;
  KeyDecoder decoder_;
  VirtualScreen screen_;
  std::deque<KeyEvent> events_;
  bool closed_ = false;
  bool cursorVisible_ = true;
};

// Whether standard input and output are both a terminal.
bool ConsoleAvailable();
// The one line that refuses a terminal smaller than the 80 by 24 the
// dialogs and the editor's screen need, naming the program (who), as a
// visit's refusal does; empty when it fits or cannot say its size.
std::string ConsoleSizeRefusal(const std::string& who);

// The terminal the program runs in: raw mode, UTF-8 when the locale says
// so (with no locale at all, when the terminal answers that it draws it), and SIGINT, SIGTERM and SIGHUP taken as the end of the command. The
// terminal's own mode comes back when the console goes.
std::unique_ptr<Console> OpenConsole(Clock& clock);
