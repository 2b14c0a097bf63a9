// A caller's serial line, opened with termios.
#include "platform/door/serial_line.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/door/door.h"

namespace {

// Returns 0 for a rate outside the table, which OpenSerialLine reads as "leave the line's speed
// alone".
speed_t SpeedOf(int32_t rate) {
  switch (rate) {
    case 300: return B300;
    case 1200: return B1200;
    case 2400: return B2400;
    case 4800: return B4800;
    case 9600: return B9600;
    case 19200: return B19200;
    case 38400: return B38400;
    case 57600: return B57600;
    case 115200: return B115200;
    case 230400: return B230400;
    default: return 0;
  }
}

}  // namespace

int OpenSerialLine(const std::string& device, int32_t rate) {
  // Non-blocking open: do not wait for carrier before the line is set up.
  int fd = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) throw DoorError("cannot open the serial line " + device + ": " + std::strerror(errno));
  termios t{};
  if (tcgetattr(fd, &t) != 0) {
    // errno is kept first, because close() may overwrite it before the message is built.
    int e = errno;
    ::close(fd);
    throw DoorError(device + " is not a serial line: " + std::strerror(e));
  }
  cfmakeraw(&t);
  // CSIZE is a mask over the size bits, so it is cleared before CS8 goes in. With CLOCAL off the
  // driver heeds carrier; HUPCL drops the modem lines at the last close.
  t.c_cflag &= ~(CSIZE | PARENB | CSTOPB | CLOCAL);
  t.c_cflag |= CS8 | CREAD | HUPCL;
  // A blocking read returns as soon as one byte is there, with no timer.
  t.c_cc[VMIN] = 1;
  t.c_cc[VTIME] = 0;
  if (speed_t speed = SpeedOf(rate)) {
    cfsetispeed(&t, speed);
    cfsetospeed(&t, speed);
  }
  if (tcsetattr(fd, TCSANOW, &t) != 0) {
    int e = errno;
    ::close(fd);
    throw DoorError("cannot set up the serial line " + device + ": " + std::strerror(e));
  }
  // Only the open had to be non-blocking; from here reads and writes wait. The caller owns the
  // descriptor.
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}
