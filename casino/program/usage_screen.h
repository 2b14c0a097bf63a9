#pragma once
// What TGCASINO without arguments shows.
#include "casino/core/casino.h"

// The help screen for a missing command line. Ends the program (exit code 0).
[[noreturn]] void ShowCommandUsage(Casino& c);
