#pragma once
// The lock-file protocol that guards every data file the nodes of a BBS
// share. Unexpected input/output errors throw IoError.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/system/clock.h"

// The lock file of a data file: its path with the last character made X and
// its file name in capitals (player.dat is guarded by PLAYER.DAX).
std::string LockName(const std::string& name);

// A waiting node sleeps this long between looks at a busy lock.
constexpr int64_t LockPollMs = 4;
// A lock that has stood this many timer ticks (18.2 a second) of one wait is
// taken as left behind by a node that stopped, and is broken.
constexpr int64_t LockBreakTicks = 55;

// A wait for a lock this long is told once (SetLockWaitNotice).
constexpr int64_t LockLongWaitMs = 30'000;

// Creates the lock file of name atomically, waiting while another node holds
// it; the lock is looked for under that one name, never in another case.
// The owner (this process's id, start time and host name) is written into a
// temporary file first, which link() then gives the lock's name: the name
// appears with its owner in it, and like O_EXCL (which peers such as TARN
// use) link() never takes a name that exists, atomically also on NFS. A
// lock whose owner on this host is gone (or whose process id now belongs to
// a younger process) is broken at once, one whose owner lives here is
// waited for as long as it lives, and any other (another host's, or one
// with no owner written) is broken once this node has waited LockBreakTicks
// for it and the lock file has stood that long itself (LockLeftBehind). A
// lock name that is not a regular file (a directory, a symbolic link) is
// never taken or erased: after LockBreakTicks of waiting it is an IoError
// that names it and says what it is.
void LockFile(Clock& clock, const std::string& name);
// Where the one line about a long wait goes (the program's log): called when
// a wait has lasted LockLongWaitMs, naming the lock and its owner. Until set
// (and after a reset to nullptr) a long wait is told nowhere.
using LockWaitNotice = std::function<void(const std::string& line)>;
void SetLockWaitNotice(LockWaitNotice notice);
void UnlockFile(const std::string& name);
// Whether a lock file has stood unchanged for at least LockBreakTicks, by its
// modification time (or is dated a minute or more into the future): a live
// lock is held for one transfer, never that long.
bool LockLeftBehind(const std::string& lockPath);

// What a look at a lock file found: it stands; it is gone (released, or
// broken by another node); or this look erased it.
enum class LockLook { Standing, Gone, Broken };
// Erases the lock file at lockPath when it is abandoned: its owner on this
// host is gone, or (for a lock whose owner is not known to live)
// timedRuleDue and it has stood LockBreakTicks. Only the lock that was
// judged is erased, never one another node has taken since: waiters
// breaking the same lock take turns, and the second finds the name moved
// on. A lock that cannot be read is judged by its age alone. A name that is
// not a regular file stands until timedRuleDue, and is then an IoError (it
// is never erased), as is an abandoned lock that cannot be removed.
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
