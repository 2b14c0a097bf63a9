#pragma once
// What the screen helpers (markup.h, output.h, input.h) write to and read
// from. Texts are code page 437 bytes with backtick colour codes and tilde
// screen codes; the helpers hand plain characters, colours and cursor moves
// to the door kit (DoorIO).
#include <cstddef>

#include "platform/door/door_io.h"
#include "platform/system/clock.h"

// What the helpers write to and read from.
struct Screen {
  DoorIO* io = nullptr;
  Clock* clock = nullptr;
  bool ColourCodesOn = false;  // the translation switch
  int PausePercent = 100;      // scales every fixed pause (/P)
};

// Colour numbers.
enum : int {
  Black, Blue, Green, Cyan, Red, Magenta, Brown, LightGray,
  DarkGray, LightBlue, LightGreen, LightCyan, LightRed, LightMagenta, Yellow, White
};

// A text holds at most this many characters; an operation that would make
// it longer keeps the first ones.
inline constexpr std::size_t MaxTextLength = 255;
