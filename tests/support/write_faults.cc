/*
 * Defines write, pwrite and send in place of the C library's, so a test can make writes fail or
 * count them. An armed plan picks descriptors by a part of their path and fails write and pwrite
 * with a chosen error; other calls go on to the real functions. The counter is separate and
 * follows write and send on one descriptor.
 */
#include "tests/support/write_faults.h"

#include <dlfcn.h>
#include <limits.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <mutex>

namespace {

std::atomic<bool> armed{false};
std::atomic<int> failed{0};
std::mutex planLock;
std::string pathPart;
int error = ENOSPC;
std::atomic<int> counted{-1};
std::atomic<long> calls{0};

void Count(int fd) {
  if (fd >= 0 && fd == counted.load(std::memory_order_relaxed)) calls.fetch_add(1);
}

// Whether a write to fd is to fail, and with which error.
bool ShouldFail(int fd, int& code) {
  if (!armed.load()) return false;
  char link[64];
  char target[PATH_MAX];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  // readlink adds no terminating null, so one byte is kept free for it.
  ssize_t n = readlink(link, target, sizeof target - 1);
  if (n <= 0) return false;
  target[n] = '\0';
  std::lock_guard<std::mutex> hold(planLock);
  // Checked again under the lock, since the fault may have been disarmed after the first look.
  if (!armed.load() || std::strstr(target, pathPart.c_str()) == nullptr) return false;
  code = error;
  ++failed;
  return true;
}

template <typename F>
F Real(const char* name) {
  // RTLD_NEXT skips this definition; finding it again would recurse without end.
  return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" ssize_t write(int fd, const void* data, size_t size) {
  static auto real = Real<ssize_t (*)(int, const void*, size_t)>("write");
  // Counted before the fault is decided, so a write made to fail counts too.
  Count(fd);
  int code = 0;
  if (ShouldFail(fd, code)) {
    errno = code;
    return -1;
  }
  return real(fd, data, size);
}

extern "C" ssize_t pwrite(int fd, const void* data, size_t size, off_t offset) {
  static auto real = Real<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite");
  int code = 0;
  if (ShouldFail(fd, code)) {
    errno = code;
    return -1;
  }
  return real(fd, data, size, offset);
}

extern "C" ssize_t send(int fd, const void* data, size_t size, int flags) {
  static auto real = Real<ssize_t (*)(int, const void*, size_t, int)>("send");
  Count(fd);
  return real(fd, data, size, flags);
}

void CountWritesTo(int fd) {
  calls = 0;
  counted = fd;
}

long WritesCounted() { return calls.load(); }

void ArmWriteFault(const std::string& part, int code) {
  std::lock_guard<std::mutex> hold(planLock);
  pathPart = part;
  error = code;
  failed = 0;
  armed = true;
}

void DisarmWriteFault() { armed = false; }

int FailedWrites() { return failed.load(); }

// There is one plan for the whole process: a second WriteFault replaces the first, and the end of
// either disarms both.
WriteFault::WriteFault(std::string part, int code) { ArmWriteFault(part, code); }
WriteFault::~WriteFault() { DisarmWriteFault(); }
int WriteFault::Failed() const { return FailedWrites(); }
