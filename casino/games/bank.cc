/*
 * Lets the player move gold between hand and bank until he leaves. VisitBank loops: ShowCounter
 * redraws the balances, a key picks Withdraw or Deposit, and a prompt holds the outcome on the
 * screen before the next redraw clears it. Both transfers work on c.Host.Player in memory and run
 * all their checks first, so a refused request moves no gold. The host record is written once,
 * after the loop.
 */
#include "casino/games/bank.h"

#include <cstdint>
#include <string>

#include "casino/host/host_files.h"
#include "common/format.h"
#include "common/input.h"
#include "common/output.h"
#include "common/screen.h"
#include "common/tally.h"
#include "platform/system/ascii.h"

namespace {

// The host game adds gold in 32-bit registers; its warnings show the sum as
// the host would see it, wrapped, so the wrap is made explicit here.
int32_t WrappedSum(int32_t a, int32_t b) {
  // Adding in 64 bits avoids signed overflow, which C++ leaves undefined; the low 32 bits are then
  // read as signed. 2,000,000,000 + 2,000,000,000 gives 4,000,000,000, which comes back as
  // -294,967,296. When two addends of zero or more pass the 32-bit range, the result is always
  // negative, which is what the callers test for.
  int64_t sum = static_cast<int64_t>(a) + b;
  return static_cast<int32_t>(static_cast<uint32_t>(sum & 0xFFFFFFFF));
}

const char* const Separator = "  `0-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-";

void ShowCounter(Casino& c) {
  Screen& s = c.screen;
  const HostPlayer& p = c.Host.Player;
  ClearScreen(s);
  NewLines(s, 1);
  ShowLine(s, "      `0Welcome to `!Sir Osric's `$ATM Service: ");
  NewLines(s, 1);
  ShowLine(s, "      `@Chronicles of Tarnhold - `$Ye Olde Banke");
  ShowLine(s, "      `0The Zeruve'd Ovider Gambling Hall `%-- `!Branch Office");
  NewLines(s, 1);
  ShowLine(s, Separator);
  ShowLine(s, "  `% A polite cashier approaches.  `#\"Can I help you today?\" ");
  NewLines(s, 1);
  ShowLine(s, "    `#You have `$" + FormatGrouped(p.GoldInBank) + " `!Gold in Bank. ");
  ShowLine(s, "    `%You have `!" + FormatGrouped(p.GoldInHand) + " `$Gold in Hand. ");
  NewLines(s, 1);
  if (p.Gems > 0) {
    ShowLine(s, "      `@Note:  `!You have `$" + FormatGrouped(p.Gems) + " `0Gems `!on hand.");
    NewLines(s, 1);
  }
  ShowLine(s, "    `$(`#D`$)   `%- `!Deposit Gold in Bank");
  ShowLine(s, "    `$(`#W`$)   `%- `!Withdraw Gold from Bank");
  ShowLine(s, "    `$(`#Q,R`$) `%- `!Return to the `0Gambling Hall");
  ShowLine(s, Separator);
  NewLines(s, 1);
  ShowLine(s, "  `$ATM Service:  `%(`![`0Options: `$DWQR`!]`%)");
  NewLines(s, 1);
  // The name comes from the host record, so its control bytes are blanked before it reaches the
  // terminal.
  ShowText(s, "    `!What is your choice, `0" + WithControlBytesBlanked(p.Name) + "?`!: `@");
}

void Withdraw(Casino& c) {
  Screen& s = c.screen;
  HostPlayer& p = c.Host.Player;
  EchoKey(s, 'W');
  NewLines(s, 1);
  ShowText(s, "  `0Withdraw how much `#Gold? `$");
  int32_t a = ReadNumber(s);
  NewLines(s, 1);
  if (a == 0) {
    ShowLine(s, "  `!You entered `%Zero.  `!Withdrawal request cancelled by customer.");
    return;
  }
  if (a < 0) {
    ShowLine(s, "  `!\"Please enter a valid value`%!  `!We don't allow `@NEGATIVE ");
    ShowLine(s, "  `#withdrawals, `0dummy`%!`!\", `%the cashier says.");
    return;
  }
  // Gold in hand below zero counts as none, so it doesn't eat into the withdrawal: with -50 in
  // hand, 100 withdrawn gives 100, not 50. The reset stays even if a check below refuses the
  // request.
  if (p.GoldInHand < 0) p.GoldInHand = 0;
  // The amount is above zero here, so an account at zero or below refuses every amount, and the
  // subtraction at the end can't take the account below zero.
  if (a > p.GoldInBank) {
    ShowLine(s, "  `@HEY`%!  `0You don't have that much in your account`%! ");
    return;
  }
  int32_t sum = WrappedSum(p.GoldInHand, a);
  // Must come before the ceiling test: a wrapped sum is negative and would pass there as a small
  // one.
  if (sum < 0) {
    NewLines(s, 1);
    ShowLine(s, "    `@WHOA!!  `%Gold in Hand `!would be:  `$" + FormatGrouped(sum) + " `6Gold Coins.");
    NewLines(s, 1);
    ShowLine(s, "    `0That amount would cause your `@TARN `%Gold in Hand `0to ");
    ShowLine(s, "    `0go `@negative`%!!  `%Withdrawal request is cancelled.");
    return;
  }
  if (sum > GoldCeiling) {
    ShowLine(s, "    `@WHOA!!  `%Gold in Hand `!would be:  `$" + FormatGrouped(sum) + " `6Gold Coins.");
    NewLines(s, 1);
    ShowLine(s, "    `!Sorry that amount is not acceptable`%!   `!You can only have");
    ShowLine(s, "    `#2 Billion `0maximum `!in either `@TARN `!Gold account safely. ");
    ShowLine(s, "    `!This situation causes some versions of `@TARN `!to crash. ");
    NewLines(s, 1);
    ShowLine(s, "  `%Your Gold Withdrawal request is not allowed. ");
    ShowLine(s, "  `!Please try again, and enter a valid amount. `%");
    return;
  }
  p.GoldInHand = sum;
  p.GoldInBank -= a;
  ShowLine(s, "    `#You `0WITHDREW `$" + FormatGrouped(a) + " `!Gold Coins. `%");
}

void Deposit(Casino& c) {
  Screen& s = c.screen;
  HostPlayer& p = c.Host.Player;
  EchoKey(s, 'D');
  NewLines(s, 1);
  // A full account and an empty pouch are turned away before an amount is asked for. Past both
  // tests gold in hand is above zero, so no reset like the one in Withdraw is needed.
  if (p.GoldInBank >= GoldCeiling) {
    ShowLine(s, "  `#NOTICE:  `0You already have `!Two Billion `$Gold `0in your account.");
    ShowLine(s, "  `0Therefore, no Gold deposits can be made at this time.");
    return;
  }
  if (p.GoldInHand <= 0) {
    ShowLine(s, "  `#\"Sorry, but your Gold pouch looks a mite empty.  Come back ");
    ShowLine(s, "  `#another time when you actually have some money.\" ");
    return;
  }
  ShowText(s, "  `0Deposit how much `#Gold? `$");
  int32_t a = ReadNumber(s);
  NewLines(s, 1);
  if (a == 0) {
    ShowLine(s, "  `!You entered `@Zero. `!Deposit request cancelled by customer.");
    return;
  }
  if (a < 0) {
    ShowLine(s, "  `!Please enter a valid value`%! ");
    ShowLine(s, "    `#\"We don't handle `@Negative `#Deposits punk`%!`#\", `0the cashier says.");
    return;
  }
  if (a > p.GoldInHand) {
    ShowLine(s, "    `@WHOA!!  `%You wanted to deposit `$" + FormatGrouped(a) + " `!Gold Coins. ");
    ShowLine(s, "    `%But, you only have `@" + FormatGrouped(p.GoldInHand) + " `0Gold `%in your pouch! ");
    NewLines(s, 1);
    ShowLine(s, "  `!You are an `@IDIOT`%!!  `0Deposit Request Cancelled`%!! ");
    return;
  }
  int32_t sum = WrappedSum(p.GoldInBank, a);
  if (sum < 0) {
    ShowLine(s, "    `@WHOA!!  `%Gold in Bank `!would be:  `$" + FormatGrouped(sum) + " `6Gold Coins.");
    NewLines(s, 1);
    ShowLine(s, "    `0That amount would cause your `%TARN Bank account `0to ");
    ShowLine(s, "    `0go `@negative`%!!  `%Deposit request is cancelled.");
    return;
  }
  // The deposit is refused whole, not cut to fit: 1,999,999,900 in the bank plus 200 would make
  // 2,000,000,100, so nothing moves.
  if (sum > GoldCeiling) {
    NewLines(s, 1);
    ShowLine(s, "    `@WHOA!!  `%Gold in Bank `!would be:  `$" + FormatGrouped(sum) + " `6Gold Coins.");
    NewLines(s, 1);
    ShowLine(s, "  `!Sorry that amount is not acceptable`%!   `!You can only have");
    ShowLine(s, "  `#2 Billion `0maximum `!in either `@TARN `!Gold account safely. ");
    ShowLine(s, "    `!This situation causes some versions of `@TARN `!to crash. ");
    NewLines(s, 1);
    ShowLine(s, "  `%Your Gold Deposit request is not allowed. ");
    ShowLine(s, "  `!Please try again, and enter a valid amount. `%");
    return;
  }
  p.GoldInHand -= a;
  p.GoldInBank = sum;
  ShowLine(s, "    `#You `0DEPOSITED `$" + FormatGrouped(a) + " `!Gold Coins. `%");
}

}  // namespace

void VisitBank(Casino& c) {
  Screen& s = c.screen;
  for (;;) {
    ShowCounter(c);
    char key = ReadMenuKey(s, "WDQR");
    if (key == 'Q' || key == 'R') break;
    // Only D is left for the else branch, as Q and R have already left the loop. A key added to
    // the menu string needs a branch of its own, or it would end up in Deposit.
    if (key == 'W') {
      Withdraw(c);
    } else {
      Deposit(c);
    }
    NewLines(s, 1);
    MorePrompt(s);
  }
  EchoKey(s, 'Q');
  NewLines(s, 1);
  ShowLine(s, "  `!You say goodbye, and leave the Bank's office.");
  DelayMs(s, 1500);
  NewLines(s, 1);
  // Until here the moved gold is only in memory. The write runs on every departure by Q or R, also
  // when nothing was moved.
  CommitHostPlayer(c, Durability::OnDisk);
  NewLines(s, 1);
  DelayMs(s, 3000);
}
