#pragma once
// The signals a terminal's keys raise while its signal keys are on (Ctrl-C,
// Ctrl-\, Ctrl-Z): held, for a program whose terminal belongs to a caller.

// Blocks SIGINT, SIGQUIT and SIGTSTP for the rest of the program: a caller's
// Ctrl-C, Ctrl-\ or Ctrl-Z, typed before the terminal is raw or after it is
// restored, neither kills nor stops the program. (In raw mode they are keys.)
void HoldTerminalSignals();
