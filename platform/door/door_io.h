#pragma once
// The door kit as the module sees it: one screen that reaches the remote
// caller and the local console, and keys from either side. The real kit
// (door_kit.h) and the test fake implement it; nothing else talks to a
// terminal during a visit.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

// What the kit knows of the caller and the session; filled from the command
// line and the node's INFO file before the transport opens.
struct DoorSession {
  std::string ProgramName;     // status line, at most 30 characters
  std::string Version;         // at most 12
  std::string Author;          // at most 30
  std::string CallerName;      // at most 30
  std::string CallerAlias;     // at most 20
  int Node = 0;
  int Port = 0;                // 0: local visit
  int32_t PortRate = 0;
  bool Local = true;
  int MinutesAtEntry = 0;      // as handed to the kit (capped at 180)
  int AdjustedMinutes = 0;     // the sysop's F7 / F8 changes
  int InactivityMinutes = 4;   // 15 for a local visit
};

// A transport that cannot be opened: the text names it.
struct DoorError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class DoorIO {
 public:
  virtual ~DoorIO() = default;

  // Output. Text is code page 437 bytes; CR, LF and BS act as on a terminal.
  virtual void Write(std::string_view text) = 0;
  virtual void NewLine() = 0;                        // CR LF
  virtual void SetForeground(int colour) = 0;        // 0..15
  virtual void SetBackground(int colour) = 0;        // 0..7
  virtual void MoveCursor(int column, int row) = 0;  // 1-based
  // A move relative to the cursor, stopping at the screen's edges. The kit
  // sends it as a relative move, which holds on a screen of any height.
  virtual void MoveCursorBy(int columns, int rows) = 0;
  virtual void ClearScreen() = 0;                    // cursor to 1,1
  virtual void ClearToEndOfLine() = 0;
  // Output is gathered into whole screens; this sends what is gathered. The
  // program calls it before it pauses; the kit itself before every key wait
  // and at the end.
  virtual void Flush() = 0;

  // The kit's own record of the local screen state.
  virtual int Foreground() const = 0;
  virtual int Background() const = 0;
  virtual int CursorColumn() const = 0;
  virtual int CursorRow() const = 0;

  // Input. ReadKey waits for one key from the caller or the local keyboard
  // and enforces the time and inactivity limits; when one runs out it ends
  // the program (throws ProgramEnd) after showing its message.
  virtual bool KeyWaiting() = 0;
  virtual char ReadKey() = 0;
  // The caller has hung up (a write failed, the line ended) or the visit is
  // told to end (SIGHUP, SIGTERM). The round in play still runs to its end,
  // without its pauses; the next ReadKey ends the visit.
  virtual bool CallerGone() = 0;
  virtual void RefreshStatusLine() = 0;

  // Session values and time accounting.
  virtual DoorSession& Session() = 0;
  virtual int MinutesLeft() = 0;

  // The kit's termination call, before the exit chain runs: clears the
  // screen and shows the kit's closing lines on the local screen.
  virtual void ShowClosingScreen() = 0;
};

// The kit's termination call: closing screen, then unwind to main (throws
// ProgramEnd with the exit code).
[[noreturn]] void EndProgram(DoorIO& io, int exitCode);
