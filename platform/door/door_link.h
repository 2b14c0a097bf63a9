#pragma once
// One side of a visit's byte traffic (the caller's line or the local
// console): bytes in when poll() says so, bytes out, and a flag when the
// other end has gone.
#include <memory>
#include <string>
#include <string_view>

class DoorLink {
 public:
  virtual ~DoorLink() = default;
  // The descriptor to poll for input, or -1 for an output-only link.
  virtual int InputFd() const = 0;
  // Appends the key bytes that arrived; false on a hang-up (end of input,
  // a broken connection, carrier loss).
  virtual bool Receive(std::string& keys) = 0;
  // false when the line is gone.
  virtual bool Send(std::string_view bytes) = 0;
};

// wakeFd, when not -1, becomes readable when the visit is to end (the
// kit's signal pipe): a write waiting on a full line then gives up.

// Bytes as they are, in on inFd and out on outFd (may be the same).
std::unique_ptr<DoorLink> MakeRawLink(int inFd, int outFd, int wakeFd = -1);
// How bytes go out on a descriptor, chosen once when the line opens: send()
// on a socket, write() on a terminal, pipe or serial line.
enum class WriteCall { Send, Write };
WriteCall WriteCallFor(int fd);

// Writes all of bytes, waiting while a slow line drains; false on a broken
// line, one from which no byte has left for 30 seconds, or when wakeFd is
// ready. A socket is never written blocking and never raises SIGPIPE.
bool WriteAll(int fd, WriteCall how, std::string_view bytes, int wakeFd = -1);

// On a TCP socket, sends each write at once instead of holding a short one
// back until the last is acknowledged: the kit writes whole screens, and a
// screen's tail must not wait for the caller's delayed acknowledgement.
// Does nothing on any other descriptor.
void SendWritesAtOnce(int fd);
