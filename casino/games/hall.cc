/*
 * Runs the main menu as two nested loops: the outer one shows the entry text, the inner one shows
 * the menu, reads a key and hands control to the chosen game or screen. The Casino object is
 * passed on to each of them, so gold, flags and player records carry over from one to the next.
 * The two smith events pass through a gate that checks a flag first. Control comes back to the
 * caller only through the leave and fast exit keys, and the return value tells which it was.
 */
#include "casino/games/hall.h"

#include "casino/games/bank.h"
#include "casino/games/blackjack.h"
#include "casino/games/info_screens.h"
#include "casino/games/kids_trade.h"
#include "casino/games/roulette.h"
#include "casino/games/slots.h"
#include "casino/games/smith.h"
#include "common/input.h"
#include "common/output.h"
#include "common/screen.h"

namespace {

void ShowEntryText(Screen& s) {
  NewLines(s, 1);
  ShowLine(s, "    `$The Zeruve'd Ovider Gambling Hall `%-- `0Main Area ");
  ShowLine(s, "  `%  -=-=-=-=-=-=--=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-`2");
  ShowLine(s, "  `0  As you enter the bustling `@Casino, `0your ears are filled with the ");
  ShowLine(s, "  `0  noise of slot machines making `!\"Ching Ching!\" `0noises and money  ");
  ShowLine(s, "  `0  spilling out onto the floor somewhere.  The air is full of smoke ");
  ShowLine(s, "  `0  and the voices of fellow gamblers.  ");
  NewLines(s, 1);
  ShowLine(s, "  `0  You are inside the `@TARN Gambling Casino. ");
  NewLines(s, 1);
}

void ShowMenu(Screen& s) {
  ShowLine(s, "    `!These are your options in the `$Casino:  `%Pick one.");
  NewLines(s, 1);
  ShowLine(s, "    `%1:   `0Use a Roulette Wheel.  `%2:   `0View IGM Credits. ");
  ShowLine(s, "    `%3:   `0Use a Slot Machine.    `%4:   `0Play BlackJack. ");
  ShowLine(s, "    `%5,V: `0View your Stats.       `%6:   `0Visit the Bank. ");
  ShowLine(s, "    `%7:   `0Trade Kids for Gems.   `%8,Q: `0Return to `@TARN. ");
  ShowLine(s, "    `%9:   `0Get Armour Polished.  `%(Usable once per visit) ");
  ShowLine(s, "    `%A:   `0Get Weapon Sharpened. `%(Usable once per visit) ");
  ShowLine(s, "    `%X: `0Use `!\"Fast Exit\".  `#Skips Stats and Usage Reports screens.");
  NewLines(s, 1);
  // The prompt goes out with ShowText rather than ShowLine because the key echoed by EchoKey
  // belongs right after it.
  ShowText(s, "  `$What is your choice? `![`01,2,3,4,5,6,7,8,9,A,Q,V,X`!] ");
}

void ArmourSmithGate(Casino& c) {
  Screen& s = c.screen;
  NewLines(s, 1);
  // The gate only reads this flag and does not set it after the event, so it relies on the flag
  // being changed elsewhere. A refusal returns before PolishArmour is reached.
  if (c.Flags.ArmourEventUsed) {
    ShowLine(s, "  `@Access denied.  `!Try some other event during your visit.");
    ShowLine(s, "  `!You may see the `@Armour Smith `!again on your `@next visit.");
    NewLines(s, 1);
    MorePrompt(s);
    return;
  }
  ShowLine(s, "  `%You are granted access to the `@Armour Smith `%event.");
  ShowLine(s, "  `%You may only use this event `$ONE `!time per visit.");
  DelayMs(s, 2500);
  PolishArmour(c);
  ShowLine(s, "  `0Returning to the Main Menu in 4 seconds.");
  DelayMs(s, 4000);
}

void WeaponSmithGate(Casino& c) {
  Screen& s = c.screen;
  NewLines(s, 1);
  // This flag is separate from the armour one, so using one event does not close the other during
  // the same visit.
  if (c.Flags.WeaponEventUsed) {
    ShowLine(s, "  `#Access denied.  `!Try some other event during your visit.");
    ShowLine(s, "  `!You may see the `@Weapons Smith `!again on your `@next visit.");
    DelayMs(s, 1500);
    MorePrompt(s);
    return;
  }
  ShowLine(s, "  `%You are granted access to the `@Weapons Smith `%event.");
  ShowLine(s, "  `%You may only use this event `$ONE `!time per visit.");
  DelayMs(s, 2500);
  SharpenWeapon(c);
  ShowLine(s, "  `0Returning to the Main Menu in 4 seconds.");
  DelayMs(s, 4000);
}

void ShowFastExitText(Screen& s) {
  // The pause leaves the echoed key in view before the screen is cleared, and the one at the end
  // gives time to read the farewell before the caller goes on.
  DelayMs(s, 1500);
  ClearScreen(s);
  NewLines(s, 1);
  ShowLine(s, "  `!So you want to leave this wondrous `#domain, `!and in a");
  ShowLine(s, "  `@big hurry, `!huh?  OK-dokey, your wish is granted.  Don't ");
  ShowLine(s, "  `!forget to change your undies if you wet yourself while ");
  ShowLine(s, "  `!running away from monsters in the Forest. `%<G>. `#Goodbye. ");
  NewLines(s, 1);
  DelayMs(s, 2000);
}

}  // namespace

