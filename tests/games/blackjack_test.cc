#include "casino/games/blackjack.h"
#include "tests/games/game_fixture.h"

#include <gtest/gtest.h>

namespace {

constexpr Card AceH{1, 0}, AceS{1, 1}, TwoH{2, 0}, FiveC{5, 3}, SixD{6, 2}, SixS{6, 1},
    SevenH{7, 0}, SevenC{7, 3}, EightH{8, 0}, EightS{8, 1}, NineH{9, 0}, NineD{9, 2},
    TenH{10, 0}, TenS{10, 1}, TenD{10, 2}, TenC{10, 3}, JackC{11, 3}, QueenD{12, 2},
    KingS{13, 1}, KingC{13, 3};

struct BlackjackTest : GameTest {
  // One game per deck, cards in dealing order: dealer, dealer, player,
  // player, then every card drawn.
  void Deal(const std::vector<Card>& cards) { AppendScript(t.random.below, StackDeck(cards)); }
  void Play(const std::string& keys) {
    t.door.Type(keys);
    PlayBlackjack(c);
    EXPECT_TRUE(t.door.keys.empty()) << "keys left: " << std::string(t.door.keys.begin(), t.door.keys.end());
    EXPECT_TRUE(t.random.below.empty()) << "shuffles left over";
    ExpectCommitted();
  }
};

// Every outcome of one game with a bet of 100 and 1,000 in hand. The keys
// are the bet, the player's moves, one key for each MORE prompt and L to
// leave the table menu.
TEST_F(BlackjackTest, NetEffectOfEachOutcome) {
  struct Case {
    const char* name;
    std::vector<Card> cards;
    std::string keys;
    int32_t net;
    std::string seen;
  } cases[] = {
      {"dealer natural", {AceH, KingS, NineH, SevenC}, "100\r L", -100,
       "  `$The dealer has `!BLACKJACK!!   `%You `#LOST `%this round."},
      {"bust", {TenH, SevenC, TenS, SixD, NineH}, "100\rH L", -100,
       "  `0You have `@BUSTED!   `0The Dealer Wins`%! "},
      {"lower total", {TenH, NineD, TenS, SevenC}, "100\rS L", -100,
       "   `#The Dealer has `$WON!  `!You `@LOSE `$100 `%Gold. "},
      {"push", {TenH, EightH, TenS, EightS}, "100\rS L", 0, "  `$  It is a Push, No winner. "},
      {"player natural", {TenH, NineD, AceH, KingS}, "100\r L", 166,
       "   `0You `#WON `!266 `$Gold! "},
      {"twenty-one by drawing", {TenH, SixD, TenS, FiveC, SixS}, "100\rH L", 100,
       " `$You Win!   `@You have `$21 `@points!  `#BLACKJACK!! "},
      {"dealer bust", {TenH, SixD, TenS, EightH, KingC}, "100\rS  L", 100,
       "  `0  The dealer has `@busted!  `%You `@WIN `%twice what you bet`%! "},
      {"higher total", {TenH, SevenC, TenS, NineD}, "100\rS L", 100,
       "  `!You receive `$200 `%Gold Coins `!from the dealer."},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    t.door.transcript.clear();
    c.Host.Player.GoldInHand = 1000;
    c.Player.GoldWonLost = 0;
    Deal(k.cards);
    Play(k.keys);
    EXPECT_EQ(Gold(), 1000 + k.net);
    EXPECT_EQ(WonLost(), k.net);
    EXPECT_TRUE(Saw(k.seen)) << t.door.transcript;
    EXPECT_TRUE(Saw("    `%You have bet `@100 `!Gold Coins."));
  }
}

TEST_F(BlackjackTest, DealerNaturalBeatsPlayerNatural) {
  Deal({KingC, AceS, AceH, QueenD});
  Play("100\r L");
  EXPECT_EQ(Gold(), 900);
  EXPECT_EQ(WonLost(), -100);
  EXPECT_TRUE(Saw("  `0You have these cards currently:  `!\n Ace of Hearts   Queen of Diamonds \n"));
  EXPECT_TRUE(Saw("  `%Your hand is worth `@21 `0points."));
  EXPECT_TRUE(Saw("  `0The dealer has these cards currently:  `!\n King of Clubs   Ace of Spades \n"));
  EXPECT_TRUE(Saw("  `%However, the `@dealer's `0two `%cards are worth `$21 `%points."));
  EXPECT_TRUE(Saw("  `%You lost your bet of `@100 `%Gold Coins."));
  EXPECT_FALSE(Saw("BLACKJACK!! \n   "));  // no player's win line
  EXPECT_FALSE(Saw("  `#  It is your turn."));
}

TEST_F(BlackjackTest, DrawingToExactly21WinsAtOnceAndTheDealerDoesNotPlay) {
  // The dealer's 12 would draw; the player's 21 ends the game first.
  Deal({TenH, TwoH, SevenH, SevenC, AceH, SixD});
  Play("100\rHH L");
  EXPECT_EQ(Gold(), 1100);
  EXPECT_TRUE(Saw("  `%You have drawn `#an Ace of Hearts."));
  EXPECT_TRUE(Saw("  `%You have drawn `#a Six of Diamonds."));
  EXPECT_TRUE(Saw("  `#His `%hand is worth `$12 `0points."));
  EXPECT_TRUE(Saw("  ``%However, `#YOUR `%hand is worth `$21 `0points!"));
  EXPECT_TRUE(Saw("   `#You `#WON `!200 `%Gold! "));
  EXPECT_FALSE(Saw("  `%It is the dealer's turn. "));
}

TEST_F(BlackjackTest, PushReturnsTheBet) {
  Deal({TenH, SevenC, NineD, EightS});
  Play("100\rS L");
  EXPECT_EQ(Gold(), 1000);
  EXPECT_EQ(WonLost(), 0);
  EXPECT_TRUE(Saw("  `0The Dealer holds, choosing not to draw a new card.  "));
  EXPECT_TRUE(Saw("  `%Your cards total `$17 `%points.\n  `%The Dealer's cards total `$17 `%points."));
  EXPECT_TRUE(Saw("  `0The amount you receive is:  `$100 `%Gold Coins."));
}

TEST_F(BlackjackTest, DealerDrawsTo16AndAnExact21IsCompared) {
  // Dealer 16 draws a Five: 21 neither holds nor busts; the player's 20 loses.
  Deal({TenH, SixD, TenS, KingS, FiveC});
  Play("100\rS L");
  EXPECT_EQ(Gold(), 900);
  EXPECT_EQ(TimesSeen("  `!The dealer takes a new card from the top of the deck "), 1u);
  EXPECT_FALSE(Saw("  `0The Dealer holds"));
  EXPECT_FALSE(Saw("busted!"));
  EXPECT_TRUE(Saw("  `%The Dealer's cards total `$21 `%points."));
}

TEST_F(BlackjackTest, NaturalPaysFiveThirdsRoundedDown) {
  struct Case {
    int32_t bet;
    int32_t shown;
  } cases[] = {{1, 2}, {3, 8}, {100, 266}, {2, 5}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.bet);
    t.door.transcript.clear();
    c.Host.Player.GoldInHand = 1000;
    c.Player.GoldWonLost = 0;
    Deal({TenH, NineD, JackC, AceS});
    Play(std::to_string(k.bet) + "\r L");
    EXPECT_EQ(Gold(), 1000 - k.bet + k.shown);
    EXPECT_TRUE(Saw("   `0You `#WON `!" + std::to_string(k.shown) + " `$Gold! "));
  }
}

