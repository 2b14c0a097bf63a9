#pragma once
// TGCUSAGE.TXT, the sysop's plain-text report of today's day book.
#include "casino/core/casino.h"

void WriteUsageReport(Casino& c);
void ShowUsageReport(Casino& c);
