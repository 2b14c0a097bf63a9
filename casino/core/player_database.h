#pragma once
// The day book TGCPLAY.DAT: a record for every player who came today,
// started afresh each day, backed up to TGCBACK.DAT and restored from it.
#include "casino/core/casino.h"

void MaintainPlayerRecord(Casino& c);
void CheckNewDay(Casino& c);
void ResetPlayerDatabase(Casino& c);
void FillPlayerRecord(Casino& c);
void CreatePlayerDatabase(Casino& c);
void SaveCasinoPlayer(Casino& c);
void RestorePlayerDatabase(Casino& c);
