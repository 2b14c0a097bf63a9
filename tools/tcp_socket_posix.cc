/*
 * Resolves a host and port, then tries each address in turn until one gives a usable stream
 * socket. Connecting and listening share that walk and differ in the callback that readies the
 * socket. The caller owns the returned descriptor.
 */
#include "tools/tcp_socket.h"

#include <netdb.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <stdexcept>

namespace {

// The first socket that ready accepts among the host's addresses, or -1
// with the last error in error.
int FirstTaken(const TcpAddress& at, int flags, int& error,
               const std::function<bool(int fd, const addrinfo&)>& ready) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = flags;
  addrinfo* found = nullptr;
  // Resolver failures have their own codes, hence gai_strerror rather than strerror.
  if (int e = getaddrinfo(at.Host.c_str(), at.Port.c_str(), &hints, &found))
    throw std::runtime_error("cannot find " + at.Host + ":" + at.Port + ": " + gai_strerror(e));
  int fd = -1;
  for (addrinfo* a = found; a && fd < 0; a = a->ai_next) {
    fd = socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol);
    if (fd < 0 || !ready(fd, *a)) {
      // Saved before close, which may overwrite errno.
      error = errno;
      if (fd >= 0) close(fd);
      // A descriptor left here would end the loop and be returned although closed.
      fd = -1;
    }
  }
  freeaddrinfo(found);
  return fd;
}

}  // namespace

int ConnectTcp(const TcpAddress& at) {
  int error = 0;
  int fd = FirstTaken(at, 0, error, [](int fd, const addrinfo& a) {
    return connect(fd, a.ai_addr, a.ai_addrlen) == 0;
  });
  if (fd < 0)
    throw std::runtime_error("cannot connect to the BBS on " + at.Host + ":" + at.Port + ": " +
                             std::strerror(error));
  return fd;
}

int ListenTcp(const TcpAddress& at) {
  int error = 0;
  int fd = FirstTaken(at, AI_PASSIVE, error, [](int fd, const addrinfo& a) {
    int on = 1;
    // Has to come before bind to let a restarted listener retake a port with old connections in
    // TIME_WAIT.
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    return bind(fd, a.ai_addr, a.ai_addrlen) == 0 && listen(fd, 16) == 0;
  });
  if (fd < 0)
    throw std::runtime_error("cannot listen on " + at.Host + ":" + at.Port + ": " +
                             std::strerror(error));
  return fd;
}
