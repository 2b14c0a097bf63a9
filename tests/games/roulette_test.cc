/*
 * Plays whole scripted visits to the wheel and checks the gold, the day's tally and the text sent
 * to the caller. A test queues the wheel's results and the caller's keys first, then runs
 * PlayRoulette, which takes both in order. Visits that end by themselves go through Play, which
 * also demands that no key or result is left over; tests that must look at a visit cut short call
 * PlayRoulette directly and expect OutOfKeys.
 */
#include "casino/games/roulette.h"
#include "tests/games/game_fixture.h"

#include <gtest/gtest.h>

namespace {

struct RouletteTest : GameTest {
  // Each spin draws once, after a re-seed; results are 1 to 100.
  void Results(std::initializer_list<uint32_t> results) {
    // The queued draws count from 0, so a result of 7 is stored as 6; a result of 0 would wrap,
    // the type being unsigned.
    for (uint32_t r : results) t.random.below.push_back(r - 1);
  }
  // The keys must bring the player out of the game, by Q or a bet of zero, or OutOfKeys escapes
  // and fails the test.
  void Play(const std::string& keys) {
    t.door.Type(keys);
    PlayRoulette(c);
    EXPECT_TRUE(t.door.keys.empty()) << "keys left: " << std::string(t.door.keys.begin(), t.door.keys.end());
    EXPECT_TRUE(t.random.below.empty()) << "spins left over";
    ExpectCommitted();
  }
};

// Bet 10 on arrival; the wheel starts on ODD, so 2 switches to EVEN.
TEST_F(RouletteTest, NetEffectOfASpin) {
  // Parity pays the bet and the number 25 times the bet, so a bet of 10 nets 10 + 250 = 260 when
  // both hit. The bet is lost only when both miss: a number hit with the wrong parity nets 250,
  // not 240.
  struct Case {
    const char* name;
    bool odd;
    int number;
    uint32_t result;
    int32_t net;
    bool sorry;
  } cases[] = {
      {"parity matches, number hit", true, 7, 7, 260, false},
      {"parity matches, number missed", true, 8, 5, 10, false},
      {"parity differs, number hit", false, 7, 7, 250, false},
      {"parity differs, number missed", false, 8, 5, -10, true},
      {"even wins on 100", false, 100, 100, 260, false},
      {"odd loses on 100", true, 99, 100, -10, true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // The cases share one fixture, so text from an earlier case would otherwise satisfy Saw here.
    t.door.transcript.clear();
    c.Host.Player.GoldInHand = 1000;
    c.Player.GoldWonLost = 0;
    Results({k.result});
    Play(std::string("10\r") + (k.odd ? "" : "2") + "3" + std::to_string(k.number) + "\rSQ");
    EXPECT_EQ(Gold(), 1000 + k.net);
    EXPECT_EQ(WonLost(), k.net);
    EXPECT_TRUE(Saw("  It lands on `%" + std::to_string(k.result) + "`$!"));
    EXPECT_EQ(Saw(" `!    Sorry, you did not win. "), k.sorry);
    bool hit = k.result == static_cast<uint32_t>(k.number);
    EXPECT_EQ(Saw(" `9  C O N G R A T U L A T I O N S!! "), hit);
    if (hit) {
      EXPECT_TRUE(Saw(" `$Your `%WINNINGS `$are `!250 `$Gold `#!"));
    }
  }
}

TEST_F(RouletteTest, EverySpinIsCommittedAtOnce) {
  Results({5, 5});
  t.door.Type("10\r2S");
  EXPECT_THROW(PlayRoulette(c), OutOfKeys);
  // The keys ran out at the menu after the spin, before any leaving, so the 990 on disk can only
  // come from the spin itself.
  EXPECT_EQ(OnDisk(1).GoldInHand, 990);
}

TEST_F(RouletteTest, ARefusedSpinCommitsNothing) {
  c.Host.Player.GoldInHand = 500;  // PLAYER.DAT still says 1,000
  t.door.Type("600\rS");
  EXPECT_THROW(PlayRoulette(c), OutOfKeys);
  // Memory holds 500 and the file 1,000, so a write by the refused spin would show as 500.
  EXPECT_EQ(OnDisk(1).GoldInHand, 1000);
  EXPECT_EQ(Gold(), 500);
}

TEST_F(RouletteTest, BothWagersWinTogether) {
  Results({7});
  Play("10\r37\rSQ");
  EXPECT_TRUE(Saw(" `!  Congratulations!  `%The number is `#ODD!   `@You `$WIN `%10 `#!`$"));
  EXPECT_EQ(Gold(), 1260);
}

TEST_F(RouletteTest, TheNumberIsFiftyUnlessItIsOnTheWheel) {
  struct Case {
    const char* typed;
    const char* shown;
  } cases[] = {{"0", "50"}, {"-5", "50"}, {"1000", "50"}, {"99999999999999", "50"},
               {"abc", "50"}, {"1", "1"}, {"100", "100"}, {"101", "50"}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.typed);
    t.door.transcript.clear();
    Play(std::string("10\r3") + k.typed + "\rQ");
    EXPECT_TRUE(Saw(std::string("  `$[`$3`$]`% You have selected the number `!") + k.shown + "\n"));
  }
  EXPECT_EQ(Gold(), 1000);
}

TEST_F(RouletteTest, ArrivingTheNumberIs50AndTheChoiceOdd) {
  Play("10\r2Q");
  EXPECT_TRUE(Saw("  `$[`$2`$]`% You have selected `!`$ODD`% numbers.\n"
                  "  `$[`$3`$]`% You have selected the number `!50"));
  EXPECT_TRUE(Saw("  `$[`$2`$]`% You have selected `!`$EVEN`% numbers."));
}

TEST_F(RouletteTest, AFirstBetOfZeroLeavesAtOnce) {
  // Text that is no number, and Enter alone, count as a bet of zero.
  for (const char* typed : {"0", "abc", ""}) {
    SCOPED_TRACE(typed);
    t.door.transcript.clear();
    Play(std::string(typed) + "\r");
    EXPECT_TRUE(Saw("    `$Your bet is `@0 `#Gold coins."));
    EXPECT_FALSE(Saw("SPIN THE WHEEL"));
  }
  EXPECT_EQ(Gold(), 1000);
}

// Refused spins change nothing and draw nothing; the player stays at the menu.
TEST_F(RouletteTest, BadBetsAreRefusedAtSpinTime) {
  // 1001 is one more than the gold in hand; the 15-digit bet does not fit 32 bits and must still
  // be refused as too high, not wrap to a small or negative one.
  struct Case {
    const char* typed;
    const char* refusal;
  } cases[] = {
      {"1001", " `!Alas, but you cannot aford such a high bet!"},
      {"123456789012345", " `!Alas, but you cannot aford such a high bet!"},
      {"-5", " `$Your bet must be greater than zero! `@"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.typed);
    t.door.transcript.clear();
    Play(std::string(k.typed) + "\rSQ");
    EXPECT_TRUE(Saw(k.refusal));
    EXPECT_FALSE(Saw("yank"));
    EXPECT_EQ(Gold(), 1000);
    EXPECT_EQ(WonLost(), 0);
    // A spin re-seeds before it draws, so a count of zero shows the refusal came before both.
    EXPECT_EQ(t.random.reseeds, 0);
  }
}

TEST_F(RouletteTest, ChangingTheBetToZeroLeaves) {
  Results({5});
  // The 5 wins on ODD and misses 50, giving 1,010; then 1 opens the bet entry and 0 leaves, with
  // no Q needed.
  Play("10\rS10\r");
  EXPECT_EQ(Gold(), 1010);
  EXPECT_EQ(TimesSeen(" `!ROULETTE"), 3u);  // arrival, the menu before and after the spin
}

TEST_F(RouletteTest, KeysOutsideTheMenuChangeNothing) {
  Play("10\rZ9x\rQ");
  EXPECT_EQ(Gold(), 1000);
  // Once on arrival and once after each of Z, 9, x and Enter.
  EXPECT_EQ(TimesSeen("  `$[`$S`$]`0 SPIN THE WHEEL! "), 5u);
}

TEST_F(RouletteTest, LosingEverythingStopsAtZero) {
  c.Host.Player.GoldInHand = 20;
  Results({5, 5});
  // Two losses take 20 to 10 to 0; the third S is refused because 10 is more than 0, so it needs
  // no queued result.
  Play("10\r2SSSQ");
  EXPECT_EQ(Gold(), 0);
  EXPECT_EQ(WonLost(), -20);
  EXPECT_TRUE(Saw(" `!Alas, but you cannot aford such a high bet!"));
}

TEST_F(RouletteTest, WinsStopAtTheGoldCeiling) {
  // Parity lost, number hit: 250 shown, 10 credited.
  c.Host.Player.GoldInHand = 1'999'999'990;
  Results({7});
  Play("10\r237\rSQ");
  EXPECT_EQ(Gold(), 2'000'000'000);
  // The tally counts what was credited, not the 250 shown.
  EXPECT_EQ(WonLost(), 10);
  EXPECT_TRUE(Saw(" `$Your `%WINNINGS `$are `!250 `$Gold `#!"));
}

TEST_F(RouletteTest, ABetNearTwoBillionIsMultipliedWithoutOverflow) {
  c.Host.Player.GoldInHand = 2'000'000'000;
  Results({7, 7});
  // 25 times the bet is 50,000,000,000, far beyond 32 bits. The 2 between the spins switches to
  // EVEN, so the second pays on the number alone.
  Play("2000000000\r37\rS2SQ");
  // Both spins hit the number; the ceiling keeps the gold where it was.
  EXPECT_EQ(Gold(), 2'000'000'000);
  EXPECT_EQ(WonLost(), 0);
  EXPECT_EQ(TimesSeen(" `$Your `%WINNINGS `$are `!50,000,000,000 `$Gold `#!"), 2u);
  EXPECT_TRUE(Saw("   `@You `$WIN `%2,000,000,000 `#!`$"));
}

TEST_F(RouletteTest, ViewShowsTheDaysTally) {
  // The lowest 32-bit value: its magnitude, 2,147,483,648, has no positive 32-bit counterpart, so
  // dropping the sign needs a wider type.
  c.Player.GoldWonLost = -2'147'483'647 - 1;
  Play("10\rVQ");
  EXPECT_TRUE(Saw("  `!You have `#LOST `$2,147,483,648 `%Gold Coins `!so far today."));
  EXPECT_TRUE(Saw("  `!You have `@LOST `$2,147,483,648 `%Gold `!so far today."));
}

TEST_F(RouletteTest, TheDaysTallyDoesNotWrap) {
  c.Player.GoldWonLost = -2'147'483'000;
  c.Host.Player.GoldInHand = 5000;
  Results({5});
  Play("1000\r2S Q");
  EXPECT_EQ(Gold(), 4000);
  // A loss of 1,000 would reach -2,147,484,000, below the 32-bit range; the tally stops at the
  // lowest value while the gold still falls by the full bet.
  EXPECT_EQ(WonLost(), -2'147'483'647 - 1);
}

TEST_F(RouletteTest, TheSpinPausesOnTheClock) {
  Results({5});
  t.door.Type("10\rS");
  int64_t before = t.clock.SleptMs();
  t.door.Type("Q");
  PlayRoulette(c);
  EXPECT_EQ(t.clock.SleptMs() - before, 1000);  // two 500 ms pauses
  EXPECT_EQ(t.random.reseeds, 1);
  EXPECT_TRUE(Saw(" `$You give the wheel a great big yank.........  It lands on `%5`$!"));
}

}  // namespace
