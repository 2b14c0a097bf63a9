#pragma once
// TGCUSAGE.TXT, the sysop's plain-text report of today's day book, and the
// same report in colour on the caller's screen.
#include <string>
#include <vector>

#include "casino/core/casino.h"

// Rewrites TGCUSAGE.TXT whole from TGCPLAY.DAT, which the caller makes sure
// exists; ends with a 2 s pause.
void WriteUsageReport(Casino& c);
// Saves the player's record, then pages both sections on the screen:
// 16 records a page in the first, 15 in the second.
void ShowUsageReport(Casino& c);

// The report's lines for these records, stamped with the given time and date.
std::vector<std::string> FormatUsageReport(const std::vector<CasinoPlayer>& players,
                                           const std::string& time, const std::string& date);
