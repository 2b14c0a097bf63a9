// The visit's limits and the sysop's keys, on the fake clock.
#include <gtest/gtest.h>

#include <cstring>

#include "common/input.h"
#include "common/output.h"
#include "common/screen.h"
#include "platform/door/status_line.h"
#include "tests/door/door_harness.h"

namespace {

// A limit's message stays this long before the closing clear.
constexpr double kHold = 2.0;

bool IsLightRed(const Terminal& t, Spot at) {
  VTermScreenCell cell = t.Cell(at.Column, at.Row);
  VTermColor rgb = t.Rgb(cell.fg);
  return cell.attrs.bold && rgb.rgb.red >= 0x80 && rgb.rgb.green < 0x80 && rgb.rgb.blue < 0x80;
}

TEST(DoorLimits, TimeLimitEndsTheVisitWhenLessThanAMinuteIsLeft) {
  for (Visit::Sides sides : {Visit::RemoteOnly, Visit::LocalOnly}) {
    SCOPED_TRACE(sides == Visit::RemoteOnly ? "remote" : "local");
    Visit v(sides, TestSession(3, 60));
    EXPECT_EQ(EndCodeOf([&] { v.door->ReadKey(); }), 1);
    EXPECT_GE(v.Elapsed(), 180.0 + kHold);
    EXPECT_LT(v.Elapsed(), 181.0 + kHold);
    Terminal t;
    v.Show(t, sides == Visit::RemoteOnly ? v.callerScreen : v.localScreen);
    EXPECT_NE(Find(t, "( *** User Time limit Has Expired *** )").Row, 0);
  }
}

TEST(DoorLimits, InactivityEndsTheVisitAfterTheLimit) {
  struct Case {
    Visit::Sides sides;
    int limit;
  } cases[] = {{Visit::RemoteOnly, 4}, {Visit::LocalOnly, 15}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.limit);
    // The module gives a local visit the longer limit as the kit opens.
    Visit v(c.sides, TestSession(120, c.limit));
    v.CallerTypes(c.limit * 60 - 1, "a");  // just in time
    v.SysopTypes(c.limit * 60 - 1, "a");
    EXPECT_EQ(v.door->ReadKey(), 'a');
    double keyAt = v.Elapsed();
    EXPECT_EQ(EndCodeOf([&] { v.door->ReadKey(); }), 1);
    // More than the limit without a key, the 2 s pause, then the message
    // held before the clear.
    EXPECT_GT(v.Elapsed(), keyAt + c.limit * 60 + 2 + kHold);
    EXPECT_LE(v.Elapsed(), keyAt + c.limit * 60 + 3 + kHold);
    EXPECT_EQ(v.clock.SleptMs(), 2000 + 2000);

    Terminal t;
    v.Show(t, c.sides == Visit::RemoteOnly ? v.callerScreen : v.localScreen);
    Spot first = Find(t, "User KeyBoard Input Time Has Been Exceeded!!!");
    Spot second = Find(t, "Exiting Program!");
    EXPECT_EQ(first.Column, 40 - 45 / 2);
    EXPECT_EQ(second.Column, 40 - 16 / 2);
    EXPECT_EQ(second.Row, first.Row + 1);
    EXPECT_TRUE(IsLightRed(t, first));
    EXPECT_TRUE(IsLightRed(t, second));
  }
}

TEST(DoorLimits, PausePercentScalesTheInactivityPause) {
  for (int percent : {0, 50}) {
    FakeClock clock;
    ScriptedWaiter waiter{clock};
    Pipe keys;
    MemoryOut out;
    DoorStreams st;
    st.CallerIn = keys.ReadEnd();
    st.CallerOut = out.fd;
    st.PausePercent = percent;
    auto door = OpenDoorStreams(st, TestSession(60, 4), clock, &waiter);
    EXPECT_EQ(EndCodeOf([&] { door->ReadKey(); }), 1);
    EXPECT_EQ(clock.SleptMs(), (2000 + 2000) * percent / 100);
  }
}

