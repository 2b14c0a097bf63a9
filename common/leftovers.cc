#include "common/leftovers.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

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

int RemoveLeftTemporaries(const std::string& directory, const std::vector<std::string>& names) {
  DIR* dir = opendir(directory.empty() ? "." : directory.c_str());
  if (!dir) return 0;
  std::vector<std::string> gone;
  while (dirent* entry = readdir(dir)) {
    std::optional<TempName> temp = ParseTempName(entry->d_name);
    if (temp && IsOurFile(temp->Leaf, names) && WriterGone(*temp)) gone.push_back(entry->d_name);
  }
  closedir(dir);
  int removed = 0;
  for (const std::string& name : gone) {
    std::string path = AddBackslash(directory) + name;
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    if (unlink(path.c_str()) == 0) ++removed;
  }
  return removed;
}
