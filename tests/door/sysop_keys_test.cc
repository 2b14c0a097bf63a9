// The sysop's function keys at the local keyboard of a visit.
#include <gtest/gtest.h>

#include "platform/door/sysop_keys.h"
#include "tests/door/door_harness.h"

namespace {

// Every case opens a visit of its own, so the status line starts in its normal form and no key
// acts on what an earlier one left.
TEST(DoorSysopKeys, F1F2F3ShowHelpAndDetailsOnTheStatusLine) {
  struct Case {
    const char* key;
    const char* shows;
  } cases[] = {
      {"", "TARN Gambling Casino v2.30 | Jane Doe | Node 3 | Time left 60"},
      {kF1, "F5 Chat"},
      {kF2, "Jane Doe (Jane)"},
      {kF3, "by Edwin Carl Morrow"},
      {"\x1b[[A", "F5 Chat"},  // F1 as the Linux console sends it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shows);
    Visit v(Visit::Both);
    // The "x" gives ReadKey something to return; that it comes first shows the function key was
    // used up on the way and did not reach the module.
    v.SysopTypes(0, std::string(c.key) + "x");
    EXPECT_EQ(v.door->ReadKey(), 'x');
    Terminal local, caller;
    local.Feed(v.Bytes(v.localScreen));
    caller.Feed(v.Bytes(v.callerScreen));
    EXPECT_NE(local.Row(25).find(c.shows), std::string::npos) << local.Row(25);
    EXPECT_EQ(caller.Row(25), "");  // never on the caller's screen
  }
}

TEST(DoorSysopKeys, F7GivesFiveMinutesMore) {
  Visit v(Visit::LocalOnly, TestSession(10, 60));
  v.SysopTypes(0, kF7);
  v.SysopTypes(1, "x");
  EXPECT_EQ(v.door->ReadKey(), 'x');
  // One second has passed by now, so 899 of the 900 seconds are left, and they still read as 15
  // minutes.
  EXPECT_EQ(v.door->MinutesLeft(), 15);
  Terminal t;
  t.Feed(v.Bytes(v.localScreen));
  EXPECT_NE(t.Row(25).find("Time left 15"), std::string::npos) << t.Row(25);
  // No more keys are scripted, so this wait runs the fake clock to the end of the visit: 10 + 5
  // minutes, or 900 seconds, plus kHold, with less than a second to spare.
  EXPECT_EQ(EndCodeOf([&] { v.door->ReadKey(); }), 1);
  EXPECT_GE(v.Elapsed(), 15 * 60.0 + kHold);
  EXPECT_LT(v.Elapsed(), 15 * 60.0 + 1 + kHold);
}

TEST(DoorSysopKeys, F8TakesFiveMinutesAndEndsTheVisitWhenTooLittleIsLeft) {
  {
    Visit v(Visit::LocalOnly, TestSession(10, 60));
    v.SysopTypes(0, kF8);
    v.SysopTypes(1, "x");
    EXPECT_EQ(v.door->ReadKey(), 'x');
    EXPECT_EQ(v.door->MinutesLeft(), 5);
    // Here 10 - 5 leaves 5 minutes, so the end comes after 300 seconds plus kHold.
    EXPECT_EQ(EndCodeOf([&] { v.door->ReadKey(); }), 1);
    EXPECT_GE(v.Elapsed(), 5 * 60.0 + kHold);
    EXPECT_LT(v.Elapsed(), 5 * 60.0 + 1 + kHold);
  }
  {
    // Taking 5 from 4 minutes leaves nothing, so the visit ends within a second of the key pressed
    // at second 2, and the "x" is not handed over.
    Visit v(Visit::LocalOnly, TestSession(4, 60));
    v.SysopTypes(2, std::string(kF8) + "x");  // typed ahead: the time is up first
    EXPECT_EQ(EndCodeOf([&] { v.door->ReadKey(); }), 1);
    EXPECT_LT(v.Elapsed(), 3.0 + kHold);
    Terminal t;
    v.Show(t, v.localScreen);
    // Rows count from 1, so row 0 means that the text was not found.
    EXPECT_NE(Find(t, "( *** User Time limit Has Expired *** )").Row, 0);
  }
}

TEST(DoorSysopKeys, F10ThrowsTheCallerOut) {
  Visit v(Visit::Both);
  v.SysopTypes(5, kF10);
  EXPECT_EQ(EndCodeOf([&] { v.door->ReadKey(); }), 1);
  // The farewell must be seen on both sides, not only at the keyboard where the key was pressed.
  for (const MemoryOut* out : {&v.callerScreen, &v.localScreen}) {
    Terminal t;
    v.Show(t, *out);
    EXPECT_NE(Find(t, "Sorry, the SYSOP has terminated TARN Gambling Casino v2.30!").Row, 0);
  }
}

TEST(DoorSysopKeys, BelongToTheLocalKeyboardOnly) {
  Visit v(Visit::Both, TestSession(10, 60));
  // From the local side these keys would end the visit, add five minutes and open a chat. From the
  // caller they are swallowed as unknown sequences, so "k" is the first key and the minutes stay
  // at 10.
  v.CallerTypes(0, std::string(kF10) + kF7 + kF5 + "k");
  EXPECT_EQ(v.door->ReadKey(), 'k');
  EXPECT_EQ(v.door->MinutesLeft(), 10);
  EXPECT_FALSE(v.door->KeyWaiting());
}

// Each key's work on its own, and the keys that are none of the sysop's.
TEST(ApplySysopKey, EachKeyDoesItsOneThing) {
  // The line shown, the minutes and the two requests are checked in every case, so a key that also
  // touched something else would fail. F5 and F10 only raise a request and leave acting on it to
  // whoever called. A key that is not the sysop's returns false and changes nothing.
  struct Case {
    int fn;
    StatusMode before, after;
    int adjusted;
    bool chat, throwOut, handled;
  } cases[] = {
      {1, StatusMode::Normal, StatusMode::Help, 0, false, false, true},
      {1, StatusMode::Help, StatusMode::Normal, 0, false, false, true},    // again: back
      {2, StatusMode::Help, StatusMode::Caller, 0, false, false, true},
      {3, StatusMode::Caller, StatusMode::Program, 0, false, false, true},
      {5, StatusMode::Caller, StatusMode::Caller, 0, true, false, true},
      {7, StatusMode::Normal, StatusMode::Normal, 5, false, false, true},
      {8, StatusMode::Normal, StatusMode::Normal, -5, false, false, true},
      {10, StatusMode::Normal, StatusMode::Normal, 0, false, true, true},
      {4, StatusMode::Help, StatusMode::Help, 0, false, false, false},
      {9, StatusMode::Normal, StatusMode::Normal, 0, false, false, false},
      {12, StatusMode::Normal, StatusMode::Normal, 0, false, false, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE("F" + std::to_string(k.fn));
    StatusMode mode = k.before;
    // Fresh limits for each case make Adjusted the work of this one key, not a running sum.
    DoorLimits limits(60, 4, 0);
    SysopRequests asked;
    EXPECT_EQ(ApplySysopKey(k.fn, mode, limits, asked), k.handled);
    EXPECT_EQ(mode, k.after);
    EXPECT_EQ(limits.Minutes(0).Adjusted, k.adjusted);
    EXPECT_EQ(asked.Chat, k.chat);
    EXPECT_EQ(asked.ThrowOut, k.throwOut);
  }
}

TEST(ShowThrownOut, NamesTheProgramInLightRedOnALineOfItsOwn) {
  FakeDoor out;
  // Leaves the cursor in the middle of a line, so the message has to start a new one and lands on
  // row 2.
  out.Write("Bet?");
  ShowThrownOut(out, "TARN Gambling Casino v2.30");
  EXPECT_EQ(out.transcript, "Bet?\nSorry, the SYSOP has terminated TARN Gambling Casino v2.30!\n");
  EXPECT_EQ(out.screen.At(1, 2).Fg, 12);
}

}  // namespace
