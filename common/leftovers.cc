/*
 * Clears a directory of temporary files whose writers are gone. An entry is removed only when its
 * name parses as a temporary one, the name it was made for matches a caller's pattern or that
 * pattern's lock name, and its writer has ended. Failures are passed over, so a sweep removes what
 * it can.
 */
#include "common/leftovers.h"

#include "common/locks.h"
#include "common/owners.h"
#include "common/paths.h"
#include "platform/system/ascii.h"

namespace {

// pattern in capitals; '#' takes one or more digits.
bool MatchesName(const std::string& leaf, const std::string& pattern) {
  size_t i = 0;
  for (char p : pattern) {
    if (p == '#') {
      // Takes the whole run of digits without backing up: PLAY#.DAT matches play12.dat but not
      // PLAY.DAT, and a digit straight after '#' could never match.
      size_t digits = 0;
      while (i < leaf.size() && IsAsciiDigit(leaf[i])) ++i, ++digits;
      if (digits == 0) return false;
      continue;
    }
    if (i >= leaf.size() || AsciiUpper(leaf[i]) != p) return false;
    ++i;
  }
  return i == leaf.size();
}

bool IsOurFile(const std::string& leaf, const std::vector<std::string>& names) {
  for (const std::string& name : names)
    if (MatchesName(leaf, name) || MatchesName(leaf, LockName(name))) return true;
  return false;
}

}  // namespace

int RemoveLeftTemporaries(FileSystem& disk, const std::string& directory,
                          const std::vector<std::string>& names) {
  std::vector<std::string> entries;
  if (disk.List(directory, entries) != 0) return 0;
  int removed = 0;
  for (const std::string& entry : entries) {
    std::optional<TempName> temp = ParseTempName(entry);
    if (!temp || !IsOurFile(temp->Leaf, names) || !WriterGone(*temp)) continue;
    std::string path = AddBackslash(directory) + entry;
    FileStatus st;
    // LinkStatus reports a symbolic link as Other, so links and directories stay.
    if (disk.LinkStatus(path, st) != 0 || st.Type != FileType::Regular) continue;
    if (disk.Remove(path) == 0) ++removed;
  }
  return removed;
}
