#pragma once
// CASINO.DAT at visit time: loaded, repaired with its notices, rewritten.
#include <string>

#include "casino/core/casino.h"

// Loads and repairs the configuration, sets IsDevelopmentBoard and
// IsSysopVisit, and rewrites the file when a repair changed it. A missing
// file ends the program (exit code 0) after its alert.
void LoadConfig(Casino& c);
// Rewrites CASINO.DAT whole from c.Config and clears ConfigDirty.
void SaveConfig(Casino& c);
// Deletes the lock files of the module's own data files that were left
// behind (standing longer than a lock wait breaks them); returns how many.
int CleanLockFiles(Casino& c);

// Whether a module directory is one of the maker's development boards.
bool IsDevelopmentDirectory(const std::string& directory);
