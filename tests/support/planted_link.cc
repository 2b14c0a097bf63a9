/*
 * Swaps a file for a link and later works out from the disk what a run did to the name and to the
 * file behind it. PlantLink records both paths and the victim's bytes, and NameAfterRun and
 * VictimUntouched compare that record with what they find, so it has to be made before the run.
 */
#include "tests/support/planted_link.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "tests/support/fakes.h"

namespace fs = std::filesystem;

const char* NameOf(Plant plant) {
  switch (plant) {
    case Plant::SymbolicLink: return "a symbolic link";
    case Plant::DanglingLink: return "a symbolic link to nothing";
    case Plant::HardLink: return "a hard link";
  }
  return "?";
}

PlantedLink PlantLink(const std::string& path, const std::string& victimDir, Plant kind) {
  PlantedLink link{kind, path, victimDir + "VICTIM." + fs::path(path).filename().string(), ""};
  std::error_code ignored;
  if (kind != Plant::DanglingLink) {
    link.VictimBytes = fs::exists(path) ? ReadBytes(path) : "victim\r\n";
    WriteBytes(link.Victim, link.VictimBytes);
  } else {
    fs::remove(link.Victim, ignored);
  }
  // Creating a link fails while the name exists, so the old file goes first; a path that was not
  // there is no error.
  fs::remove(path, ignored);
  if (kind == Plant::HardLink)
    fs::create_hard_link(link.Victim, path);
  else
    fs::create_symlink(link.Victim, path);
  return link;
}

NameAfter NameAfterRun(const PlantedLink& link) {
  struct stat name {}, victim {};
  if (lstat(link.Path.c_str(), &name) != 0) return NameAfter::Gone;
  if (S_ISLNK(name.st_mode)) return NameAfter::StillTheLink;
  bool victimThere = stat(link.Victim.c_str(), &victim) == 0;
  // A hard link has no type of its own to test: it shows as the victim's inode on the same device.
  if (victimThere && victim.st_ino == name.st_ino && victim.st_dev == name.st_dev)
    return NameAfter::StillTheLink;
  return name.st_nlink == 1 && S_ISREG(name.st_mode) ? NameAfter::Replaced : NameAfter::StillTheLink;
}

bool VictimUntouched(const PlantedLink& link) {
  if (link.Kind == Plant::DanglingLink) return !fs::exists(link.Victim);
  struct stat st {};
  // lstat, so a victim that has itself become a symbolic link counts as touched.
  return lstat(link.Victim.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
         ReadBytes(link.Victim) == link.VictimBytes;
}
