#pragma once
// CASINO.DAT at visit time: loaded, repaired with its notices, rewritten.
#include <string>

#include "casino/core/casino.h"

// Loads and repairs the configuration, sets IsDevelopmentBoard and
// IsSysopVisit, and rewrites the file when a repair changed it. A missing
// file ends the program after its alert, with ENOENT, logged.
void LoadConfig(Casino& c);
// Writes this visit's repairs of CASINO.DAT: under one hold of its lock the
// file is read again, and only the lines where c.Config differs from the
// file as the visit loaded it (c.ConfigLinesAsLoaded) are replaced, each
// only if nobody changed it since, so what other visits and the sysop wrote
// meanwhile stays; lines lost from the file are filled from c.Config.
// Clears ConfigDirty.
void SaveConfig(Casino& c);
// The jackpot at the end of a visit. Other nodes feed the same jackpot and
// the sysop may change the file meanwhile, so under one hold of its lock
// CASINO.DAT is read again, this visit's change of the jackpot is added to
// the amount it holds now, the winner is set only when this visit hit the
// jackpot, every other line stays as the file holds it, and the file is
// written back. Clears ConfigDirty.
void SaveJackpot(Casino& c);
// Whether this visit fed or hit the jackpot since it was loaded or saved.
bool JackpotChanged(const Casino& c);
// Deletes the lock files of the module's own data files that were left
// behind (their owner on this host gone, or standing longer than a lock wait
// breaks them), and the temporary files of writers that are gone in the
// module's and TARN's directories; returns how many files it removed.
int CleanLockFiles(Casino& c);

// Whether a module directory is one of the maker's development boards.
bool IsDevelopmentDirectory(const std::string& directory);
