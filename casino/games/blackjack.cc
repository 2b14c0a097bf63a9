/*
 * Plays rounds of blackjack for the gold in the player's hand. PlayBlackjack keeps one Table for
 * the whole sitting; PlayOneGame deals, has PlaceBet take the stake, and then runs the naturals,
 * the player's turn, the dealer's turn and the comparison until one of them settles the game.
 * Because the stake is gone from the start, a loss needs no bookkeeping and a win must credit the
 * stake together with the winnings. The bet carries over between games, and a bet of zero means
 * leaving the table. Both player records are written on the way out.
 */
#include "casino/games/blackjack.h"

#include "casino/core/player_database.h"
#include "casino/games/cards.h"
#include "casino/games/game_gold.h"
#include "casino/games/game_text.h"
#include "casino/host/host_files.h"
#include "common/format.h"
#include "common/input.h"
#include "common/output.h"
#include "common/screen.h"
#include "platform/system/ascii.h"

namespace {

// CheckBet tells the player the reason itself, so PlaceBet only asks whether the result is Ok.
enum class BetCheck { Ok, Negative, Zero, TooHigh };

// PlayOneGame resets everything here but Bet, which stays as the standing bet for the next game.
struct Table {
  int32_t Bet = 0;
  CardSet Deck;
  CardSet Dealer;
  CardSet Player;
  // Set once a hand is settled during play; it ends PlayerTurn's loop and keeps DealerTurn and
  // CompareHands from running on a finished game.
  bool GameOver = false;
};

std::string Grouped(int32_t n) { return FormatGrouped(n); }

void ShowHand(Casino& c, const CardSet& hand, bool dealer) {
  Screen& s = c.screen;
  NewLines(s, 1);
  ShowLine(s, dealer ? "  `0The dealer has these cards currently:  `!"
                     : "  `0You have these cards currently:  `!");
  WrappedLine line = WrapLine(CardList(hand), 40);
  ShowLine(s, line.Head);
  // WrapLine gives back what didn't fit in Rest, so long hands go on line by line until nothing is
  // left.
  while (!line.Rest.empty()) {
    line = WrapLine(line.Rest, 79);
    ShowLine(s, " " + line.Head);
  }
  NewLines(s, 1);
  DelayMs(s, 3500);
}

std::string Value(const CardSet& hand) { return IntToText(HandValue(hand)); }

// Judges a bet without taking gold or changing it. The tests run one after another and a later
// match replaces the result, but with zero or more gold in hand at most one applies. A bet of all
// the gold in hand is Ok: 500 in hand covers a bet of 500.
BetCheck CheckBet(Casino& c, int32_t bet) {
  Screen& s = c.screen;
  BetCheck result = BetCheck::Ok;
  if (bet < 0) {
    NewLines(s, 1);
    ShowLine(s, "  `#Lousy Punk!  You bet negative Gold, and that's not nice!!");
    NewLines(s, 1);
    ShowLine(s, "  `0  Hah! Now get out of here. ");
    result = BetCheck::Negative;
  }
  if (bet == 0) {
    NewLines(s, 1);
    ShowLine(s, "  `#Either you changed your mind about playing `0Blackjack, `#or ");
    ShowLine(s, "  `#you think its funny to waste my time, betting `%NOTHING!!");
    NewLines(s, 1);
    ShowLine(s, "  `#  Ok, then leave my table! ");
    result = BetCheck::Zero;
  }
  if (c.Host.Player.GoldInHand < bet) {
    NewLines(s, 1);
    ShowLine(s, "  `%Your bet is `$" + Grouped(bet) + " `0Gold Coins.");
    NewLines(s, 1);
    ShowLine(s, "  `0  Whadd'ya trying to pull on me?");
    ShowLine(s, "  `0  You only have `@" + Grouped(c.Host.Player.GoldInHand) + " `%Gold Coins`#! ");
    result = BetCheck::TooHigh;
  }
  return result;
}

void EnterBet(Casino& c, Table& t) {
  Screen& s = c.screen;
  ShowCentred(s, "    `@Making a Bet, or Changing one:");
  NewLines(s, 1);
  ShowLine(s, "  `%The dealer looks up, and asks you how much you want to bet. ");
  NewLines(s, 1);
  ShowLine(s, "  `%Your bet must be a whole number greater than zero.  Enter   ");
  ShowLine(s, "  `$Zero `%as your bet to leave `@Blackjack. ");
  NewLines(s, 1);
  int32_t wonLost = c.Player.GoldWonLost;
  if (wonLost > 0) {
    ShowLine(s, "  `!You have `@WON `$" + Grouped(wonLost) + " `%Gold Coins `!so far today.");
  } else {
    ShowLine(s, "  `!You have `#LOST `$" + GroupedLoss(wonLost) + " `%Gold Coins `!so far today.");
  }
  NewLines(s, 1);
  ShowLine(s, "  `#You have `!" + Grouped(c.Host.Player.GoldInHand) + "`% Gold on Hand. ");
  NewLines(s, 1);
  ShowText(s, "  `%Your Bet: `%(`#0 to quit`%)`@>`$ ");
  // Stored as typed, with no gold taken. PlaceBet checks the bet again when the next game starts.
  t.Bet = ReadNumber(s);
  NewLines(s, 1);
  ShowLine(s, "    `$Your bet is `!" + Grouped(t.Bet) + " `#Gold coins.");
}

// Steps 2 and 3 of a game: a bet asked for or re-checked, then taken.
bool PlaceBet(Casino& c, Table& t) {
  Screen& s = c.screen;
  // A standing bet isn't asked for again, but it is checked again, since the last game may have
  // cost too much: 800 in hand and a lost bet of 500 leave 300, which no longer covers 500.
  if (t.Bet <= 0) {
    NewLines(s, 1);
    ShowLine(s, "  `0  You sit down at a nearby `@Blackjack `0table. ");
    NewLines(s, 1);
    int32_t wonLost = c.Player.GoldWonLost;
    if (wonLost > 0) {
      ShowLine(s, "  `0You have `@WON `$" + Grouped(wonLost) + " `%Gold Coins `0so far today.");
    } else if (wonLost < 0) {
      ShowLine(s, "  `0You have `#LOST `$" + GroupedLoss(wonLost) + " `%Gold Coins `0so far today.");
    }
    NewLines(s, 1);
    ShowLine(s, "  `0You have `$" + Grouped(c.Host.Player.GoldInHand) + " `%Gold Coins `0currently.");
    NewLines(s, 1);
    ShowText(s, "  `!\"So, how many `$Gold Coins `!do you want to `@Bet?`!\" `0");
    t.Bet = ReadNumber(s);
    // A refused bet stays in t.Bet, where PlayBlackjack looks at it: zero ends the sitting, any
    // other value leads to the menu.
    if (CheckBet(c, t.Bet) != BetCheck::Ok) return false;
    ShowLine(s, "    `%You have bet `@" + Grouped(t.Bet) + " `!Gold Coins.");
  } else if (CheckBet(c, t.Bet) != BetCheck::Ok) {
    return false;
  }
  // Reached only with a bet above zero that the gold in hand covers.
  TakeGold(c, t.Bet);
  return true;
}

// Step 5: the dealer's natural beats everything, a player's natural too.
bool DealerNatural(Casino& c, Table& t) {
  // The hand still has its two dealt cards here. Nothing is credited, as the stake was taken in
  // PlaceBet, and the true result alone makes PlayOneGame skip the remaining steps.
  if (HandValue(t.Dealer) != 21) return false;
  Screen& s = c.screen;
  ShowHand(c, t.Player, false);
  ShowLine(s, "  `%Your hand is worth `@" + Value(t.Player) + " `0points.");
  ShowHand(c, t.Dealer, true);
  NewLines(s, 1);
  ShowLine(s, "  `%However, the `@dealer's `0two `%cards are worth `$21 `%points.");
  ShowLine(s, "  `%You don't get the chance to draw any other cards.");
  NewLines(s, 1);
  ShowLine(s, "  `$The dealer has `!BLACKJACK!!   `%You `#LOST `%this round.");
  NewLines(s, 1);
  ShowLine(s, "  `%You lost your bet of `@" + Grouped(t.Bet) + " `%Gold Coins.");
  return true;
}

// Step 6: a natural pays the bet plus five thirds of it, rounded down.
bool PlayerNatural(Casino& c, Table& t) {
  if (HandValue(t.Player) != 21) return false;
  Screen& s = c.screen;
  ShowHand(c, t.Player, false);
  ShowLine(s, "  `%The `!two `%cards you are dealt are worth `$21 `%points.");
  NewLines(s, 1);
  ShowHand(c, t.Dealer, true);
  ShowLine(s, "  `#The dealer's `%hand is worth `$" + Value(t.Dealer) + " `0points.");
  int64_t bet = t.Bet;
  // Multiplying before dividing keeps the rounding to the last step: a bet of 100 gives 100 + 500
  // / 3 = 100 + 166 = 266, while 5 * (100 / 3) would give only 165. The 64-bit type is needed
  // because five times a bet above 429,496,729 no longer fits 32 bits.
  int64_t payout = bet + 5 * bet / 3;
  ShowText(s, " ");
  ShowLine(s, " `$  Congratulations!  `@You have `!BLACKJACK!! ");
  // The message uses the amount CreditGold returns, not the payout asked for; the other wins and
  // the push do the same.
  int32_t credited = CreditGold(c, payout);
  ShowLine(s, "   `0You `#WON `!" + Grouped(credited) + " `$Gold! ");
  NewLines(s, 1);
  t.GameOver = true;
  DelayMs(s, 2000);
  return true;
}

// Steps 7 to 11.
void PlayerTurn(Casino& c, Table& t) {
  Screen& s = c.screen;
  bool stood = false;
  while (!t.GameOver && !stood) {
    ShowLine(s, "  `#  It is your turn. `!You look at your hand and notice that ");
    ShowLine(s, "  `!  you have the following cards:  `$");
    NewLines(s, 1);
    WrappedLine line = WrapLine(CardList(t.Player), 60);
    ShowLine(s, line.Head);
    while (!line.Rest.empty()) {
      line = WrapLine(line.Rest, 79);
      ShowLine(s, " " + line.Head);
    }
    ShowLine(s, "     `%Your hand is worth `@" + Value(t.Player) + " `0points.");
    NewLines(s, 1);
    ShowText(s, " `2(`@H`2)`$it `2(`@S`2)`$tand `%>`2 ");
    char key;
    do {
      // Upper-casing lets h and s work too. Any other key is ignored without an echo, and the loop
      // reads again.
      key = AsciiUpper(ReadKey(s));
    } while (key != 'H' && key != 'S');
    ShowText(s, "`0");
    EchoKey(s, key);
    if (key == 'H') {
      ShowLine(s, "    `%You ask the dealer for another card.");
      NewLines(s, 1);
      DealCards(t.Deck, t.Player, 1);
      // Relies on DealCards adding at the end of the hand, so the last card is the one just drawn.
      const Card& drawn = t.Player.Cards[t.Player.Count - 1];
      ShowLine(s, "  `%You have drawn `#" + WithArticle(RankNames[drawn.Rank]) + " of " +
                      SuitNames[drawn.Suit] + ".");
      NewLines(s, 1);
      DelayMs(s, 2000);
    } else {
      ShowLine(s, "    `%You stand firm with what you have now.");
      stood = true;
    }
    // Worked out after a stand as well, but 21 can't turn up then: a dealt 21 was settled by
    // PlayerNatural, and a drawn one ends the loop at once.
    int value = HandValue(t.Player);
    if (value > 21) {
      NewLines(s, 1);
      ShowLine(s, "  `%Your hand is worth `@" + Value(t.Player) + " `0points.");
      ShowHand(c, t.Dealer, true);
      ShowLine(s, "  ``%The `0dealer's `%hand is worth `$" + Value(t.Dealer) + " `!points!");
      NewLines(s, 1);
      ShowLine(s, "  `0You have `@BUSTED!   `0The Dealer Wins`%! ");
      NewLines(s, 1);
      t.GameOver = true;
      DelayMs(s, 2000);
    }
    // A drawn 21 wins on the spot, without the dealer drawing. A bet of 100 credits 200, a gain of
    // 100 over the stake; the product is 64-bit because twice a bet above 1,073,741,823 overflows
    // 32 bits.
    if (value == 21) {
      NewLines(s, 1);
      ShowLine(s, "  `#His `%hand is worth `$" + Value(t.Dealer) + " `0points.");
      ShowLine(s, "  ``%However, `#YOUR `%hand is worth `$" + Value(t.Player) + " `0points!");
      DelayMs(s, 3000);
      NewLines(s, 1);
      ShowLine(s, " `$You Win!   `@You have `$21 `@points!  `#BLACKJACK!! ");
      NewLines(s, 1);
      int32_t credited = CreditGold(c, 2 * static_cast<int64_t>(t.Bet));
      t.GameOver = true;
      ShowLine(s, "   `#You `#WON `!" + Grouped(credited) + " `%Gold! ");
      NewLines(s, 1);
      DelayMs(s, 2000);
    }
  }
}

// Step 12: the dealer draws to 16 and stands on 17.
void DealerTurn(Casino& c, Table& t) {
  Screen& s = c.screen;
  NewLines(s, 1);
  ShowLine(s, "  `%It is the dealer's turn. ");
  NewLines(s, 1);
  // The hand is valued afresh before each draw. From 12, a card worth 4 makes 16 and he draws
  // again; another worth 5 makes 21 and he stops. The deck count ends the loop should the cards
  // run out.
  while (HandValue(t.Dealer) <= 16 && t.Deck.Count > 0) {
    ShowLine(s, "  `!The dealer takes a new card from the top of the deck ");
    ShowLine(s, "  `!and adds it to his hand. ");
    NewLines(s, 1);
    DealCards(t.Deck, t.Dealer, 1);
    ShowHand(c, t.Dealer, true);
  }
  int value = HandValue(t.Dealer);
  if (value < 21) {
    ShowLine(s, "  `0The Dealer holds, choosing not to draw a new card.  ");
    NewLines(s, 1);
  }
  // The player hasn't busted, or this turn would have been skipped, so any hand he holds wins here
  // and CompareHands isn't needed.
  if (value > 21) {
    ShowLine(s, "  `0  The dealer has `@busted!  `%You `@WIN `%twice what you bet`%! ");
    NewLines(s, 1);
    int32_t credited = CreditGold(c, 2 * static_cast<int64_t>(t.Bet));
    t.GameOver = true;
    ShowLine(s, "    `!You `#WON `!" + Grouped(credited) + " `$Gold! ");
    NewLines(s, 1);
    MorePrompt(s);
  }
}

// Step 13.
void CompareHands(Casino& c, Table& t) {
  Screen& s = c.screen;
  ShowHand(c, t.Dealer, true);
  ShowLine(s, "  `%Your cards total `$" + Value(t.Player) + " `%points.");
  ShowLine(s, "  `%The Dealer's cards total `$" + Value(t.Dealer) + " `%points.");
  int player = HandValue(t.Player);
  int dealer = HandValue(t.Dealer);
  // Only hands that were stood on get here, with the dealer at 21 or less. A push credits the bet
  // alone: 500 in hand, 400 after a stake of 100, and 500 again.
  if (player == dealer) {
    NewLines(s, 1);
    ShowLine(s, "  `$  It is a Push, No winner. ");
    int32_t credited = CreditGold(c, t.Bet);
    t.GameOver = true;
    NewLines(s, 1);
    ShowLine(s, "  `0The dealer hands you the `%Gold `0that you had bet.");
    ShowLine(s, "  `0The amount you receive is:  `$" + Grouped(credited) + " `%Gold Coins.");
    NewLines(s, 1);
    DelayMs(s, 2000);
  } else if (dealer > player) {
    NewLines(s, 1);
    ShowLine(s, "   `#The Dealer has `$WON!  `!You `@LOSE `$" + Grouped(t.Bet) + " `%Gold. ");
    NewLines(s, 1);
  } else {
    NewLines(s, 1);
    ShowLine(s, "  `0You have `$WON `0the game! ");
    NewLines(s, 1);
    int32_t credited = CreditGold(c, 2 * static_cast<int64_t>(t.Bet));
    ShowLine(s, "  `!You receive `$" + Grouped(credited) + " `%Gold Coins `!from the dealer.");
    NewLines(s, 1);
  }
}

void PlayOneGame(Casino& c, Table& t) {
  t.GameOver = false;
  t.Deck = NewDeck();
  t.Dealer = CardSet{};
  t.Player = CardSet{};
  // The cards are dealt before the bet is settled, but none is shown until PlaceBet has succeeded.
  // A refused bet therefore wastes only this deal, as the next game starts with a new deck and
  // empty hands.
  ShuffleDeck(t.Deck, *c.random);
  DealCards(t.Deck, t.Dealer, 2);
  DealCards(t.Deck, t.Player, 2);
  if (PlaceBet(c, t)) {
    Screen& s = c.screen;
    NewLines(s, 1);
    ShowLine(s, "  `%The dealer takes a new deck, quickly shuffles it, and ");
    ShowLine(s, "  `%deals you and himself `$two `%cards each.  ");
    NewLines(s, 1);
    // The order decides who wins when both hold 21: DealerNatural runs first, and its true result
    // keeps PlayerNatural from paying out.
    if (!DealerNatural(c, t) && !PlayerNatural(c, t)) {
      PlayerTurn(c, t);
      if (!t.GameOver) DealerTurn(c, t);
      if (!t.GameOver) CompareHands(c, t);
    }
  }
  MorePrompt(c.screen);
}

void ShowTableMenu(Casino& c, const Table& t) {
  Screen& s = c.screen;
  NewLines(s, 1);
  ShowLine(s, "  `!BLACKJACK MENU: ");
  ShowLine(s, "  `%========================================================== ");
  NewLines(s, 1);
  ShowLine(s, "  `#You have `!" + Grouped(c.Host.Player.GoldInHand) + "`$ Gold Coins `#on Hand.");
  NewLines(s, 1);
  ShowLine(s, "  `$[`$1`$]   `0Your Bet `%is `!" + Grouped(t.Bet) + "`0 Gold Coins");
  ShowLine(s, "  `%      Use option `$1 `%to change the bet amount.");
  NewLines(s, 1);
  ShowLine(s, "  `$[`$S`$]   `0Start playing `!Blackjack.");
  ShowLine(s, "  `$[`$V`$]   `0View Amount of Gold Won/Lost so far. ");
  ShowLine(s, "  `$[`$L,Q`$] `0Leave the `!Blackjack `0table.");
  NewLines(s, 1);
  ShowText(s, "  `!Enter menu code: `$> `@ ");
}

}  // namespace

