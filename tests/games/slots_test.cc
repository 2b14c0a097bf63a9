/*
 * Plays the slot machine from scripted keys and random draws, then checks the gold, the jackpot
 * and the picture on a virtual screen. A test queues draws with Inserts and Reels, then Play or
 * PlayAndStay adds the last keys and runs PlaySlots on the fixture's shared state. Play ends on Q,
 * so the visit returns and is committed; PlayAndStay lets the keys run out in front of the
 * machine, so its window can still be read. Loops over cases reuse one fixture and reset by hand
 * what an earlier case changed.
 */
#include "casino/games/slots.h"
#include "common/screen.h"
#include "tests/games/game_fixture.h"

#include <gtest/gtest.h>

namespace {

struct SlotsTest : GameTest {
  void Reels(std::initializer_list<uint32_t> reels) {
    for (uint32_t r : reels) t.random.below.push_back(r);
  }
  void Inserts(int n) {
    for (int i = 0; i < n; ++i) t.random.unit.push_back(0.25);
    t.door.Type(std::string(n, 'I'));
  }
  // Plays the keys and leaves; the screen is cleared on the way out.
  void Play(const std::string& keys) {
    t.door.Type(keys + "Q");
    PlaySlots(c);
    EXPECT_TRUE(t.door.keys.empty());
    ExpectCommitted();
  }
  // Plays the keys and stays at the machine, to read its window.
  void PlayAndStay(const std::string& keys) {
    t.door.Type(keys);
    int32_t committed = OnDisk(1).GoldInHand;
    EXPECT_THROW(PlaySlots(c), OutOfKeys);
    EXPECT_EQ(OnDisk(1).GoldInHand, committed);  // written only on leaving
  }
  // The row holding the top of the machine drawn by the last pull.
  int MachineTop() {
    // Searched from the bottom up, so that the lowest machine on the screen is found. Rows count
    // from 1, which leaves 0 free to mean that no machine is drawn.
    for (int row = VirtualScreen::Rows; row >= 1; --row) {
      if (Utf8(t.door.screen.RowText(row)) == "              ┌─────────────────────┐") return row;
    }
    return 0;
  }
  std::string Row(int row) { return Utf8(t.door.screen.RowText(row)); }
  // The colour of the first character shown inside the machine on a row.
  int FirstColourInside(int row) {
    // The frame stands in columns 15 and 37, so 16 to 36 are the 21 cells between its sides. A
    // result of -1 means that the row is blank inside.
    for (int column = 16; column <= 36; ++column) {
      if (t.door.screen.At(column, row).Ch != ' ') return t.door.screen.At(column, row).Fg;
    }
    return -1;
  }
};

// A lone $ on reel 1 pays four times the coins in the machine: 3 * 25 = 75, and 75 * 4 = 300. The
// inserts feed the jackpot by the same 75, and the pull empties the machine.
TEST_F(SlotsTest, ThreeInsertsAndOneDollarPay300) {
  c.Config.JackpotAmount = 10'000;
  Inserts(3);
  Reels({0, 1, 2, 3});
  PlayAndStay("P");
  EXPECT_EQ(Gold(), 1000 - 75 + 300);
  EXPECT_EQ(WonLost(), 225);
  EXPECT_EQ(c.CoinsInMachine, 0);
  EXPECT_EQ(c.Config.JackpotAmount, 10'075);

  int top = MachineTop();
  ASSERT_GT(top, 0) << t.door.screen.Text();
  // The lever pulled down, the reels stopped, the credited amount centred
  // below them; the notice sits on the row under the machine.
  EXPECT_EQ(Row(top + 1), "              │  ┌───┬───┬───┬───┐  │");
  EXPECT_EQ(Row(top + 2), "              │  │ $ │ ¿ │ ¡ │ Φ │  │");
  EXPECT_EQ(Row(top + 3), "              │  └───┴───┴───┴───┘  │");
  EXPECT_EQ(Row(top + 4), "              │        300          │███");
  EXPECT_EQ(Row(top + 5), "              │                     │ ██");
  EXPECT_EQ(Row(top + 6), "              │  ┌───────────────┐  │ ██");
  EXPECT_EQ(Row(top + 7), "              │  └───────────────┘  │ ██");
  EXPECT_EQ(Row(top + 8), "              └─────────────────────┘ ██");
  EXPECT_EQ(Row(top + 9), "  Notice:  You won 300 Gold Coins!!");
  const VirtualScreen& screen = t.door.screen;
  for (int column : {20, 24, 28, 32}) EXPECT_EQ(screen.At(column, top + 2).Fg, Yellow) << column;
  for (int column : {18, 22, 26, 30, 34}) EXPECT_EQ(screen.At(column, top + 2).Fg, LightRed) << column;
  EXPECT_EQ(screen.At(24, top + 4).Fg, LightMagenta);
  EXPECT_TRUE(Saw("  `0You have `$1,225 `%Gold Coins `0now."));
}

// Each run of "$" from reel 1, with 50 coins in the machine.
TEST_F(SlotsTest, PayoutByTheRunOfDollars) {
  // The $ signs count while they run unbroken from reel 1: {0, 5, 0, 0} shows three but pays for
  // one, 4 * 50 = 200. Two pay 20 times, 1,000, and three pay 40 times, 2,000. Four equal symbols
  // other than $ pay nothing.
  struct Case {
    std::initializer_list<uint32_t> reels;
    int32_t paid;
    const char* window;
    int colour;
  } cases[] = {
      {{1, 0, 0, 0}, 0, "              │     S O R R Y.      │███", LightGreen},
      {{9, 9, 9, 9}, 0, "              │     S O R R Y.      │███", LightGreen},
      {{0, 5, 0, 0}, 200, "              │        200          │███", LightMagenta},
      {{0, 0, 4, 0}, 1000, "              │       1,000         │███", Yellow},
      {{0, 0, 0, 8}, 2000, "              │       2,000         │███", Yellow},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.paid);
    c.Host.Player.GoldInHand = 1000;
    c.Player.GoldWonLost = 0;
    Inserts(2);
    Reels(k.reels);
    PlayAndStay("P");
    EXPECT_EQ(Gold(), 950 + k.paid);
    EXPECT_EQ(WonLost(), k.paid - 50);
    int top = MachineTop();
    ASSERT_GT(top, 0);
    EXPECT_EQ(Row(top + 4), k.window);
    EXPECT_EQ(FirstColourInside(top + 4), k.colour);
    EXPECT_EQ(Row(top + 9).find("Notice"), k.paid > 0 ? 2u : std::string::npos);
  }
}

// Four $ pay the larger of 400 times the coins and the jackpot. Here 11 * 25 = 275 and 275 * 400 =
// 110,000, well over the jackpot of 50,000 + 275, so that sum is credited and also becomes the
// recorded jackpot, under the player's name.
TEST_F(SlotsTest, ElevenInsertsOutpayAJackpotOf50000) {
  c.Config.JackpotAmount = 50'000;
  c.Config.JackpotWinner = "Someone Else";
  Inserts(11);
  Reels({0, 0, 0, 0});
  PlayAndStay("P");
  EXPECT_EQ(Gold(), 1000 - 275 + 110'000);
  EXPECT_EQ(c.Config.JackpotAmount, 110'000);
  EXPECT_EQ(c.Config.JackpotWinner, "Garath");
  EXPECT_TRUE(c.ConfigDirty);
  int top = MachineTop();
  ASSERT_GT(top, 0);
  EXPECT_EQ(Row(top + 4), "              │   J A C K P O T !   │███");
  EXPECT_EQ(Row(top + 5), "              │    110,000          │ ██");
  EXPECT_EQ(FirstColourInside(top + 5), Yellow);  // the " `$" of the 40,000% amount
  // The amount's extra line down puts the notice one row lower.
  EXPECT_EQ(Row(top + 9), "");
  EXPECT_EQ(Row(top + 10), "  Notice:  You won 110,000 Gold Coins!!");
}

// The jackpot is paid as such when it is strictly larger. The colour and indent of the amount line
// tell which branch ran, even when both sums are equal.
TEST_F(SlotsTest, AJackpotOfExactly400TimesPaysThe40000PercentAmount) {
  struct Case {
    int32_t jackpot;
    int32_t paid;
    const char* line;
    int colour;
  } cases[] = {
      {10'000, 10'000, "              │    10,000           │ ██", Yellow},     // equal: 400 * 25
      {10'001, 10'001, "              │     10,001          │ ██", LightCyan},  // strictly more
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.jackpot);
    c.Host.Player.GoldInHand = 1000;
    c.Config.JackpotAmount = k.jackpot - 25;  // the insert feeds it
    Inserts(1);
    Reels({0, 0, 0, 0});
    PlayAndStay("P");
    EXPECT_EQ(Gold(), 975 + k.paid);
    EXPECT_EQ(c.Config.JackpotAmount, k.paid);
    int top = MachineTop();
    ASSERT_GT(top, 0);
    EXPECT_EQ(Row(top + 5), k.line);
    EXPECT_EQ(FirstColourInside(top + 5), k.colour);
  }
}

// Gold stops at 2,000,000,000. Two $ on 75 coins win 75 * 20 = 1,500, of which 140 fits; the
// won-lost total follows the credited sum, 140 - 75 = 65.
TEST_F(SlotsTest, TheWindowShowsWhatWasCreditedTheNoticeWhatWasWon) {
  c.Host.Player.GoldInHand = 1'999'999'935;
  Inserts(3);  // 1,999,999,860 left, 140 below the ceiling
  Reels({0, 0, 1, 1});
  PlayAndStay("P");
  EXPECT_EQ(Gold(), 2'000'000'000);
  EXPECT_EQ(WonLost(), 65);
  int top = MachineTop();
  ASSERT_GT(top, 0);
  EXPECT_EQ(Row(top + 4), "              │        140          │███");
  EXPECT_EQ(Row(top + 9), "  Notice:  You won 1,500 Gold Coins!!");
}

TEST_F(SlotsTest, APullPausesThirteenTimesOnTheClock) {
  Inserts(1);
  Reels({1, 1, 1, 1});
  PlayAndStay("");
  int64_t before = t.clock.SleptMs();
  PlayAndStay("P");
  // The key's 1.5 s echo, then 13 pauses of 100 ms.
  EXPECT_EQ(t.clock.SleptMs() - before, 1500 + 13 * 100);
}

TEST_F(SlotsTest, InsertTakes25AndFeedsTheJackpot) {
  c.Host.Player.GoldInHand = 100;
  c.Config.JackpotAmount = 500;
  t.random.unit = {0.9, 0.5};
  Play("II");
  EXPECT_EQ(Gold(), 50);
  EXPECT_EQ(WonLost(), -50);
  EXPECT_EQ(c.CoinsInMachine, 50);
  EXPECT_EQ(c.Config.JackpotAmount, 550);
  EXPECT_TRUE(c.ConfigDirty);
  EXPECT_TRUE(Saw("  `0You take `@25 `$shiny `%Gold Coins `0out of your pouch, and slip them \n"
                  "  `0into the machine.  You have `$100 `%Gold Coins. "));
  EXPECT_TRUE(Saw("  `0You take `@25 `#dull `%Gold Coins `0out of your pouch, and slip them \n"
                  "  `0into the machine.  You have `$75 `%Gold Coins. "));
}

// 24 is one coin short of the price, and 0 has a message of its own. A refusal must leave
// everything as it was, down to the dirty flag, which is cleared first so that a set flag can come
// only from this visit.
TEST_F(SlotsTest, AShortPouchIsRefused) {
  struct Case {
    int32_t gold;
    const char* refusal;
  } cases[] = {
      {24, "   `!Alas, your pouch does not contain `$25 `0Gold Coins! "},
      {0, "    `@Oops!  `%Looks like your `$Gold Pouch `%is `#empty`%!!"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.gold);
    c.Host.Player.GoldInHand = k.gold;
    c.Config.JackpotAmount = 500;
    c.ConfigDirty = false;
    Play("I");
    EXPECT_TRUE(Saw(k.refusal));
    EXPECT_EQ(Gold(), k.gold);
    EXPECT_EQ(WonLost(), 0);
    EXPECT_EQ(c.CoinsInMachine, 0);
    EXPECT_EQ(c.Config.JackpotAmount, 500);
    EXPECT_FALSE(c.ConfigDirty);
  }
}

TEST_F(SlotsTest, TheLeverWillNotMoveWithoutCoins) {
  Play("P");
  EXPECT_TRUE(Saw(" `$Gold Coins `!in it.  Something tells you to press `$I. "));
  EXPECT_TRUE(Saw("  `0You have `$1,000 `%Gold Coins `0now."));
  EXPECT_EQ(Gold(), 1000);
  EXPECT_EQ(MachineTop(), 0);
}

// CoinsInMachine outlives one call of PlaySlots. The 25 paid in during the first visit earn 4 * 25
// = 100 in the second: 975 + 100 = 1,075.
TEST_F(SlotsTest, CoinsStayInTheMachineAfterLeaving) {
  Inserts(1);
  Play("");
  EXPECT_EQ(c.CoinsInMachine, 25);
  EXPECT_EQ(Gold(), 975);
  Reels({0, 3, 3, 3});
  Play("P");
  EXPECT_EQ(Gold(), 1075);
  EXPECT_EQ(c.CoinsInMachine, 0);
}

TEST_F(SlotsTest, GoingInAndOutAThousandTimesReturnsEachTime) {
  Inserts(1);
  Play("");
  for (int i = 0; i < 1000; ++i) {
    t.door.Type("l");
    PlaySlots(c);
    ASSERT_TRUE(t.door.keys.empty()) << i;
  }
  EXPECT_EQ(c.CoinsInMachine, 25);
  EXPECT_EQ(TimesSeen("  `0You get up from your stool, and leave the Slot Machines area."), 1001u);
}

TEST_F(SlotsTest, EnteringShowsTheMachineFront) {
  PlayAndStay("");
  EXPECT_EQ(Row(2), "   The Zeruve'd Ovider Gambling Hall -- Slot Machines");
  EXPECT_EQ(Row(7), "   one of the few unoccupied Slots...    ┌────────────┐║");
  EXPECT_EQ(Row(8), "                                         │[$][$][$][$]│║");
  EXPECT_EQ(Row(9), "    (I) Insert 25 Gold Coins.            │            │╝");
  EXPECT_EQ(Row(10), "    (P) Pull the lever!                  │            │");
  EXPECT_EQ(Row(11), "    (R) Read the instructions.           │            │╝");
  EXPECT_EQ(Row(12), "    (V) View your Stats.                 └────────────┘");
  EXPECT_EQ(Row(13), "    (L,Q) Leave the Slot Machine.");
  EXPECT_EQ(Row(15), "  Choose a Slot Menu option: [I,P,R,V,L,Q]");
  // Column 42 is the frame and column 44 the first $, past the bracket in 43.
  EXPECT_EQ(t.door.screen.At(42, 8).Fg, LightCyan);
  EXPECT_EQ(t.door.screen.At(44, 8).Fg, LightRed);
}

TEST_F(SlotsTest, KeysOutsideTheMenuAreIgnored) {
  Play("Z1x ");
  EXPECT_EQ(TimesSeen("  `%Your Options are: "), 0u);
  EXPECT_EQ(Gold(), 1000);
}

TEST_F(SlotsTest, TheInstructions) {
  t.random.unit = {0.2};
  Play("R ");
  EXPECT_TRUE(Saw("    `#You wipe the layer of dust off of the fine print. "));
  EXPECT_TRUE(Saw("  `@   $ $ $ $  `%=  `! 40,000% payoff or JACKPOT! `%(whichever is more) \n\n"));
  std::string symbols = Plain("  `%There are ten possible symbols: `# $ \xA8 \xAD \xE8 \x7F \xE5 \xE4 \xF0 \x9D \xB2 ") +
                        std::string(10, ' ') + "\n";
  EXPECT_TRUE(Saw(symbols));
  EXPECT_TRUE(Saw("  `@The Slot Machine requires ANSI graphics.                      \n\n"));
  // Entering does not show this list, as the test of ignored keys establishes, so the one seen
  // here is drawn after the instructions.
  EXPECT_EQ(TimesSeen("  `%Your Options are: "), 1u);
}

TEST_F(SlotsTest, LeavingClearsTheScreen) {
  Play("");
  EXPECT_EQ(t.door.screen.Text(), "");
  EXPECT_EQ(t.door.clears, 2);
}

}  // namespace
