#pragma once
// The local console's pager of the usage report.
#include <string>

#include "casino/core/casino.h"

// Pages a text file on the local console, colour codes removed.
void ShowTextFile(Casino& c, const std::string& fileName);
