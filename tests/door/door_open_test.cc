// The kit as OpenDoor assembles it for the real program, on an inherited
// socket (/H): what the caller receives through the whole assembly.
#include <gtest/gtest.h>

#include "platform/system/clock.h"
#include "tests/door/door_harness.h"

namespace {

// The test's own standard input is no terminal while the kit is open, so the
// kit takes no local console and leaves a developer's terminal alone.
struct NoTerminalHere {
  NoTerminalHere() : saved(::dup(STDIN_FILENO)) {
    int null = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    ::dup2(null, STDIN_FILENO);
    ::close(null);
  }
  ~NoTerminalHere() {
    ::dup2(saved, STDIN_FILENO);
    ::close(saved);
  }
  int saved;
};

TEST(DoorOpen, RelativeMovesReachASocketCallerAsRelativeSequences) {
  NoTerminalHere quiet;
  SocketPair sock;
  DoorOptions options;
  options.Handle = std::to_string(sock.kit());
  auto door = OpenDoor(options, TestSession(), SystemClock());
  door->MoveCursor(10, 10);
  sock.Drain();
  door->MoveCursorBy(37, -9);
  door->MoveCursorBy(-3, 1);
  EXPECT_EQ(sock.Drain(), "\x1b[9A\x1b[37C\x1b[1B\x1b[3D");
  EXPECT_EQ(door->CursorColumn(), 44);
  EXPECT_EQ(door->CursorRow(), 2);
}

}  // namespace
