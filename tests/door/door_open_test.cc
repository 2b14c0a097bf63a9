// The kit as OpenDoor assembles it for the real program, on an inherited
// socket (/H): what the caller receives through the whole assembly.
#include <sys/wait.h>

#include <thread>

#include <gtest/gtest.h>

#include "common/input.h"
#include "common/output.h"
#include "platform/system/clock.h"
#include "platform/door/door_open.h"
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

// /L, or no /H with the INFO file's port 0, opens a local visit; /H makes
// even a port-0 visit a caller's.
TEST(DoorOpen, WhichVisitsOpenLocally) {
  struct Case {
    bool optionL;
    const char* handle;
    int port;
    bool local;
  } cases[] = {{false, "", 0, true},  {false, "", 2, false}, {true, "", 2, true},
               {false, "5", 0, false}, {true, "5", 0, true},  {false, "/dev/ttyS0", 1, false}};
  for (const Case& k : cases) {
    DoorOptions options;
    options.Local = k.optionL;
    options.Handle = k.handle;
    DoorSession session;
    session.Port = k.port;
    EXPECT_EQ(OpensLocalVisit(options, session), k.local)
        << "/L " << k.optionL << " /H" << k.handle << " port " << k.port;
  }
}

TEST(DoorOpen, RelativeMovesReachASocketCallerAsRelativeSequences) {
  NoTerminalHere quiet;
  SocketPair sock;
  DoorOptions options;
  options.Handle = std::to_string(sock.kit());
  auto door = OpenDoor(options, TestSession(), SystemClock());
  door->MoveCursor(10, 10);
  door->Flush();
  sock.Drain();
  door->MoveCursorBy(37, -9);
  door->MoveCursorBy(-3, 1);
  door->Flush();
  EXPECT_EQ(sock.Drain(), "\x1b[9A\x1b[37C\x1b[1B\x1b[3D");
  EXPECT_EQ(door->CursorColumn(), 44);
  EXPECT_EQ(door->CursorRow(), 2);
}

}  // namespace

namespace {

// Fills the kit's side of a line until the kernel takes no more.
void FillLine(int fd) {
  int flags = ::fcntl(fd, F_GETFL);
  ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
  std::string block(4096, 'x');
  while (::write(fd, block.data(), block.size()) > 0) {}
  ::fcntl(fd, F_SETFL, flags);
}

// A caller that stops reading must not hold the program for ever: once the
// end signal has come, the write waiting on the full line gives up, the
// caller counts as gone and the next key wait ends the visit with code 1.
// Runs in a child that an alarm kills if it hangs.
TEST(DoorSlowCaller, AStuckLineGivesWayToTheEndSignal) {
  for (bool socket : {true, false}) {
    SCOPED_TRACE(socket ? "socket" : "pipe");
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::alarm(10);
      SocketPair sock;
      Pipe line, wake;
      FakeClock clock;
      DoorStreams st;
      st.CallerOut = socket ? sock.kit() : line.WriteEnd();
      st.CallerIn = socket ? sock.kit() : -1;
      st.SignalFd = wake.ReadEnd();
      auto door = OpenDoorStreams(st, TestSession(), clock);
      int small = 4096;
      ::setsockopt(sock.kit(), SOL_SOCKET, SO_SNDBUF, &small, sizeof small);
      FillLine(st.CallerOut);
      if (::write(wake.WriteEnd(), "T", 1) != 1) ::_exit(2);  // as the handler of SIGTERM does
      door->Write(std::string(10000, 'y'));
      door->Flush();
      if (!door->CallerGone()) ::_exit(4);
      int code = EndCodeOf([&] { door->ReadKey(); });
      ::_exit(code == 1 ? 0 : 3);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the write hung";
    EXPECT_EQ(WEXITSTATUS(status), 0);
  }
}

// A slow caller gets every byte, in order, however the kernel splits the
// writes.
TEST(DoorSlowCaller, EveryByteReachesACallerThatReadsSlowly) {
  SocketPair sock;
  int small = 2048;
  ::setsockopt(sock.kit(), SOL_SOCKET, SO_SNDBUF, &small, sizeof small);
  ::setsockopt(sock.test(), SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
  FakeClock clock;
  DoorStreams st;
  st.CallerIn = st.CallerOut = sock.kit();
  auto door = OpenDoorStreams(st, TestSession(), clock);

  std::string sent;
  for (int i = 0; sent.size() < 300'000; ++i) sent += "line " + std::to_string(i) + std::string(i % 97, '.') + "\r\n";
  std::string received;
  std::thread reader([&] {
    char buf[300];
    while (received.size() < sent.size()) {
      ssize_t n = ::read(sock.test(), buf, sizeof buf);
      if (n <= 0) break;
      received.append(buf, static_cast<size_t>(n));
    }
  });
  for (size_t at = 0; at < sent.size(); at += 7000) door->Write(std::string_view(sent).substr(at, 7000));
  door->Flush();
  reader.join();
  EXPECT_TRUE(received == sent) << received.size() << " of " << sent.size() << " bytes";
}

}  // namespace
