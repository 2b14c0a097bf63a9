#pragma once
// What a screen needs of the door: text, colours and cursor moves that reach
// the remote caller and the local console, and the door's own record of
// where the cursor and the colours stand. The door kit, the sysop's console
// and the test fake implement it; nothing else draws during a program.
#include <string_view>

class DoorOutput {
 public:
  virtual ~DoorOutput() = default;

  // Text is code page 437 bytes; CR, LF and BS act as on a terminal.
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
  // Output may be gathered into whole screens; this sends what is gathered.
  // The program calls it before it pauses; the kit itself before every key
  // wait and at the end.
  virtual void Flush() = 0;

  // The record of the screen's state.
  virtual int Foreground() const = 0;
  virtual int Background() const = 0;
  virtual int CursorColumn() const = 0;
  virtual int CursorRow() const = 0;
};
