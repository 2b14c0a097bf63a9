#pragma once
// Data files found in any letter case, tested, sized, erased and copied,
// through the disk seam (file_system.h). Unexpected input/output errors
// throw IoError (platform/system/program_end.h).
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "common/file_system.h"

// An existing entry whose last name component matches name's in any letter
// case, or name itself when there is none (files are created upper-case).
// Directories are taken as written. The helpers below that open, test or
// erase a data file resolve its name this way themselves.
std::string ResolveName(FileSystem& disk, const std::string& name);

// What a file system that keeps names (FileSystem::Kept) holds for
// ResolveName. Every file the module or a peer creates gets the name it is
// looked up by, in capitals, so:
//   - a name found as written, or in no letter case at all, resolves to
//     itself from then on without a look at the disk: a file a peer creates
//     later has that very name, and one a peer removes is found missing by
//     the open or status that follows, as without keeping;
//   - a name found in another letter case (player.dat for PLAYER.DAT) is
//     looked at again at each use, as written first (a peer may have made
//     it since), then in the case found, which is looked for anew once gone;
//   - a directory is scanned once for these, and again only when a
//     spelling found in it has gone.
// A file another program makes in another letter case during the keeping,
// where none stood before, is found by the next visit.
struct KeptNames {
  std::map<std::string, std::string> Spelling;  // by the name asked: the name found
  // By directory: its names, each ended by a NUL (a TARN directory of a
  // large BBS holds hundreds, kept by every node).
  std::map<std::string, std::string> Listing;
};
// What a scan of directory found, kept.
void KeepListing(KeptNames& kept, const std::string& directory,
                 const std::vector<std::string>& names);
// A path this process removed or renamed away: no kept name points at it.
void ForgetName(KeptNames& kept, const std::string& path);

bool FileExists(FileSystem& disk, const std::string& name);
bool FileOpenable(FileSystem& disk, const std::string& name);
// The size of the file in bytes, following a link.
uint64_t FileSize(FileSystem& disk, const std::string& name);
void DeleteFile(FileSystem& disk, const std::string& name);

enum class Deletion { Missing, Erased, Failed };
Deletion TryDeleteFile(FileSystem& disk, const std::string& name);

// Copies source to a target that does not exist yet, at most limit bytes
// of it. False on a failure, with errno saying why (101 for a write that
// took nothing); a read error of the source is fatal.
bool CopyFile(FileSystem& disk, const std::string& source, const std::string& target,
              uint64_t limit = UINT64_MAX);

// What makes path a file the program will not write where it lies, in the
// words of the line that refuses it: "is a symbolic link", "has 2 hard
// links", "is not a plain file" (a FIFO, a device); empty when it is none
// of these (or not there).
std::string PlantedLinkReason(FileSystem& disk, const std::string& path);
// An open or a look at path that failed with code, as the error that ends
// the program ("cannot <action> <path>: <reason>"). A refused link is told
// as PlantedLinkReason says, since the system's words for it (ELOOP,
// EMLINK, ENXIO) name neither a link nor the file's names; a read through a link
// to nothing is told so.
[[noreturn]] void ThrowFileError(FileSystem& disk, int code, const std::string& path,
                                 const std::string& action);

// Whether this process may write: 0 when it may, else the system's error
// number. An existing file is opened for writing and closed, never changed;
// a directory is asked whether files can be made in it.
int FileWriteError(FileSystem& disk, const std::string& name);
int DirectoryWriteError(FileSystem& disk, const std::string& directory);