TEST(DoorLimits, WaitsAboutOnceASecondNeverSpinning) {
  Visit v(Visit::LocalOnly, TestSession(1, 60));
  EXPECT_EQ(EndCodeOf([&] { v.door->ReadKey(); }), 1);
  EXPECT_GE(v.waiter.waits, 55);
  EXPECT_LE(v.waiter.waits, 65);
}

TEST(DoorLimits, MinutesLeftCountsWholeMinutesAndTheSysopsChanges) {
  // 60 minutes at entry, 10 minutes 59 seconds spent, 5 added: 55 left.
  Visit v(Visit::LocalOnly, TestSession(60, 60));
  v.SysopTypes(30, kF7);
  v.SysopTypes(10 * 60 + 59, "x");
  EXPECT_EQ(v.door->ReadKey(), 'x');
  EXPECT_EQ(v.door->MinutesLeft(), 55);
  // The sysop's change as F2 shows it on the status line.
  v.SysopTypes(11 * 60, kF2);
  v.SysopTypes(11 * 60 + 1, "y");
  EXPECT_EQ(v.door->ReadKey(), 'y');
  Terminal t;
  t.Feed(v.Bytes(v.localScreen));
  EXPECT_NE(t.Row(25).find("sysop +5"), std::string::npos) << t.Row(25);
}

TEST(DoorLimits, MinutesAtEntryAreCappedAt180) {
  Visit v(Visit::RemoteOnly, TestSession(200, 4));
  EXPECT_EQ(v.door->MinutesLeft() + v.door->MinutesUsed(), 180) << "the minutes at entry";
  EXPECT_EQ(v.door->MinutesLeft(), 180);
}

// The kit's copy of the session is local when no caller's line is open,
// whatever the session said: F2 shows it on the status line.
TEST(DoorLimits, AVisitIsLocalWithoutACallersLine) {
  for (Visit::Sides sides : {Visit::Both, Visit::LocalOnly}) {
    DoorSession session = TestSession();
    session.Local = sides == Visit::Both;  // the kit knows better
    Visit v(sides, session);
    v.SysopTypes(0, kF2);
    v.SysopTypes(1, "x");
    EXPECT_EQ(v.door->ReadKey(), 'x');
    Terminal t;
    t.Feed(v.Bytes(v.localScreen));
    bool local = t.Row(25).find(")  local") != std::string::npos;
    EXPECT_EQ(local, sides == Visit::LocalOnly) << t.Row(25);
  }
}

TEST(DoorSysopKeys, F7GivesFiveMinutesMore) {
  Visit v(Visit::LocalOnly, TestSession(10, 60));
  v.SysopTypes(0, kF7);
  v.SysopTypes(1, "x");
  EXPECT_EQ(v.door->ReadKey(), 'x');
  EXPECT_EQ(v.door->MinutesLeft(), 15);
  Terminal t;
  t.Feed(v.Bytes(v.localScreen));
  EXPECT_NE(t.Row(25).find("Time left 15"), std::string::npos) << t.Row(25);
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
    EXPECT_EQ(EndCodeOf([&] { v.door->ReadKey(); }), 1);
    EXPECT_GE(v.Elapsed(), 5 * 60.0 + kHold);
    EXPECT_LT(v.Elapsed(), 5 * 60.0 + 1 + kHold);
  }
  {
    Visit v(Visit::LocalOnly, TestSession(4, 60));
    v.SysopTypes(2, std::string(kF8) + "x");  // typed ahead: the time is up first
    EXPECT_EQ(EndCodeOf([&] { v.door->ReadKey(); }), 1);
    EXPECT_LT(v.Elapsed(), 3.0 + kHold);
    Terminal t;
    v.Show(t, v.localScreen);
    EXPECT_NE(Find(t, "( *** User Time limit Has Expired *** )").Row, 0);
  }
}

TEST(DoorSysopKeys, F10ThrowsTheCallerOut) {
  Visit v(Visit::Both);
  v.SysopTypes(5, kF10);
  EXPECT_EQ(EndCodeOf([&] { v.door->ReadKey(); }), 1);
  for (const MemoryOut* out : {&v.callerScreen, &v.localScreen}) {
    Terminal t;
    v.Show(t, *out);
    EXPECT_NE(Find(t, "Sorry, the SYSOP has terminated TARN Gambling Casino v2.30!").Row, 0);
  }
}

