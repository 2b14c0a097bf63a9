#pragma once
// The bank branch (hall key 6): moves gold between the host record's gold in
// hand and gold in the bank, never past 2,000,000,000 in either.
#include "casino/core/casino.h"

void VisitBank(Casino& c);
