#include "common/locks.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <exception>
#include <optional>

#include "common/file_system.h"
#include "common/owners.h"
#include "common/posix_io.h"
#include "common/unique_fd.h"
#include "platform/system/ascii.h"
#include "platform/system/program_end.h"

namespace {

LockWaitNotice& WaitNotice() {
  static LockWaitNotice notice;
  return notice;
}

// This process's owner line in a file of its own beside the lock, for the
// time of one LockFile: each try at the lock is a link() of it.
class OwnerFile {
 public:
  explicit OwnerFile(const std::string& lock) : lock_(lock) {
    const std::string owner = EncodeLockOwner(ThisProcessOwner());
    for (int attempt = 0; !fd_.Valid(); ++attempt) {
      path_ = TempNameBeside(lock);
      fd_.Reset(OpenRetrying(path_, O_WRONLY | O_CREAT | O_EXCL, 0666));
      if (!fd_.Valid() && (errno != EEXIST || attempt >= 100))
        ThrowIoError(errno, lock, "create the lock file");
    }
    if (!owner.empty() && !WriteAll(fd_.Get(), owner.data(), owner.size()))
      Fail(errno != 0 ? errno : ShortWriteCode, "write the owner into the lock file");
  }
  ~OwnerFile() {
    if (!path_.empty()) unlink(path_.c_str());
  }
  OwnerFile(const OwnerFile&) = delete;
  OwnerFile& operator=(const OwnerFile&) = delete;

  // True when the lock is this process's now; false while its name is
  // taken. Whatever else stops the link is an IoError.
  bool Take() {
    if (noLinks_) return Create();
    if (link(path_.c_str(), lock_.c_str()) == 0) return Done();
    int code = errno;
    // Over NFS a link whose reply was lost fails on its retry, though it
    // was made: the file's second name tells.
    struct stat st {};
    if (fstat(fd_.Get(), &st) == 0 && st.st_nlink >= 2) return Done();
    if (code == EEXIST) return false;
    if (NoHardLinks(code)) {
      noLinks_ = true;
      return Create();
    }
    Fail(code, "create the lock file");
  }

 private:
  // The owner's file is let go of; the lock stands on.
  bool Done() {
    std::string path = std::move(path_);
    path_.clear();
    if (unlink(path.c_str()) != 0 && errno != ENOENT) {
      int code = errno;
      unlink(lock_.c_str());
      ThrowIoError(code, path, "erase");
    }
    return true;
  }

  // A file system without hard links: the lock is made with O_EXCL, and the
  // owner written into it after.
  bool Create() {
    UniqueFd fd(OpenRetrying(lock_, O_WRONLY | O_CREAT | O_EXCL, 0666));
    if (!fd.Valid()) {
      if (errno == EEXIST) return false;
      Fail(errno, "create the lock file");
    }
    const std::string owner = EncodeLockOwner(ThisProcessOwner());
    int code = 0;
    if (!owner.empty() && !WriteAll(fd.Get(), owner.data(), owner.size()))
      code = errno != 0 ? errno : ShortWriteCode;
    if (int closed = fd.Close(); code == 0) code = closed;
    if (code != 0) {
      unlink(lock_.c_str());
      Fail(code, "write the owner into the lock file");
    }
    return Done();
  }

  [[noreturn]] void Fail(int code, const char* action) {
    unlink(path_.c_str());
    path_.clear();
    ThrowIoError(code, lock_, action);
  }

  std::string lock_;
  std::string path_;
  UniqueFd fd_;
  bool noLinks_ = false;
};

// The owner a lock names, in words for the sysop's log.
std::string OwnerInWords(const std::string& lockPath) {
  UniqueFd fd(OpenRetrying(lockPath, O_RDONLY | O_NONBLOCK | O_NOFOLLOW));
  char buffer[512];
  ssize_t n = fd.Valid() ? pread(fd.Get(), buffer, sizeof buffer, 0) : -1;
  std::optional<FileOwner> owner =
      n > 0 ? DecodeLockOwner(std::string(buffer, static_cast<size_t>(n))) : std::nullopt;
  if (!owner) return "no owner named in it";
  std::string words = "process " + std::to_string(owner->Pid) + " on " + owner->Host;
  if (owner->StartTime) words += " (started at tick " + std::to_string(owner->StartTime) + ")";
  return words;
}

}  // namespace

void SetLockWaitNotice(LockWaitNotice notice) { WaitNotice() = std::move(notice); }

std::string LockName(const std::string& name) {
  if (name.empty()) return name;
  // The lock's own name is upper-case whatever the letter case the data
  // file was found in, so every peer, TARN included, meets the same lock.
  std::string lock = name;
  for (size_t i = lock.find_last_of('/') + 1; i < lock.size(); ++i) lock[i] = AsciiUpper(lock[i]);
  lock.back() = 'X';
  return lock;
}

void LockFile(Clock& clock, const std::string& name) {
  const std::string lock = LockName(name);
  const int64_t start = clock.MonotonicMs();
  OwnerFile owner(lock);
  bool told = false;
  for (;;) {
    if (owner.Take()) return;
    // A lock whose owner is gone is broken at once, one whose owner lives
    // never. Any other is broken once this node has waited 55 ticks for it
    // and the lock itself has stood that long: another waiter may just have
    // broken a lock left behind and taken its own, and that fresh lock is
    // waited for.
    // One reading of the clock a look, in the BIOS's ticks for the rule.
    const int64_t waited = clock.MonotonicMs() - start;
    LockLook look = BreakAbandonedLock(lock, waited * 182 / 10000 >= LockBreakTicks);
    if (!told && waited >= LockLongWaitMs) {
      told = true;
      if (const LockWaitNotice& notice = WaitNotice())
        notice("waiting " + std::to_string(waited / 1000) + " s for the lock file " + lock +
               ", held by " + OwnerInWords(lock));
    }
    if (look == LockLook::Standing) clock.SleepMs(LockPollMs);
  }
}