HallExit CasinoHall(Casino& c) {
  Screen& s = c.screen;
  // Leaving the slot machine starts the hall over at its entry text; a loop
  // keeps any number of trips to the machine from growing the stack.
  for (;;) {
    ShowEntryText(s);
    bool reenter = false;
    while (!reenter) {
      ShowMenu(s);
      // The switch has no default, so this key list and the case labels must be kept in step. A
      // key listed here without a case would do nothing but show the menu again.
      const char key = ReadMenuKey(s, "123456789AQVX");
      EchoKey(s, key);
      switch (key) {
        case '1':
          DelayMs(s, 1500);
          ClearScreen(s);
          PlayRoulette(c);
          DelayMs(s, 1500);
          MorePrompt(s);
          NewLines(s, 1);
          break;
        case '2':
          DelayMs(s, 1500);
          ClearScreen(s);
          NewLines(s, 1);
          ShowCredits(c);
          DelayMs(s, 1500);
          NewLines(s, 1);
          MorePrompt(s);
          NewLines(s, 1);
          break;
        case '3':
          PlaySlots(c);
          // The break below leaves only the switch; this flag is what ends the inner loop, so that
          // the outer one shows the entry text again. Other games leave it false and return
          // straight to the menu.
          reenter = true;
          break;
        case '4':
          PlayBlackjack(c);
          DelayMs(s, 1500);
          NewLines(s, 1);
          break;
        case '5':
        case 'V':
          ShowPlayerStats(c);
          DelayMs(s, 1500);
          MorePrompt(s);
          NewLines(s, 1);
          break;
        case '6':
          VisitBank(c);
          MorePrompt(s);
          NewLines(s, 1);
          break;
        case '7':
          TradeKidsForGems(c);
          DelayMs(s, 1500);
          MorePrompt(s);
          NewLines(s, 1);
          break;
        case '8':
        case 'Q':
          DelayMs(s, 1500);
          ClearScreen(s);
          // A return is needed to get out of both loops at once. The screen is already cleared, so
          // whatever the caller shows next starts on an empty one.
          return HallExit::Leave;
        case '9':
          ArmourSmithGate(c);
          NewLines(s, 2);
          break;
        case 'A':
          WeaponSmithGate(c);
          NewLines(s, 2);
          break;
        case 'X':
          ShowFastExitText(s);
          return HallExit::FastExit;
      }
    }
  }
}
