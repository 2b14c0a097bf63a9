// Keys from either side, decoded: what reaches the module and what is
// swallowed.
#include <gtest/gtest.h>

#include "common/input.h"
#include "platform/door/key_pump.h"
#include "tests/door/door_harness.h"

namespace {

TEST(DoorKeys, EscapeSequencesFromEitherSideAreSwallowed) {
  Visit v(Visit::Both, TestSession(60, 60));
  // Arrows in CSI and SS3 forms, a modified arrow, Delete, F-keys of the
  // caller, PageUp from the console, then a lone Escape and, later, "[A" typed
  // as keys.
  v.CallerTypes(0, "\x1b[Aq\x1b[1;5C\x1bOBz\x1b[3~\x1b[21~");
  v.SysopTypes(0.5, "\x1b[5~w");
  v.CallerTypes(1, "\x1b");
  v.CallerTypes(2, "[A");
  EXPECT_EQ(KeysOf(*v.door, 5), "qzw[A");
  EXPECT_FALSE(v.door->KeyWaiting());
}

TEST(DoorKeys, BackspaceArrivesAs8AndOtherBytesUnchanged) {
  Visit v(Visit::RemoteOnly);
  v.CallerTypes(0, "a\x7f\b\r\x01\xB0");
  EXPECT_EQ(KeysOf(*v.door, 6), "a\b\b\r\x01\xB0");
}

TEST(DoorKeys, Utf8TerminalKeysMapBackToCp437) {
  Visit v(Visit::LocalOnly, TestSession(), /*localUtf8=*/true);
  // e acute, a light shade block, a euro sign (not in CP437), then "a".
  v.SysopTypes(0, "\xC3\xA9\xE2\x96\x91\xE2\x82\xAC" "a");
  EXPECT_EQ(KeysOf(*v.door, 3), "\x82\xB0" "a");
  EXPECT_FALSE(v.door->KeyWaiting());
}

// The pump on its own: each side's bytes decoded, in the order the sides
// were read, the local side marked as such; a lone Escape waits for what
// may follow it, then comes as the Escape key.
// A pump over two pipes, the caller's and the local keyboard's.
struct PipePump {
  FakeClock clock;
  ScriptedWaiter waiter{clock};
  Pipe caller, local;
  std::unique_ptr<DoorLink> callerLink = MakeRawLink(caller.ReadEnd(), -1);
  std::unique_ptr<DoorLink> localLink = MakeRawLink(local.ReadEnd(), -1);
  LineEnds ends;
  KeyPump pump{{callerLink.get(), false, localLink.get(), false, -1}, ends, clock, waiter};
};

TEST(KeyPump, HandsEachSidesKeysOnAndALoneEscapeAfterItsWait) {
  PipePump p;
  KeyPump& pump = p.pump;
  std::string got;
  auto note = [&](const KeyEvent& e, bool fromLocal) {
    got += fromLocal ? 'L' : 'C';
    got += e.Kind == KeyKind::Char ? e.Ch : e.Kind == KeyKind::Escape ? '^' : '?';
  };
  ASSERT_EQ(::write(p.caller.WriteEnd(), "ab", 2), 2);
  ASSERT_EQ(::write(p.local.WriteEnd(), "x\x1b", 2), 2);
  int64_t came = p.clock.MonotonicMs();
  pump.Pump(0, note);
  EXPECT_EQ(got, "CaCbLx");
  EXPECT_TRUE(pump.EscapePending());
  EXPECT_EQ(pump.LastByteMs(), came);
  pump.Pump(KeyPump::kEscapeWaitMs, note);
  EXPECT_EQ(got, "CaCbLxL^");
  EXPECT_FALSE(pump.EscapePending());
  EXPECT_FALSE(p.ends.HungUp);
}

// A caller's line that ends is a hang-up; a local keyboard that ends under
// a remote caller is not.
TEST(KeyPump, MarksTheEndsOfTheLines) {
  for (bool callerEnds : {true, false}) {
    SCOPED_TRACE(callerEnds ? "caller's line" : "local keyboard");
    PipePump p;
    int& end = callerEnds ? p.caller.fds[1] : p.local.fds[1];
    ::close(end);
    end = -1;
    p.pump.Pump(0, [](const KeyEvent&, bool) {});
    EXPECT_EQ(p.ends.HungUp, callerEnds);
    EXPECT_EQ(p.ends.CallerGone, callerEnds);
  }
}

}  // namespace