TEST(DoorSysopKeys, BelongToTheLocalKeyboardOnly) {
  Visit v(Visit::Both, TestSession(10, 60));
  v.CallerTypes(0, std::string(kF10) + kF7 + kF5 + "k");
  EXPECT_EQ(v.door->ReadKey(), 'k');
  EXPECT_EQ(v.door->MinutesLeft(), 10);
  EXPECT_FALSE(v.door->KeyWaiting());
}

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
    v.SysopTypes(0, std::string(c.key) + "x");
    EXPECT_EQ(v.door->ReadKey(), 'x');
    Terminal local, caller;
    local.Feed(v.Bytes(v.localScreen));
    caller.Feed(v.Bytes(v.callerScreen));
    EXPECT_NE(local.Row(25).find(c.shows), std::string::npos) << local.Row(25);
    EXPECT_EQ(caller.Row(25), "");  // never on the caller's screen
  }
}

TEST(DoorSysopKeys, F5ChatsUntilF5OrEscapeAndThenTheScreenComesBack) {
  for (const char* end : {kF5, "\x1b"}) {
    Visit v(Visit::Both, TestSession(60, 60));
    // The screen the caller is on: a coloured line, a prompt, the cursor
    // after it.
    v.door->SetForeground(14);
    v.door->SetBackground(1);
    v.door->Write("The Hall");
    v.door->SetForeground(10);
    v.door->SetBackground(0);
    v.door->MoveCursor(3, 5);
    v.door->Write("Your choice? ");
    v.SysopTypes(0, kF5);
    v.CallerTypes(1, "hi\r");
    v.SysopTypes(2, "yo!\x7f");
    v.SysopTypes(3, end);
    v.CallerTypes(4, "k");
    EXPECT_EQ(v.door->ReadKey(), 'k');
    EXPECT_FALSE(v.door->KeyWaiting());  // chat keys never reach the module
    v.door->Write("8");
    for (const MemoryOut* out : {&v.callerScreen, &v.localScreen}) {
      SCOPED_TRACE(out == &v.callerScreen ? "caller" : "sysop");
      std::string bytes = v.Bytes(*out);
      Terminal chat, now;
      chat.Feed(bytes.substr(0, bytes.rfind("\x1b[2J")));
      now.Feed(bytes);
      // The chat was on the screen, then the screen the caller was on.
      Spot hi = Find(chat, "hi");
      ASSERT_NE(hi.Row, 0);
      EXPECT_EQ(chat.Row(hi.Row + 1), "yo");
      EXPECT_EQ(now.Row(1), "The Hall");
      EXPECT_EQ(now.Row(5), "  Your choice? 8");
      for (int r = 2; r <= 24; ++r) {
        if (r == 5) continue;
        EXPECT_EQ(now.Row(r), "") << "row " << r;
      }
      VTermScreenCell title = now.Cell(1, 1), prompt = now.Cell(3, 5), typed = now.Cell(16, 5);
      // Yellow on blue, then LightGreen on black, as they were drawn.
      EXPECT_EQ(title.attrs.bold, 1u);
      EXPECT_GE(now.Rgb(title.bg).rgb.blue, 0x80);
      EXPECT_EQ(prompt.attrs.bold, 1u);
      EXPECT_GE(now.Rgb(prompt.fg).rgb.green, 0x80);
      EXPECT_LT(now.Rgb(prompt.fg).rgb.red, 0x80);
      EXPECT_EQ(typed.attrs.bold, 1u);
      EXPECT_LT(now.Rgb(typed.bg).rgb.blue, 0x80);
    }
    EXPECT_EQ(v.door->CursorColumn(), 17);
    EXPECT_EQ(v.door->CursorRow(), 5);
  }
}

}  // namespace

