#pragma once
// What the screen helpers (markup.h, output.h, input.h) write to and read
// from. Texts are code page 437 bytes with backtick colour codes and tilde
// screen codes; the helpers hand plain characters, colours and cursor moves
// to the door's output, read keys from its key reader, and pause, refresh
// the status line and end the program through a visit's session.
#include <cstddef>

#include "platform/door/door.h"
#include "platform/system/clock.h"

// What the helpers write to and read from.
struct Screen {
  DoorOutput* out = nullptr;   // null until a door is open
  DoorKeys* keys = nullptr;
  // A visit's session; null at the sysop's console, which has no time, no
  // caller to lose and no closing screen.
  DoorVisit* visit = nullptr;
  Clock* clock = nullptr;
  bool ColourCodesOn = false;  // the translation switch
  int PausePercent = 100;      // scales every fixed pause (/P)
};

// Points the helpers at every piece of an open door, or at none.
inline void AttachDoor(Screen& s, Door& door) {
  s.out = &door;
  s.keys = &door;
  s.visit = &door;
}
inline void DetachDoor(Screen& s) {
  s.out = nullptr;
  s.keys = nullptr;
  s.visit = nullptr;
}

// Colour numbers.
enum : int {
  Black, Blue, Green, Cyan, Red, Magenta, Brown, LightGray,
  DarkGray, LightBlue, LightGreen, LightCyan, LightRed, LightMagenta, Yellow, White
};

// A text holds at most this many characters; an operation that would make
// it longer keeps the first ones.
inline constexpr std::size_t MaxTextLength = 255;
