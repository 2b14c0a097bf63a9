#pragma once
// Temporary files that writers which are gone left behind.
#include <string>
#include <vector>

#include "common/file_system.h"

// Removes, from directory, the temporary files of this program whose writer
// on this host is gone; returns how many it removed. Only names of the form
// TempNameBeside gives are touched, and only those whose file is one of
// names or the lock of one ('#' in a name stands for a number, as in
// "INFO.#"), letter case ignored. A live writer's are kept, and so is every
// other host's: its own visits remove them. A file that cannot be removed
// is left, and is no error.
int RemoveLeftTemporaries(FileSystem& disk, const std::string& directory,
                          const std::vector<std::string>& names);