TEST_F(BlackjackTest, WinsStopAtTheGoldCeiling) {
  // 10 below the ceiling once the bet of 6 is taken; a win pays 12.
  c.Host.Player.GoldInHand = 1'999'999'996;
  Deal({TenH, SevenC, TenS, NineD});
  Play("6\rS L");
  EXPECT_EQ(Gold(), 2'000'000'000);
  EXPECT_EQ(WonLost(), 4);  // -6 + 10
  EXPECT_TRUE(Saw("  `!You receive `$10 `%Gold Coins `!from the dealer."));
}

TEST_F(BlackjackTest, ABetNearTwoBillionPaysWithoutOverflow) {
  // bet + 5 * bet / 3 is over 5 billion; all of the bet comes back and the
  // rest stops at the ceiling.
  c.Host.Player.GoldInHand = 2'000'000'000;
  Deal({TenH, NineD, AceH, KingS});
  Play("2000000000\r L");
  EXPECT_EQ(Gold(), 2'000'000'000);
  EXPECT_EQ(WonLost(), 0);
  EXPECT_TRUE(Saw("   `0You `#WON `!2,000,000,000 `$Gold! "));
}

TEST_F(BlackjackTest, FirstBetOfZeroGoesBackToTheHallWithoutTheMenu) {
  Deal({TenH, NineD, TenS, SevenC});
  Play("0\r ");
  EXPECT_EQ(Gold(), 1000);
  EXPECT_TRUE(Saw("  `#you think its funny to waste my time, betting `%NOTHING!!"));
  EXPECT_FALSE(Saw("BLACKJACK MENU"));
  EXPECT_FALSE(Saw("  `#  It is your turn."));
}

// Refused first bets: no card is shown, no gold moves; the table menu shows
// the refused amount (a zero bet leaves the table instead).
TEST_F(BlackjackTest, BadFirstBetsAreRefused) {
  struct Case {
    const char* typed;
    const char* refusal;
    const char* menuBet;
  } cases[] = {
      {"-5", "  `#Lousy Punk!  You bet negative Gold, and that's not nice!!", "-5"},
      {"1001", "  `0  Whadd'ya trying to pull on me?", "1,001"},
      {"123456789012345", "  `%Your bet is `$1,234,567,890 `0Gold Coins.", "1,234,567,890"},
      {"99999999999", "  `0  You only have `@1,000 `%Gold Coins`#! ", "999,999,999"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.typed);
    t.door.transcript.clear();
    Deal({TenH, NineD, TenS, SevenC});
    Play(std::string(k.typed) + "\r L");
    EXPECT_EQ(Gold(), 1000);
    EXPECT_EQ(WonLost(), 0);
    EXPECT_TRUE(Saw(k.refusal)) << t.door.transcript;
    EXPECT_TRUE(Saw(std::string("  `$[`$1`$]   `0Your Bet `%is `!") + k.menuBet + "`0 Gold Coins"));
    EXPECT_FALSE(Saw("cards currently"));
    EXPECT_FALSE(Saw("  `#  It is your turn."));
  }
}

TEST_F(BlackjackTest, LettersForABetAreZero) {
  Deal({TenH, NineD, TenS, SevenC});
  Play("abc\r ");
  EXPECT_EQ(Gold(), 1000);
  EXPECT_TRUE(Saw("  `#  Ok, then leave my table! "));
}

TEST_F(BlackjackTest, KeysOutsideTheMenusAreIgnored) {
  // At the table menu Z and 9 show the menu again; at the turn prompt only H
  // and S count.
  Deal({TenH, NineD, TenS, SevenC});
  Deal({TenH, SevenC, TenS, NineD});
  Play("100\rXS Z9SxqS q");
  EXPECT_EQ(Gold(), 1000);  // lost 100, then won 100
  EXPECT_EQ(TimesSeen("  `!BLACKJACK MENU: "), 4u);
  EXPECT_EQ(TimesSeen("  `0The dealer collects the cards from the last round."), 1u);
}

TEST_F(BlackjackTest, ANegativeBetIsAskedForAgainAtTheNextGame) {
  Deal({TenH, NineD, TenS, SevenC});
  Deal({TenH, SevenC, TenS, NineD});
  Play("-5\r S50\rS L");
  EXPECT_EQ(Gold(), 1050);
  EXPECT_EQ(TimesSeen("  `0  You sit down at a nearby `@Blackjack `0table. "), 2u);
}

TEST_F(BlackjackTest, LosingUntilTheBetIsTooHighStopsTheGame) {
  c.Host.Player.GoldInHand = 250;
  Deal({TenH, NineD, TenS, SevenC});
  Deal({TenH, NineD, TenS, SevenC});
  Deal({TenH, NineD, TenS, SevenC});
  Play("100\rS SS S L");
  EXPECT_EQ(Gold(), 50);
  EXPECT_EQ(WonLost(), -200);
  EXPECT_EQ(TimesSeen("   `#The Dealer has `$WON!"), 2u);
  EXPECT_TRUE(Saw("  `0  You only have `@50 `%Gold Coins`#! "));
  EXPECT_EQ(TimesSeen("  `%The dealer takes a new deck"), 2u);
}

TEST_F(BlackjackTest, ChangingTheBetAndViewingTheTally) {
  c.Player.GoldWonLost = -1234;
  Deal({TenH, SevenC, TenS, NineD});
  Deal({TenH, SevenC, TenS, NineD});
  // Win 100, view, change the bet to 300, play again and win, then a bet of
  // 0 leaves the table.
  Play("100\rS V1300\rSS 10\r");
  EXPECT_EQ(Gold(), 1400);
  EXPECT_EQ(WonLost(), -834);
  EXPECT_TRUE(Saw("  `0You have `#LOST `$1,234 `%Gold Coins `0so far today."));
  EXPECT_TRUE(Saw("  `!You have `@LOST `$1,134 `%Gold `!so far today."));
  EXPECT_TRUE(Saw("  `!You have `#LOST `$1,134 `%Gold Coins `!so far today."));
  EXPECT_TRUE(Saw("    `$Your bet is `!300 `#Gold coins."));
  EXPECT_TRUE(Saw("    `$Your bet is `!0 `#Gold coins."));
  EXPECT_TRUE(Saw("  `#you think its funny to waste my time"));
  EXPECT_EQ(TimesSeen("  `!BLACKJACK MENU: "), 4u);
}

TEST_F(BlackjackTest, ALongHandWrapsAt60ThenAt79) {
  // Dealer 17 holds; the player draws small cards to 20 and stands.
  Deal({TenH, SevenC, AceH, AceS, {2, 1}, {2, 2}, {3, 0}, {3, 1}, {4, 2}, {4, 3}});
  Play("100\rHHHHHHS L");
  EXPECT_EQ(Gold(), 1100);
  EXPECT_TRUE(Saw("  `!  you have the following cards:  `$\n\n"
                  " Ace of Hearts   Ace of Spades   Two of Spades   Two of \n"
                  " Diamonds   Three of Hearts   Three of Spades   Four of Diamonds   Four of \n"
                  " Clubs \n     `%Your hand is worth `@20 `0points."));
}

TEST_F(BlackjackTest, TheDealersLongHandWrapsAt40ThenAt79) {
  // Dealer 2 draws six small cards to 20 and beats the player's 19.
  Deal({AceH, AceS, TenS, NineD, {2, 1}, {2, 2}, {3, 0}, {3, 1}, {4, 2}, {4, 3}});
  Play("100\rS L");
  EXPECT_EQ(Gold(), 900);
  EXPECT_EQ(TimesSeen("  `!and adds it to his hand. "), 6u);
  EXPECT_TRUE(Saw("  `0The dealer has these cards currently:  `!\n"
                  " Ace of Hearts   Ace of Spades   Two of \n"
                  " Spades   Two of Diamonds   Three of Hearts   Three of Spades   Four of \n"
                  " Diamonds   Four of Clubs \n\n"));
}

TEST_F(BlackjackTest, PausesGoThroughTheClock) {
  Deal({TenH, SevenC, TenS, NineD});
  Play("100\rS L");
  // EchoKey 1.5 s, dealer's hand 3.5 s twice... all on the fake clock, and
  // the table's closing pause of 3 s is the last.
  EXPECT_GE(t.clock.SleptMs(), 3000);
  int64_t before = t.clock.SleptMs();
  Deal({TenH, NineD, TenS, SevenC});
  t.door.Type("0\r ");
  PlayBlackjack(c);
  EXPECT_EQ(t.clock.SleptMs() - before, 3000);
}

}  // namespace
