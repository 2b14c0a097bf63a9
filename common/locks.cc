#include "common/locks.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <exception>
#include <optional>

#include "common/owners.h"
#include "common/posix_io.h"
#include "common/unique_fd.h"
#include "platform/system/ascii.h"
#include "platform/system/program_end.h"

namespace {

std::string OwnLockBytes() { return EncodeLockOwner(ThisProcessId(), ThisHostName()); }

}  // namespace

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
  for (;;) {
    // Testing and creating in one step: two nodes can never both succeed.
    UniqueFd fd(open(lock.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
    if (fd.Valid()) {
      // The owner goes in with one write, its line end last. A lock whose
      // owner could not be written (a full disk) still locks; it keeps the
      // timed rule.
      const std::string owner = OwnLockBytes();
      if (!owner.empty()) WriteAll(fd.Get(), owner.data(), owner.size());
      if (int code = fd.Close()) ThrowIoError(code, lock, "create the lock file");
      return;
    }
    if (errno == EINTR) continue;
    if (errno != EEXIST) ThrowIoError(errno, lock, "create the lock file");
    // A lock whose owner is gone is broken at once. Any other is broken once
    // this node has waited 55 ticks for it and the lock itself has stood
    // that long: another waiter may just have broken a lock left behind and
    // taken its own, and that fresh lock is waited for.
    LockLook look = BreakAbandonedLock(lock, TicksSince(clock, start) >= LockBreakTicks);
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
  if (stat(lockPath.c_str(), &now) != 0) {
    if (errno == ENOENT) return LockLook::Gone;
    ThrowIoError(errno, lockPath, "break the lock file");
  }
  if (now.st_dev != judged.st_dev || now.st_ino != judged.st_ino) return LockLook::Standing;
  return Erase(lockPath);
}

}  // namespace

LockLook BreakAbandonedLock(const std::string& lockPath, bool timedRuleDue) {
  UniqueFd fd(OpenRetrying(lockPath, O_RDONLY | O_NONBLOCK));
  if (!fd.Valid()) {
    if (errno == ENOENT) return LockLook::Gone;
    // A lock that cannot be read names no owner: its age alone decides.
    if (!timedRuleDue || !LockLeftBehind(lockPath)) return LockLook::Standing;
    return Erase(lockPath);
  }
  struct stat st {};
  if (fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode)) {
    fd.Reset();
    if (!timedRuleDue || !LockLeftBehind(lockPath)) return LockLook::Standing;
    return Erase(lockPath);
  }
  std::optional<FileOwner> owner = ReadOwner(fd.Get());
  bool abandoned = (owner && OwnerGone(*owner)) || (timedRuleDue && StoodBreakTime(st));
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
