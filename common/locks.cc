#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <exception>

#include "common/files.h"
#include "common/program_end.h"

std::string LockName(const std::string& name) {
  if (name.empty()) return name;
  // The lock's own name is upper-case whatever the letter case the data
  // file was found in, so every peer, TARN included, meets the same lock.
  std::string lock = name;
  for (size_t i = lock.find_last_of('/') + 1; i < lock.size(); ++i) {
    if (lock[i] >= 'a' && lock[i] <= 'z') lock[i] = static_cast<char>(lock[i] - 'a' + 'A');
  }
  lock.back() = 'X';
  return lock;
}

void LockFile(Clock& clock, const std::string& name) {
  const std::string lock = LockName(name);
  const int64_t start = clock.MonotonicMs();
  for (;;) {
    // Testing and creating in one step: two nodes can never both succeed.
    int fd = open(lock.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      if (close(fd) != 0) ThrowIoError(errno, lock, "create the lock file");
      return;
    }
    if (errno == EINTR) continue;
    if (errno != EEXIST) ThrowIoError(errno, lock, "create the lock file");
    // A lock is broken once this node has waited 55 ticks for it and the
    // lock itself has stood that long. Another waiter may just have broken a
    // lock left behind and taken its own: that fresh lock is waited for, or
    // two nodes would be inside the file at once.
    if (TicksSince(clock, start) >= LockBreakTicks && LockLeftBehind(lock)) {
      if (unlink(lock.c_str()) != 0 && errno != ENOENT) {
        ThrowIoError(errno, lock, "break the lock file");
      }
      continue;
    }
    clock.SleepMs(LockPollMs);
  }
}

void UnlockFile(const std::string& name) {
  // The lock name exactly as LockFile formed it; a lock already broken by a
  // waiting node is no error.
  const std::string lock = LockName(name);
  if (unlink(lock.c_str()) != 0 && errno != ENOENT) ThrowIoError(errno, lock, "erase the lock file");
}

bool LockLeftBehind(const std::string& lockPath) {
  struct stat st {};
  if (stat(lockPath.c_str(), &st) != 0) return false;
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  int64_t ageMs = (int64_t{now.tv_sec} - st.st_mtim.tv_sec) * 1000 +
                  (now.tv_nsec - st.st_mtim.tv_nsec) / 1000000;
  // A lock dated well into the future tells nothing of its age (the clock
  // was set back); it counts as left behind rather than stand for ever.
  if (ageMs < -60'000) return true;
  return ageMs * 182 / 10000 >= LockBreakTicks;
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
