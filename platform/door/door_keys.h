#pragma once
// What a prompt needs of the door: keys from the caller or the local
// keyboard, character keys only (Escape, cursor and function keys never
// arrive here).
class DoorKeys {
 public:
  virtual ~DoorKeys() = default;
  virtual bool KeyWaiting() = 0;
  // Waits for one key. In a visit the kit enforces the time and inactivity
  // limits while it waits: when one runs out it ends the program (throws
  // ProgramEnd) after showing its message.
  virtual char ReadKey() = 0;
};
