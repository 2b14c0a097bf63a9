#pragma once
// TGCASINO REPORT, for the sysop at the console or from cron.
#include "casino/core/casino.h"

// TGCASINO REPORT: writes TGCUSAGE.TXT, pages it, clears stale lock files.
// Ends the program (ProgramEnd, exit code 0).
[[noreturn]] void RunReportCommand(Casino& c);
