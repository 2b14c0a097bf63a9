#pragma once
// Whether the local terminal draws UTF-8.
#include "platform/door/door_waiter.h"
#include "platform/system/clock.h"

// Asks the terminal on in and out (in raw mode) whether it draws UTF-8: a
// two-byte character, then a cursor position report. False when it answers
// that the character took two columns, or does not answer in timeoutMs.
// waiter may be null for poll().
bool TerminalAnswersUtf8(int in, int out, Clock& clock, DoorWaiter* waiter, int timeoutMs);
// The local console's encoding: the locale's word where a locale is set,
// otherwise the terminal's own answer.
bool LocalConsoleUtf8(int in, int out, Clock& clock);
