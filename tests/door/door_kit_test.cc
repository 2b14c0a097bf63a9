// The kit's key reader and its ends: a hang-up, a dropped line or an end
// signal ends the visit at the next key wait, and the closing screen shows
// the kit's closing lines on the local screen only.
#include <pty.h>
#include <signal.h>
#include <termios.h>

#include <gtest/gtest.h>

#include "common/input.h"
#include "platform/door/signal_pipe.h"
#include "tests/door/door_harness.h"

namespace {

TEST(DoorLocalScreen, ClosingScreenShowsTheClosingLinesLocallyOnly) {
  Visit v(Visit::Both);
  v.door->Write("hello");
  v.door->ShowClosingScreen();
  Terminal local, caller;
  local.Feed(v.Bytes(v.localScreen));
  caller.Feed(v.Bytes(v.callerScreen));
  EXPECT_EQ(local.Row(2), " TARN Gambling Casino v2.30 by Edwin Carl Morrow");
  EXPECT_EQ(local.Row(3), " Jane Doe leaves node 3 with 60 minutes left.");
  EXPECT_EQ(caller.Row(1), "");  // cleared
  EXPECT_EQ(Find(caller, "Morrow").Row, 0);
}

TEST(DoorHangUp, EndOfInputEndsTheVisitWithCode1) {
  for (Visit::Sides sides : {Visit::RemoteOnly, Visit::LocalOnly}) {
    Visit v(sides);
    int fd = sides == Visit::RemoteOnly ? v.callerKeys.WriteEnd() : v.localKeys.WriteEnd();
    v.waiter.script.push_back({v.Ms(3), fd, "", /*Close=*/true});
    if (sides == Visit::RemoteOnly) v.callerKeys.fds[1] = -1; else v.localKeys.fds[1] = -1;
    EXPECT_EQ(EndCodeOf([&] { v.door->ReadKey(); }), 1);
    EXPECT_LT(v.Elapsed(), 4.0);
  }
}

// A sysop command run without a keyboard (from cron, say) reads Enter at
// every key wait once its input has ended, and so runs to its end.
TEST(DoorHangUp, OutsideAVisitTheEndOfTheKeyboardReadsAsEnter) {
  FakeClock clock;
  ScriptedWaiter waiter{clock};
  Pipe keys;
  MemoryOut screen;
  DoorStreams st;
  st.LocalIn = keys.ReadEnd();
  st.LocalOut = screen.fd;
  st.Visit = false;
  std::unique_ptr<Door> console = OpenDoorStreams(st, TestSession(), clock, &waiter);
  waiter.script.push_back({clock.MonotonicMs() + 1000, keys.WriteEnd(), "y"});
  waiter.script.push_back({clock.MonotonicMs() + 2000, keys.WriteEnd(), "", /*Close=*/true});
  keys.fds[1] = -1;
  EXPECT_EQ(console->ReadKey(), 'y');
  EXPECT_EQ(console->ReadKey(), '\r');
  EXPECT_EQ(console->ReadKey(), '\r');
  EXPECT_FALSE(console->CallerGone()) << "the command's pauses stand";
}

TEST(DoorHangUp, ASysopConsoleClosingUnderARemoteVisitIsNoHangUp) {
  Visit v(Visit::Both);
  v.waiter.script.push_back({v.Ms(1), v.localKeys.WriteEnd(), "", true});
  v.localKeys.fds[1] = -1;
  v.CallerTypes(2, "k");
  EXPECT_EQ(v.door->ReadKey(), 'k');
}

// The write that finds the line dropped marks the caller gone and nothing
// more; the visit ends at the next key wait, once, so what the program was
// doing (a round in play, the exit steps) runs to its end.
TEST(DoorHangUp, WriteToADroppedLineEndsTheVisitAtTheNextKeyWait) {
  FakeClock clock;
  ScriptedWaiter waiter{clock};
  SocketPair sock;
  DoorSignalFd();  // ignores SIGPIPE, as OpenDoor does
  DoorStreams st;
  st.CallerIn = st.CallerOut = sock.kit();
  auto door = OpenDoorStreams(st, TestSession(), clock, &waiter);
  sock.CloseTestEnd();
  // A dropped socket may take the first write and refuse the next.
  for (int i = 0; i < 3 && !door->CallerGone(); ++i) {
    door->Write("anyone there?");
    door->Flush();
  }
  EXPECT_TRUE(door->CallerGone());
  door->Write("the round goes on");
  door->Flush();
  EXPECT_EQ(EndCodeOf([&] { door->ReadKey(); }), 1);
  // The exit steps still write; nothing throws a second time.
  door->Write("farewell");
  door->NewLine();
  door->Flush();
  door.reset();
}

TEST(DoorHangUp, SigtermAndSighupEndTheVisitLikeAHangUp) {
  for (int sig : {SIGTERM, SIGHUP}) {
    FakeClock clock;
    ScriptedWaiter waiter{clock};
    Pipe keys;
    MemoryOut out;
    DoorStreams st;
    st.CallerIn = keys.ReadEnd();
    st.CallerOut = out.fd;
    st.SignalFd = DoorSignalFd();
    auto door = OpenDoorStreams(st, TestSession(), clock, &waiter);
    ASSERT_EQ(raise(sig), 0);
    EXPECT_EQ(EndCodeOf([&] { door->ReadKey(); }), 1) << sig;
  }
}

}  // namespace
