// The version screen and the greeting, read off the virtual screen a
// caller sees.
#include "casino/visit/greeting.h"

#include <gtest/gtest.h>

#include <string>

#include "casino/games/hall.h"
#include "casino/records/host_player.h"
#include "tests/support/fakes.h"
#include "tests/support/stats_player.h"

namespace {

// The version screen ends with two MORE prompts; the visit count and the
// limit stand between them.
struct VersionView {
  // Puts the same record in PLAYER.DAT and in memory, so a test can tell from the file alone
  // whether the screen wrote anything. The limit of 20 is the number the tests expect in the
  // "usable 20 times per Day" line.
  VersionView() {
    HostPlayer p = StatsPlayer();
    WriteBytes(t.host.file("PLAYER.DAT"), EncodeHostPlayer(p));
    t.c.Host.Player = p;
    t.c.Host.Loaded = true;
    t.c.Config.MaxVisitsPerDay = 20;
  }
  TestCasino t;
};

// VersionView stays free of testing::Test, which is abstract, so the loops below can build a fresh
// world for each case as a plain local.
struct VersionScreen : VersionView, testing::Test {};

TEST_F(VersionScreen, CountsTheVisitInWordsUpToTwenty) {
  struct Case {
    // A byte, so 255 is the highest count there can be; 0 and 21 sit just outside the range told
    // in words.
    uint8_t visits;
    const char* line;
  } cases[] = {
      {1, "      This is your first visit today. "},
      {8, "      This is your eigth visit today. "},
      {12, "      This is your twelvth visit today. "},
      {13, "      This is your thirteenth visit today. "},
      {20, "      This is your twentieth visit today. "},
      {0, "     You have made 0 Visits today. "},
      {21, "     You have made 21 Visits today. "},
      {255, "     You have made 255 Visits today. "},
  };
  for (const Case& k : cases) {
    // A transcript grows with each screen shown, so a shared world would let one case match text
    // left by an earlier one.
    VersionView fresh;
    fresh.t.c.Player.VisitsToday = k.visits;
    fresh.t.door.Type("\r\r");
    ShowVersionScreen(fresh.t.c);
    const std::string& out = fresh.t.door.transcript;
    // The newline before the line pins its indentation too: six spaces before the worded form,
    // five before the one in digits.
    EXPECT_NE(out.find(std::string("\n") + k.line + "\n\n      This IGM is usable 20 times per Day.\n\n"),
              std::string::npos)
        << int(k.visits) << "\n" << out;
    // Both returns must be used up, one for each MORE prompt.
    EXPECT_TRUE(fresh.t.door.keys.empty());
  }
}

TEST_F(VersionScreen, OpensWithTheNameVersionAndDates) {
  t.c.Player.VisitsToday = 1;
  t.door.Type("\r\r");
  ShowVersionScreen(t.c);
  EXPECT_EQ(t.door.clears, 1);
  const std::string& out = t.door.transcript;
  // Searching backwards from position 0 can match only at the very start, so this is a prefix
  // check.
  EXPECT_EQ(out.rfind("    TARN IGM: TARN Gambling Casino v2.30\n"
                      "    Compile Date:  September 03, 2008.\n"
                      "    v2.30:  Officially released on September 03rd, 2008.\n"
                      "  =-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-\n\n",
                      0),
            0u)
      << out;
}

TEST_F(VersionScreen, TurnsOnNowBackOnOnlyWhenItWasOff) {
  for (uint8_t onNow : {0, 1}) {
    VersionView fresh;
    // Only the record in memory changes; the file still holds StatsPlayer's bytes, which the
    // no-write case compares against.
    fresh.t.c.Host.Player.On_Now = onNow;
    fresh.t.c.Player.VisitsToday = 1;
    fresh.t.door.Type("\r\r");
    ShowVersionScreen(fresh.t.c);
    const std::string note = "  NOTE:  Turned player's On_Now TARN Stat back on.";
    std::string disk = ReadBytes(fresh.t.host.file("PLAYER.DAT"));
    // Must stop the test on a short file, since byte 170 is read below.
    ASSERT_EQ(disk.size(), HostPlayerSize);
    EXPECT_EQ(fresh.t.c.Host.Player.On_Now, 1);
    if (onNow == 0) {
      EXPECT_NE(fresh.t.door.transcript.find(note), std::string::npos);
      EXPECT_EQ(fresh.t.clock.SleptMs(), 2000);
      EXPECT_EQ(disk[170], 1) << "committed to PLAYER.DAT";
    } else {
      EXPECT_EQ(fresh.t.door.transcript.find("NOTE"), std::string::npos);
      EXPECT_EQ(fresh.t.clock.SleptMs(), 0);
      EXPECT_EQ(disk, EncodeHostPlayer(StatsPlayer())) << "nothing written";
    }
  }
}

TEST(Greeting, GreetsThePlayerByNameAndEntersTheHall) {
  TestCasino t;
  t.c.Host.Player = StatsPlayer();
  // The hall asks for a choice at once; with no key left the test ends there.
  EXPECT_THROW(
      {
        ShowGreeting(t.c);
        CasinoHall(t.c);
      },
      OutOfKeys);
  // The world outlives the throw, so what was shown before the keys ran out can still be read.
  const std::string& out = t.door.transcript;
  size_t greet = out.find("\n    Greetings, Gareth!\n");
  ASSERT_NE(greet, std::string::npos) << out;
  size_t title = out.find("TARN Gambling Casino v2.30.");
  ASSERT_NE(title, std::string::npos);
  EXPECT_LT(title, greet);
  EXPECT_EQ(out.find("\n"), 0u) << "an empty line first";
  // The search starts at the greeting, so a match also proves the order.
  EXPECT_NE(out.find("Gambling Hall", greet), std::string::npos) << "the hall follows";
}

}  // namespace