namespace {

// The fake clock, reading the caller's screen at every pause.
class ScreenAtPauses final : public Clock {
 public:
  ScreenAtPauses(FakeClock& inner, const MemoryOut& caller) : inner_(inner), caller_(caller) {}
  int64_t MonotonicMs() override { return inner_.MonotonicMs(); }
  DateTime Now() override { return inner_.Now(); }
  void SleepMs(int64_t ms) override {
    Terminal t;
    t.Feed(caller_.Bytes());
    std::string rows;
    for (int r = 1; r <= 25; ++r) rows += t.Row(r) + "\n";
    seen.push_back({ms, rows});
    inner_.SleepMs(ms);
  }
  struct Pause {
    int64_t Ms;
    std::string Screen;
  };
  std::vector<Pause> seen;

 private:
  FakeClock& inner_;
  const MemoryOut& caller_;
};

// A caller dropped by a limit or by the sysop sees why: the message stays
// on the screen for a moment, scaled by /P, before the kit's closing clear.
TEST(DoorLimits, TheEndingMessageStaysOnTheCallersScreenBeforeTheClear) {
  struct Case {
    const char* message;
    int minutes, idle;
    const char* sysopKeys;
  } cases[] = {
      {"( *** User Time limit Has Expired *** )", 1, 60, ""},
      {"User KeyBoard Input Time Has Been Exceeded!!!", 60, 4, ""},
      {"Sorry, the SYSOP has terminated TARN Gambling Casino v2.30!", 60, 60, kF10},
  };
  for (const Case& c : cases) {
    for (int percent : {100, 50}) {
      SCOPED_TRACE(std::string(c.message) + " /P" + std::to_string(percent));
      FakeClock fake;
      ScriptedWaiter waiter{fake};
      Pipe callerKeys, localKeys;
      MemoryOut callerScreen, localScreen;
      ScreenAtPauses clock(fake, callerScreen);
      DoorStreams st;
      st.CallerIn = callerKeys.ReadEnd();
      st.CallerOut = callerScreen.fd;
      st.LocalIn = localKeys.ReadEnd();
      st.LocalOut = localScreen.fd;
      st.PausePercent = percent;
      auto door = OpenDoorStreams(st, TestSession(c.minutes, c.idle), clock, &waiter);
      if (*c.sysopKeys) waiter.script.push_back({fake.MonotonicMs() + 5000, localKeys.WriteEnd(), c.sysopKeys});
      EXPECT_EQ(EndCodeOf([&] { door->ReadKey(); }), 1);

      ASSERT_FALSE(clock.seen.empty());
      const ScreenAtPauses::Pause& hold = clock.seen.back();
      EXPECT_EQ(hold.Ms, 2000 * percent / 100);
      EXPECT_NE(hold.Screen.find(c.message), std::string::npos) << hold.Screen;
      Terminal after;
      after.Feed(callerScreen.Bytes());
      EXPECT_EQ(Find(after, c.message).Row, 0) << "cleared at the end";
    }
  }
}

}  // namespace

namespace {

// However long the caller's name, the status line keeps the time left and
// the help hint; the name gives way.
TEST(DoorStatusLine, ALongCallerNameLeavesTheTimeAndTheHint) {
  for (const char* name : {"Jane Doe", "Bartholomew Fitzgerald-Smythe", "Ann"}) {
    for (int node : {3, 255}) {
      DoorSession s = TestSession(180);
      s.CallerName = name;
      s.Node = node;
      std::string line = StatusLineText(s, StatusMode::Normal, VisitMinutes{180, 0, 180});
      SCOPED_TRACE(line);
      EXPECT_EQ(line.size(), 80u);
      std::string tail = " | Node " + std::to_string(node) + " | Time left 180 | F1 Help";
      size_t at = line.find(tail);
      ASSERT_NE(at, std::string::npos);
      EXPECT_EQ(line.find_last_not_of(' ') + 1, at + tail.size());
      std::string shown = line.substr(line.find(" | ") + 3);
      shown = shown.substr(0, shown.find(" | Node"));
      EXPECT_EQ(std::string(name).substr(0, shown.size()), shown);
      EXPECT_GE(shown.size(), std::min<size_t>(strlen(name), 8));
    }
  }
}

}  // namespace
