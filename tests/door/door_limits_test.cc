// The visit's limits, on their own and in the kit on the fake clock.
#include <gtest/gtest.h>

#include <cstring>

#include "common/input.h"
#include "common/output.h"
#include "common/screen.h"
#include "platform/door/door_limits.h"
#include "platform/door/status_line.h"
#include "tests/door/door_harness.h"

namespace {

// The cell's colour is resolved to RGB and each part is split at 0x80. PC colour 12 goes out as
// bold plus red, so without the bold check plain red would pass too.
bool IsLightRed(const Terminal& t, Spot at) {
  VTermScreenCell cell = t.Cell(at.Column, at.Row);
  VTermColor rgb = t.Rgb(cell.fg);
  return cell.attrs.bold && rgb.rgb.red >= 0x80 && rgb.rgb.green < 0x80 && rgb.rgb.blue < 0x80;
}

// Time spent is counted in whole minutes: of 3 at entry, 1 is left at 179 seconds and 0 at 180,
// which ends the visit. The 60 idle minutes keep the inactivity limit out of the way. The upper
// bound leaves one second for the kit's wait step.
TEST(DoorLimits, TimeLimitEndsTheVisitWhenLessThanAMinuteIsLeft) {
  for (Visit::Sides sides : {Visit::RemoteOnly, Visit::LocalOnly}) {
    SCOPED_TRACE(sides == Visit::RemoteOnly ? "remote" : "local");
    Visit v(sides, TestSession(3, 60));
    EXPECT_EQ(EndCodeOf([&] { v.door->ReadKey(); }), 1);
    EXPECT_GE(v.Elapsed(), 180.0 + kHold);
    EXPECT_LT(v.Elapsed(), 181.0 + kHold);
    Terminal t;
    v.Show(t, sides == Visit::RemoteOnly ? v.callerScreen : v.localScreen);
    // Find gives row 0 for text that is not on the screen, as rows count from 1.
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
    // The percentage travels in the streams, so it has to be set before the kit is opened from
    // them.
    st.PausePercent = percent;
    auto door = OpenDoorStreams(st, TestSession(60, 4), clock, &waiter);
    EXPECT_EQ(EndCodeOf([&] { door->ReadKey(); }), 1);
    // Both sleeps are scaled, the pause and the message's hold: 4000 * 50 / 100 is 2000 ms, and at
    // 0 the visit ends without sleeping.
    EXPECT_EQ(clock.SleptMs(), (2000 + 2000) * percent / 100);
  }
}

// An idle visit sleeps until its next deadline, never on a tick: the limit
// that runs out first, and while the local status line shows the time left,
// the minute it drops. The wake moments are the kit's asked deadlines, in
// seconds from the start.
TEST(DoorLimits, AnIdleVisitWaitsUntilItsNextDeadline) {
  struct Case {
    const char* what;
    Visit::Sides sides;
    int minutes, idle;
    std::vector<double> wakes;
  } cases[] = {
      {"remote: inactivity", Visit::RemoteOnly, 60, 4, {240.001}},
      {"remote: the time", Visit::RemoteOnly, 3, 4, {180}},
      {"local: one minute, which ends it", Visit::LocalOnly, 1, 60, {60}},
      {"local: each minute, then inactivity", Visit::LocalOnly, 60, 15,
       {60, 120, 180, 240, 300, 360, 420, 480, 540, 600, 660, 720, 780, 840, 900, 900.001}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Visit v(c.sides, TestSession(c.minutes, c.idle));
    EXPECT_EQ(EndCodeOf([&] { v.door->ReadKey(); }), 1);
    std::vector<double> wakes;
    for (int64_t at : v.waiter.wakeAt) wakes.push_back((at - v.start) / 1000.0);
    EXPECT_EQ(wakes, c.wakes);
  }
}

// While it waits, the local status line is drawn again at each minute its
// time left drops, once, and shows the minute it is.
TEST(DoorLimits, TheStatusLineShowsEachMinuteOnce) {
  Visit v(Visit::LocalOnly, TestSession(60, 15));
  v.SysopTypes(10 * 60 + 30, "x");
  EXPECT_EQ(v.door->ReadKey(), 'x');
  Terminal t;
  std::string bytes = v.Bytes(v.localScreen);
  t.Feed(bytes);
  EXPECT_NE(t.Row(25).find("| Time left 50 |"), std::string::npos) << t.Row(25);
  for (int left = 60; left >= 50; --left) {
    std::string shown = "Time left " + std::to_string(left) + " ";
    size_t first = bytes.find(shown);
    EXPECT_NE(first, std::string::npos) << left;
    EXPECT_EQ(bytes.find(shown, first + 1), std::string::npos) << left << " drawn twice";
  }
  EXPECT_EQ(bytes.find("Time left 49"), std::string::npos);
}

// A key starts the idle count again, F8 and F7 move the time's end, and
// with the help line up (no time shown) no minute wakes the reader.
TEST(DoorLimits, AKeyAndTheSysopsMinutesMoveTheDeadline) {
  {
    Visit v(Visit::RemoteOnly, TestSession(60, 4));
    v.CallerTypes(100, "x");
    EXPECT_EQ(v.door->ReadKey(), 'x');
    EXPECT_EQ(EndCodeOf([&] { v.door->ReadKey(); }), 1);
    EXPECT_EQ(v.waiter.wakeAt, (std::vector<int64_t>{v.Ms(240.001), v.Ms(340.001)}));
    EXPECT_DOUBLE_EQ(v.Elapsed(), 340.001 + 2 + kHold);
  }
  {
    Visit v(Visit::LocalOnly, TestSession(10, 60));
    v.SysopTypes(0, kF1);
    v.SysopTypes(1, kF8);
    v.SysopTypes(2, kF7);
    v.SysopTypes(3, kF7);
    EXPECT_EQ(EndCodeOf([&] { v.door->ReadKey(); }), 1);
    EXPECT_EQ(v.waiter.wakeAt, (std::vector<int64_t>{v.Ms(60), v.Ms(600), v.Ms(300), v.Ms(600),
                                                     v.Ms(900)}));
    EXPECT_DOUBLE_EQ(v.Elapsed(), 900 + kHold);
  }
}

// A lone Escape is told from a sequence 150 ms after its byte, and then the
// reader sleeps until its limit again.
TEST(DoorLimits, ALoneEscapeWakesTheReaderOnlyForItsShortWait) {
  Visit v(Visit::RemoteOnly, TestSession(60, 4));
  v.CallerTypes(10, "\x1b");
  v.CallerTypes(20, "k");
  EXPECT_EQ(v.door->ReadKey(), 'k');
  EXPECT_EQ(v.waiter.wakeAt,
            (std::vector<int64_t>{v.Ms(240.001), v.Ms(10.150), v.Ms(250.001)}));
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

}  // namespace

namespace {

// The fake clock, reading the caller's screen at every pause.
class ScreenAtPauses final : public Clock {
 public:
  ScreenAtPauses(FakeClock& inner, const MemoryOut& caller) : inner_(inner), caller_(caller) {}
  int64_t MonotonicMs() override { return inner_.MonotonicMs(); }
  DateTime Now() override { return inner_.Now(); }
  // The picture is taken before the sleep is passed on, so it shows what the caller sees during
  // the pause. Bytes the kit has not sent by then are missing from it, so an unflushed message
  // fails the test.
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
  // Both are borrowed, so the clock and the output must outlive this object.
  FakeClock& inner_;
  const MemoryOut& caller_;
};

// A caller dropped by a limit or by the sysop sees why: the message stays
// on the screen for a moment, scaled by /P, before the kit's closing clear.
TEST(DoorLimits, TheEndingMessageStaysOnTheCallersScreenBeforeTheClear) {
  struct Case {
    const char* message;
    // Each pair lets one ending come first: 1 minute against 60 idle, 60 against 4 idle, and 60
    // for both when F10 is to do it.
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
      // The kit sleeps through this wrapper while the waiter uses the fake clock directly; both
      // see the same time because the wrapper passes each call on.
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
      // The hold is the last pause; the inactivity ending has an earlier one, made before its
      // message is up.
      const ScreenAtPauses::Pause& hold = clock.seen.back();
      EXPECT_EQ(hold.Ms, 2000 * percent / 100);
      EXPECT_NE(hold.Screen.find(c.message), std::string::npos) << hold.Screen;
      Terminal after;
      // The door is still open here, so the clear comes from ending the visit and not from
      // destroying the kit.
      after.Feed(callerScreen.Bytes());
      EXPECT_EQ(Find(after, c.message).Row, 0) << "cleared at the end";
    }
  }
}

// The limits alone, told the time.
TEST(DoorLimitsAlone, CountWholeMinutesWithTheHostsAndTheSysopsChanges) {
  const int64_t start = 5'000'000;
  DoorLimits limits(200, 4, start);
  EXPECT_EQ(limits.MinutesLeft(start), 180) << "capped at entry";
  EXPECT_EQ(limits.MinutesLeft(start + 59'999), 180);
  EXPECT_EQ(limits.MinutesLeft(start + 60'000), 179);
  limits.AddEntryMinutes(20);
  limits.AdjustBy(-5);
  VisitMinutes m = limits.Minutes(start + 10 * 60'000);
  EXPECT_EQ(m.AtEntry, 200);
  EXPECT_EQ(m.Adjusted, -5);
  EXPECT_EQ(m.Left, 185);
}

TEST(DoorLimitsAlone, TheTimeRunsOutBeforeTheKeyboardAndAKeyStartsTheIdleCountAgain) {
  const int64_t start = 0;
  const int64_t minute = 60'000;
  struct Case {
    int minutes, idle;
    int64_t inputAt, now;
    LimitEnd end;
  } cases[] = {
      {10, 4, 0, 4 * minute, LimitEnd::None},         // exactly the limit: not past it
      {10, 4, 0, 4 * minute + 1, LimitEnd::Inactivity},
      {10, 4, 3 * minute, 4 * minute + 1, LimitEnd::None},
      {10, 0, 0, 9 * minute, LimitEnd::None},         // no inactivity limit
      {5, 4, 0, 5 * minute, LimitEnd::Time},          // both run out: the time first
      {1, 60, 0, 59'999, LimitEnd::None},
      {1, 60, 0, minute, LimitEnd::Time},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::to_string(k.minutes) + " min, idle " + std::to_string(k.idle) + ", at " +
                 std::to_string(k.now));
    DoorLimits limits(k.minutes, k.idle, start);
    limits.InputCame(k.inputAt);
    limits.InputCame(0);  // an older key changes nothing
    EXPECT_EQ(limits.Check(k.now), k.end);
  }
}

// The moments the reader must wake for: the time's end (the first moment
// under a minute is left), the keyboard's (a millisecond past the idle
// limit), whichever comes first, and the next drop of the minutes left.
TEST(DoorLimitsAlone, TellTheFirstMomentALimitRunsOutAndTheNextMinute) {
  const int64_t start = 1000;
  const int64_t minute = 60'000;
  struct Case {
    int minutes, idle;
    int64_t inputAt;
    int adjust;
    int64_t end;
  } cases[] = {
      {60, 4, start, 0, start + 4 * minute + 1},
      {60, 4, start + 30'000, 0, start + 30'000 + 4 * minute + 1},
      {3, 4, start, 0, start + 3 * minute},
      {10, 0, start, 0, start + 10 * minute},  // no inactivity limit
      {10, 60, start, -5, start + 5 * minute},
      {10, 60, start, 5, start + 15 * minute},
      {5, 60, start, -5, start},                // nothing left: at once
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::to_string(k.minutes) + " min, idle " + std::to_string(k.idle) + ", sysop " +
                 std::to_string(k.adjust));
    DoorLimits limits(k.minutes, k.idle, start);
    limits.InputCame(k.inputAt);
    limits.AdjustBy(k.adjust);
    EXPECT_EQ(limits.EndMs(), k.end);
    // The moment itself ends the visit, the one before does not.
    EXPECT_NE(limits.Check(k.end), LimitEnd::None);
    if (k.end > start) {
      EXPECT_EQ(limits.Check(k.end - 1), LimitEnd::None);
    }
  }
  DoorLimits limits(60, 4, start);
  EXPECT_EQ(limits.NextMinuteMs(start), start + minute);
  EXPECT_EQ(limits.NextMinuteMs(start + minute - 1), start + minute);
  EXPECT_EQ(limits.NextMinuteMs(start + minute), start + 2 * minute);
  EXPECT_EQ(limits.MinutesLeft(limits.NextMinuteMs(start + 59 * minute + 5)), 0);
}

TEST(WaitMsUntil, TheTimeToTheDeadlineNeverZeroAndNoneForNoDeadline) {
  EXPECT_EQ(WaitMsUntil(5000, 1000), 4000);
  EXPECT_EQ(WaitMsUntil(1000, 1000), 1) << "due: at once, never spinning on 0";
  EXPECT_EQ(WaitMsUntil(900, 1000), 1);
  EXPECT_EQ(WaitMsUntil(kNoDeadline, 1000), -1);
  EXPECT_EQ(WaitMsUntil(int64_t{1} << 40, 0), std::numeric_limits<int>::max());
}

}  // namespace
