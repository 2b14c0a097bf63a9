/*
 * Runs the roulette table from the first bet until the player leaves. PlayRoulette holds the
 * player's choices in one Wheel on its stack; EnterBet and ChooseNumber change it, while ShowMenu
 * and Spin only read it. Spin checks the bet, draws a number, settles both wagers through
 * CreditGold and TakeGold and writes both player records. A bet of zero is the signal to leave, so
 * the loop tests for it after every key.
 */
#include "casino/games/roulette.h"

#include "casino/core/player_database.h"
#include "casino/games/game_gold.h"
#include "casino/games/game_text.h"
#include "casino/host/host_files.h"
#include "common/format.h"
#include "common/input.h"
#include "common/output.h"
#include "common/screen.h"
#include "platform/system/ascii.h"

namespace {

constexpr int32_t DefaultNumber = 50;

// Lives for one PlayRoulette call: the choices carry over from spin to spin and are gone once the
// player leaves.
struct Wheel {
  int32_t Bet = 0;
  bool Odd = true;  // the choice a player finds on arrival
  int32_t Number = DefaultNumber;
};

bool OnWheel(int32_t n) { return n >= 1 && n <= 100; }

// Stores the number typed without comparing it with the gold on hand; Spin does the refusing, and
// the callers treat zero as leaving.
void EnterBet(Casino& c, Wheel& w) {
  Screen& s = c.screen;
  NewLines(s, 1);
  ShowCentred(s, "  `@Making a Bet, or Changing one:");
  NewLines(s, 1);
  ShowLine(s, "  `#Your bet must be a whole number greater than zero.  Enter   ");
  ShowLine(s, "  `$Zero `#as your bet to leave `@Roulette.                         ");
  NewLines(s, 1);
  int32_t wonLost = c.Player.GoldWonLost;
  if (wonLost > 0) {
    ShowLine(s, "  `!You have `@WON `$" + FormatGrouped(wonLost) + " `%Gold Coins `!so far today.");
  } else {
    ShowLine(s, "  `!You have `#LOST `$" + GroupedLoss(wonLost) +
                    " `%Gold Coins `!so far today.");
  }
  NewLines(s, 1);
  ShowLine(s, " `#You have `!" + FormatGrouped(c.Host.Player.GoldInHand) + "`% Gold on Hand. ");
  ShowText(s, " `%Your Bet: `%(`#0 to quit`%)`@>`$ ");
  w.Bet = ReadNumber(s);
  NewLines(s, 1);
  ShowLine(s, "    `$Your bet is `@" + FormatGrouped(w.Bet) + " `#Gold coins.");
}

void ChooseNumber(Casino& c, Wheel& w) {
  Screen& s = c.screen;
  NewLines(s, 1);
  ShowLine(s, " `@Please select a number from `$1 `%to `$100. ");
  ShowText(s, " `%Your Number`@> `$ ");
  int32_t n = ReadNumber(s);
  // A number off the wheel puts 50 back rather than keeping the earlier choice: with 7 chosen,
  // typing 101 leaves 50.
  w.Number = OnWheel(n) ? n : DefaultNumber;
  NewLines(s, 1);
}

void ShowMenu(Casino& c, const Wheel& w) {
  Screen& s = c.screen;
  NewLines(s, 1);
  ShowCentred(s, " `!ROULETTE");
  NewLines(s, 1);
  ShowLine(s, "  `#      You have `!" + FormatGrouped(c.Host.Player.GoldInHand) + "`$ Gold Coins `#on Hand.");
  ShowLine(s, "  `$[`$1`$]`$ Your Bet `%is `!" + FormatGrouped(w.Bet) + "`0 Gold Coins");
  ShowLine(s, "  `%      Use option `$1 `%to change the bet amount.");
  ShowText(s, "  `$[`$2`$]`% You have selected `!");
  ShowText(s, w.Odd ? "`$ODD" : "`$EVEN");
  ShowLine(s, "`% numbers.");
  ShowLine(s, "  `$[`$3`$]`% You have selected the number `!" + IntToText(w.Number));
  NewLines(s, 1);
  ShowLine(s, "  `$[`$S`$]`0 SPIN THE WHEEL! ");
  ShowLine(s, "  `$[`$V`$]`0 View Amount of Gold Won/Lost so far. ");
  ShowLine(s, "  `$[`@L,Q`$]`! Leave Roulette ");
  NewLines(s, 1);
  ShowText(s, " `!>`@ ");
}

void Spin(Casino& c, const Wheel& w) {
  Screen& s = c.screen;
  NewLines(s, 1);
  // Checked at each spin and not at entry, because the bet stays while the gold changes: a bet of
  // 500 that was covered before can exceed the purse after a loss.
  if (w.Bet > c.Host.Player.GoldInHand) {
    ShowLine(s, " `!Alas, but you cannot aford such a high bet!");
    return;
  }
  if (w.Bet < 1) {
    ShowLine(s, " `$Your bet must be greater than zero! `@");
    return;
  }
  if (!OnWheel(w.Number)) {
    ShowLine(s, " `$You must select a number from 1 TO 100.`@");
    return;
  }
  ShowText(s, " `$You give the wheel a great big yank...");
  DelayMs(s, 500);
  ShowText(s, "...");
  DelayMs(s, 500);
  ShowText(s, "...");
  int32_t result = SpinWheel(*c.random);
  ShowLine(s, "  It lands on `%" + IntToText(result) + "`$!");

  bool resultOdd = result % 2 == 1;
  // With a bet of 100 on odd and on number 50, a 7 wins 100, an 8 loses 100, and a 50 wins 2,500
  // with nothing taken, since the loss needs both wagers to miss. With number 51 instead, a 51
  // wins 100 and then 2,500.
  if (resultOdd == w.Odd) {
    NewLines(s, 1);
    ShowText(s, " `!  Congratulations!  `%The number is `#");
    ShowText(s, w.Odd ? "ODD!" : "EVEN!");
    ShowLine(s, "   `@You `$WIN `%" + FormatGrouped(w.Bet) + " `#!`$");
    CreditGold(c, w.Bet);
    NewLines(s, 1);
  } else if (result != w.Number) {
    ShowLine(s, " `!    Sorry, you did not win. ");
    TakeGold(c, w.Bet);
  }

  if (result == w.Number) {
    ShowLine(s, " `9  C O N G R A T U L A T I O N S!! ");
    NewLines(s, 1);
    // Widened before multiplying: 25 times a bet above 85,899,345 no longer fits 32 bits.
    int64_t winnings = 25 * static_cast<int64_t>(w.Bet);
    ShowLine(s, " `$Your `%WINNINGS `$are `!" + FormatGroupedWide(winnings) + " `$Gold `#!");
    NewLines(s, 1);
    CreditGold(c, winnings);
  }
  // Saved after every settled spin, so the result is on disk even if the session ends before the
  // player leaves the table. Refused spins return earlier and change no record.
  CommitHostPlayer(c, Durability::OnDisk);
  SaveCasinoPlayer(c, Durability::OnDisk);
}

}  // namespace

