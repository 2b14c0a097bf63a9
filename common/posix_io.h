#pragma once
// Small wrappers over the POSIX calls the file helpers share: retried on
// EINTR, whole transfers or a clear failure.
#include <fcntl.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <string>

#include "common/owners.h"

inline int OpenRetrying(const std::string& path, int flags, mode_t mode = 0) {
  int fd;
  do {
    fd = open(path.c_str(), flags | O_CLOEXEC, mode);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

// False with errno set on an error, or with errno 0 when the system took no
// bytes at all.
inline bool WriteAll(int fd, const char* data, size_t size, off_t offset = -1) {
  while (size > 0) {
    ssize_t n = offset < 0 ? write(fd, data, size) : pwrite(fd, data, size, offset);
    if (n < 0 && errno == EINTR) continue;
    if (n == 0) errno = 0;
    if (n <= 0) return false;
    data += n;
    size -= static_cast<size_t>(n);
    if (offset >= 0) offset += n;
  }
  return true;
}

// Creates a new file beside target, for contents that go into place whole by
// a rename or a link; sets temp to its name (TempNameBeside: the host, the
// pid and a counter keep the names of nodes and of successive writes apart,
// and tell whether a writer is gone). -1 with errno on failure.
inline int CreateTempBeside(const std::string& target, std::string& temp) {
  for (int attempt = 0;; ++attempt) {
    temp = TempNameBeside(target);
    int fd = OpenRetrying(temp, O_WRONLY | O_CREAT | O_EXCL, 0666);
    if (fd >= 0 || errno != EEXIST || attempt >= 100) return fd;
  }
}
