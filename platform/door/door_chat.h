#pragma once
// The sysop's chat with the caller, and the screen drawn back after it.
#include "platform/door/door_output.h"
#include "platform/terminal/key_decoder.h"
#include "platform/terminal/virtual_screen.h"

// The line that tells the caller the sysop breaks in.
void ShowChatOpening(DoorOutput& out);
// One key of the chat: a character is drawn in its side's colour (Enter
// ends the line, Backspace takes the last character back). False when the
// sysop ends the chat (F5 or Escape at the local keyboard).
bool ChatKey(DoorOutput& out, const KeyEvent& e, bool fromLocal);
// Draws a remembered screen again cell by cell, then puts the cursor and
// the colours back where they were.
void Redraw(DoorOutput& out, const VirtualScreen& shown);