int32_t SpinWheel(Random& random) {
  random.Reseed();
  return static_cast<int32_t>(random.Below(100)) + 1;
}

void PlayRoulette(Casino& c) {
  Screen& s = c.screen;
  Wheel w;
  NewLines(s, 1);
  ShowCentred(s, " `!ROULETTE");
  NewLines(s, 1);
  ShowLine(s, "  `%You walk over to one of the large colorful `@Roulette `%wheels. ");
  NewLines(s, 1);
  ShowLine(s, "  `%In this game, you will select a number, and EVEN or ODD. You");
  ShowLine(s, "  `%then will spin the wheel. You will win if the number that");
  ShowLine(s, "  `%the wheel lands on is your number (25-1) or if it is `#Even or");
  ShowLine(s, "  `#Odd `$(1-1). ");
  NewLines(s, 1);
  ShowLine(s, "  `%The dealer looks up and asks you how much you want to bet.  ");
  EnterBet(c, w);
  // No save is needed here: EnterBet changes only the Wheel, not a player record.
  if (w.Bet == 0) return;

  for (;;) {
    ShowMenu(c, w);
    char key = AsciiUpper(ReadKey(s));
    ShowLine(s, KeyText(key));
    NewLines(s, 1);
    switch (key) {
      case '1':
        EnterBet(c, w);
        NewLines(s, 1);
        break;
      case '2':
        w.Odd = !w.Odd;
        break;
      case '3':
        ChooseNumber(c, w);
        break;
      case 'V':
        ShowGoldWonLost(c);
        break;
      case 'S':
        Spin(c, w);
        break;
      default:
        break;
    }
    // A break inside the switch ends only the switch, so leaving is decided here. This also
    // catches a bet set to zero through option 1.
    if (key == 'L' || key == 'Q' || w.Bet == 0) break;
  }
  CommitHostPlayer(c, Durability::OnDisk);
  SaveCasinoPlayer(c, Durability::OnDisk);
}