void PlayBlackjack(Casino& c) {
  Screen& s = c.screen;
  Table t;
  PlayOneGame(c, t);
  // The first game starts without the menu. Only a bet of zero ends the sitting; a negative or
  // uncovered one leads to the menu, where it can be changed.
  bool seated = t.Bet != 0;
  while (seated) {
    ShowTableMenu(c, t);
    char key = AsciiUpper(ReadKey(s));
    ShowLine(s, KeyText(key));
    NewLines(s, 1);
    switch (key) {
      case '1':
        EnterBet(c, t);
        // Called for its message only, so the player learns at once that the new bet won't do;
        // PlaceBet is what keeps such a bet from being played.
        CheckBet(c, t.Bet);
        NewLines(s, 1);
        seated = t.Bet != 0;
        break;
      case 'V':
        ShowGoldWonLost(c);
        break;
      case 'S':
        if (t.Bet == 0) {
          ShowLine(s, "  `0Sorry, You must place a bet before you can play `$Blackjack.");
          ShowLine(s, "  `0You feel pretty stupid about being absent-minded.");
          NewLines(s, 1);
          break;
        }
        ShowLine(s, "  `0The dealer collects the cards from the last round.");
        NewLines(s, 1);
        PlayOneGame(c, t);
        seated = t.Bet != 0;
        break;
      case 'L':
      case 'Q':
        seated = false;
        break;
      default:
        break;
    }
  }
  // Every way out of the loop comes through here, also a first bet of zero. The host record holds
  // the gold and the day book record the won and lost tally, so both are written.
  CommitHostPlayer(c, Durability::OnDisk);
  SaveCasinoPlayer(c, Durability::OnDisk);
  DelayMs(s, 3000);
}
