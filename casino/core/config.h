#pragma once
// CASINO.DAT at visit time: loaded, repaired with its notices, rewritten.
#include "casino/core/casino.h"

void LoadConfig(Casino& c);
void SaveConfig(Casino& c);
// Deletes stale lock files of the module's and TARN's shared files; returns
// how many it deleted.
int CleanLockFiles(Casino& c);