void UnlockFile(const std::string& name) {
  // The lock name exactly as LockFile formed it; a lock already broken by a
  // waiting node is no error.
  const std::string lock = LockName(name);
  if (unlink(lock.c_str()) != 0 && errno != ENOENT) ThrowIoError(errno, lock, "erase the lock file");
}

namespace {

bool StoodBreakTime(const struct stat& st) {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  int64_t ageMs = (int64_t{now.tv_sec} - st.st_mtim.tv_sec) * 1000 +
                  (now.tv_nsec - st.st_mtim.tv_nsec) / 1000000;
  // A lock dated well into the future tells nothing of its age (the clock
  // was set back); it counts as left behind rather than stand for ever.
  if (ageMs < -60'000) return true;
  return ageMs * 182 / 10000 >= LockBreakTicks;
}

std::optional<FileOwner> ReadOwner(int fd) {
  char buffer[512];
  ssize_t n;
  do {
    n = pread(fd, buffer, sizeof buffer, 0);
  } while (n < 0 && errno == EINTR);
  if (n <= 0) return std::nullopt;
  return DecodeLockOwner(std::string(buffer, static_cast<size_t>(n)));
}

LockLook Erase(const std::string& lockPath) {
  if (unlink(lockPath.c_str()) == 0) return LockLook::Broken;
  if (errno == ENOENT) return LockLook::Gone;
  ThrowIoError(errno, lockPath, "break the lock file");
}

// A name that is no lock file cannot be taken however long one waits: the
// wait ends on it, with what it is.
[[noreturn]] void RefuseNonFile(const std::string& lockPath, const struct stat& st) {
  const bool directory = S_ISDIR(st.st_mode);
  const bool symlink = S_ISLNK(st.st_mode);
  const int code = directory ? EISDIR : symlink ? ELOOP : EEXIST;
  const char* what = directory ? "a directory" : symlink ? "a symbolic link" : "not a regular file";
  throw IoError(code, lockPath,
                "cannot take the lock file " + lockPath + ": it is " + what +
                    ", which no node can take or break; remove it");
}

// Erases the lock judged abandoned, but only while its name still holds
// that very file (still open here, so no other file can have its number).
// Waiters breaking one lock take turns on it with flock(); the owner of a
// lock never takes that flock, so it guards the breaking alone. Whoever
// comes second finds the name moved on (to nothing, or to a fresh lock)
// and leaves it be.
LockLook BreakJudged(int fd, const std::string& lockPath, const struct stat& judged) {
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EWOULDBLOCK || errno == EINTR) return LockLook::Standing;
    // A file system without flock: erased as judged, the old small race kept.
  }
  struct stat now {};
  if (lstat(lockPath.c_str(), &now) != 0) {
    if (errno == ENOENT) return LockLook::Gone;
    ThrowIoError(errno, lockPath, "break the lock file");
  }
  if (now.st_dev != judged.st_dev || now.st_ino != judged.st_ino) return LockLook::Standing;
  return Erase(lockPath);
}

}  // namespace

LockLook BreakAbandonedLock(const std::string& lockPath, bool timedRuleDue) {
  struct stat named {};
  if (lstat(lockPath.c_str(), &named) != 0) {
    if (errno == ENOENT) return LockLook::Gone;
    if (!timedRuleDue) return LockLook::Standing;
    ThrowIoError(errno, lockPath, "look at the lock file");
  }
  if (!S_ISREG(named.st_mode)) {
    if (!timedRuleDue) return LockLook::Standing;
    RefuseNonFile(lockPath, named);
  }
  UniqueFd fd(OpenRetrying(lockPath, O_RDONLY | O_NONBLOCK | O_NOFOLLOW));
  if (!fd.Valid()) {
    if (errno == ENOENT) return LockLook::Gone;
    // Replaced meanwhile (by a link, say): the next look judges that.
    if (errno == ELOOP) return LockLook::Standing;
    // A lock that cannot be read names no owner: its age alone decides.
    if (!timedRuleDue || !LockLeftBehind(lockPath)) return LockLook::Standing;
    return Erase(lockPath);
  }
  struct stat st {};
  if (fstat(fd.Get(), &st) != 0 || st.st_ino != named.st_ino || st.st_dev != named.st_dev)
    return LockLook::Standing;
  std::optional<FileOwner> owner = ReadOwner(fd.Get());
  OwnerState state = owner ? StateOf(*owner) : OwnerState::Unknown;
  bool abandoned = state == OwnerState::Gone ||
                   (state == OwnerState::Unknown && timedRuleDue && StoodBreakTime(st));
  // Closing the descriptor, on the way out, lets go of the flock too.
  return abandoned ? BreakJudged(fd.Get(), lockPath, st) : LockLook::Standing;
}

bool EraseAbandonedLock(const std::string& lockPath) {
  try {
    return BreakAbandonedLock(lockPath, true) == LockLook::Broken;
  } catch (const IoError&) {
    return false;
  }
}

bool LockLeftBehind(const std::string& lockPath) {
  struct stat st {};
  if (stat(lockPath.c_str(), &st) != 0) return false;
  return StoodBreakTime(st);
}

FileLock::FileLock(Clock& clock, std::string name) : name_(std::move(name)) {
  LockFile(clock, name_);
}

FileLock::~FileLock() noexcept(false) {
  // An erase error while unwinding from another error must not end the
  // program on the spot; the next lock wait breaks a lock left standing.
  try {
    UnlockFile(name_);
  } catch (const IoError&) {
    if (std::uncaught_exceptions() == 0) throw;
  }
}
