#pragma once
// Bounded updates, file and path helpers, and the lock-file protocol that
// guards every data file the nodes of a BBS share. Unexpected input/output
// errors throw IoError (common/program_end.h).
#include <cstdint>
#include <string>
#include <vector>

#include "platform/system/clock.h"

// How much of gain may be added to current without passing ceiling. The
// caller adds the result itself.
int32_t UpdateTally(int32_t current, int32_t gain, int32_t ceiling);

// The ceilings the games, the services and the repairs share.
inline constexpr int32_t GoldCeiling = 2'000'000'000;  // gold in hand, gold in the bank
inline constexpr int32_t PointsCeiling = 32'000;       // gems, strength, defence

// An existing entry whose last name component matches name's in any letter
// case, or name itself when there is none (files are created upper-case).
// Directories are taken as written. The helpers below that open, test or
// erase a data file resolve its name this way themselves.
std::string ResolveName(const std::string& name);

bool FileExists(const std::string& name);
bool FileOpenable(const std::string& name);
void DeleteFile(const std::string& name);
uint8_t TryDeleteFile(const std::string& name);  // 255 missing, 0 erased, 1 failed
// Copies source to a target that does not exist yet, at most limit bytes
// of it. False on a failure, with errno saying why (101 for a write that
// took nothing); a read error of the source is fatal.
bool CopyFile(const std::string& source, const std::string& target,
              uint64_t limit = UINT64_MAX);

// Whether this process may write: 0 when it may, else the system's error
// number. An existing file is opened for writing and closed, never changed;
// a directory is asked whether files can be made in it.
int FileWriteError(const std::string& name);
int DirectoryWriteError(const std::string& directory);

std::string AddBackslash(const std::string& directory);  // appends "/"
std::string DirectoryOf(const std::string& path);        // with its trailing "/"

// The lock file of a data file: its path with the last character made X and
// its file name in capitals (player.dat is guarded by PLAYER.DAX).
std::string LockName(const std::string& name);

// A waiting node sleeps this long between looks at a busy lock.
constexpr int64_t LockPollMs = 4;
// A lock that has stood this many timer ticks (18.2 a second) of one wait is
// taken as left behind by a node that stopped, and is broken.
constexpr int64_t LockBreakTicks = 55;

// Creates the lock file of name atomically, waiting while another node holds
// it, and writes this process's id and host name into it; the lock is
// looked for under that one name, never in another case. A lock whose owner
// ran on this host and is gone is broken at once; any other (another host's,
// or one with no owner written) once this node has waited LockBreakTicks
// for it and the lock file has stood that long itself (LockLeftBehind).
void LockFile(Clock& clock, const std::string& name);
void UnlockFile(const std::string& name);
// Whether a lock file has stood unchanged for at least LockBreakTicks, by its
// modification time (or is dated a minute or more into the future): a live
// lock is held for one transfer, never that long.
bool LockLeftBehind(const std::string& lockPath);

// What a look at a lock file found: it stands; it is gone (released, or
// broken by another node); or this look erased it.
enum class LockLook { Standing, Gone, Broken };
// Erases the lock file at lockPath when it is abandoned: its owner on this
// host is gone, or timedRuleDue and it has stood LockBreakTicks. Only the
// lock that was judged is erased, never one another node has taken since:
// waiters breaking the same lock take turns, and the second finds the name
// moved on. A lock that is not a regular file or cannot be read is judged
// by its age alone. An abandoned lock that cannot be removed is an IoError.
LockLook BreakAbandonedLock(const std::string& lockPath, bool timedRuleDue);
// Erases the lock file at lockPath when it is abandoned by either rule;
// true when this call erased it. Never fatal: a lock that cannot be erased
// is left standing.
bool EraseAbandonedLock(const std::string& lockPath);

// LockFile for the life of the object; UnlockFile when it goes.
class FileLock {
 public:
  FileLock(Clock& clock, std::string name);
  ~FileLock() noexcept(false);  // an erase error is fatal, as in UnlockFile
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

 private:
  std::string name_;
};

// The whole file as bytes, or only its first limit bytes.
std::string ReadWholeFile(const std::string& name, uint64_t limit = UINT64_MAX);

// Text files: CR LF lines written, LF-only lines read as well.
std::vector<std::string> ReadTextLines(const std::string& name);
// Replaces the whole file through a temporary file and a rename.
void WriteTextLinesAtomically(const std::string& name, const std::vector<std::string>& lines);
void WriteFileAtomically(const std::string& name, const std::string& bytes);

// Fixed-size records written in place, whole. Reading a record that the file
// does not hold whole is a short read (IoError 100).
std::string ReadRecord(const std::string& name, uint32_t index, uint32_t size);
void WriteRecord(const std::string& name, uint32_t index, const std::string& bytes);
uint32_t RecordCount(const std::string& name, uint32_t size);
// Every whole record of the file, read in one pass, or only its first
// maxRecords; a partial record at the end is left out.
std::vector<std::string> ReadRecords(const std::string& name, uint32_t size,
                                     uint32_t maxRecords = UINT32_MAX);
