#include "common/unique_fd.h"

#include <unistd.h>

#include <cerrno>

int UniqueFd::Close() {
  if (fd_ < 0) return 0;
  // Linux frees the descriptor even when close() fails, EINTR included, so
  // it is never retried.
  int code = ::close(Release()) == 0 ? 0 : errno;
  return code;
}

void UniqueFd::Reset(int fd) {
  if (fd_ >= 0 && fd_ != fd) ::close(fd_);
  fd_ = fd;
}
