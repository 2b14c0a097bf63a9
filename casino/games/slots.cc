/*
 * Runs the slot machine: PlaySlots draws the front, then sends one menu key at a time to its
 * handler until Leave ends the game. InsertCoins moves gold into CoinsInMachine and raises the
 * shared jackpot; Pull needs coins there and hands over to PullLever, which spins, animates, pays
 * and empties the machine. SpinReels, ClassifyReels and SlotPayout hold the rules and touch
 * neither screen nor player. The drawing relies on relative cursor moves, so its text and its move
 * distances must change together.
 */
#include "casino/games/slots.h"

#include <algorithm>
#include <limits>
#include <string>

#include "casino/core/player_database.h"
#include "casino/games/game_gold.h"
#include "casino/games/game_text.h"
#include "casino/games/info_screens.h"
#include "casino/host/host_files.h"
#include "common/format.h"
#include "common/input.h"
#include "common/output.h"
#include "common/screen.h"
#include "platform/system/ascii.h"

// $ ¿ ¡ Φ ⌂ σ Σ ≡ ¥ ▓ in code page 437.
const char SlotSymbols[10] = {'$', '\xA8', '\xAD', '\xE8', '\x7F', '\xE5', '\xE4', '\xF0', '\x9D', '\xB2'};

namespace {

// Both the price of one insert and the amount it adds to the jackpot.
constexpr int32_t CoinsPerInsert = 25;
// The width given to CentrePad for the result under the reels, equal to the 17 columns of the reel
// window.
constexpr int CentreWidth = 17;

// The machine is drawn with relative cursor moves (CUU, CUD, CUF, CUB). They
// go through the kit's cursor positioning, from the kit's own cursor, so the
// kit's record of the screen stays right; the caller sees the same moves.
// Like a terminal's, the moves stop at the screen's edges.
// The machine's relative cursor moves, one sequence each, in the order the
// animation sends them.
void MoveCursorBy(Screen& s, int right, int down) { s.out->MoveCursorBy(right, down); }

void ShowMachineFront(Screen& s) {
  ClearScreen(s);
  NewLines(s, 1);
  ShowLine(s, "   `!The Zeruve'd Ovider Gambling Hall `%-- `$Slot Machines ");
  ShowLine(s, "  `0-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-");
  ShowLine(s, "  `0 The casino is filled with a vast multitude of Slot  ");
  ShowLine(s, "  `0 Machines.  Their colorful symbols and flashing lights");
  ShowLine(s, "  `0 immediately attract your attention.  You sit down at ");
  ShowLine(s, Cp437("  `0 one of the few unoccupied `@Slots...    `!┌────────────┐║ "));
  ShowLine(s, Cp437("                                         `!│[`@$`!][`@$`!][`@$`!][`@$`!]│║ "));
  ShowLine(s, Cp437("    `0(`$I`0) `%Insert `!25 `$Gold Coins.            `!│            │╝ "));
  ShowLine(s, Cp437("    `0(`$P`0) `%Pull the lever!                  `!│            │  "));
  ShowLine(s, Cp437("    `0(`$R`0) `%Read the instructions.           `!│            │╝ "));
  ShowLine(s, Cp437("    `0(`$V`0) `%View your Stats.                 `!└────────────┘  "));
  ShowLine(s, "    `0(`$L,Q`0) `%Leave the `#Slot Machine.");
  NewLines(s, 1);
}

void InsertCoins(Casino& c) {
  Screen& s = c.screen;
  int32_t gold = c.Host.Player.GoldInHand;
  if (gold >= CoinsPerInsert) {
    NewLines(s, 1);
    ShowText(s, "  `0You take `@25 ");
    // This draw uses the same generator as the reels, so it moves the sequence that a later pull
    // reads.
    ShowText(s, c.random->Unit() > 0.5 ? "`$shiny" : "`#dull");
    ShowLine(s, " `%Gold Coins `0out of your pouch, and slip them ");
    ShowLine(s, "  `0into the machine.  You have `$" + FormatGrouped(gold) + " `%Gold Coins. ");
    // Inserts add up until a pull: three of them put 75 coins at stake, and the payout multiples
    // then apply to 75.
    c.CoinsInMachine += CoinsPerInsert;
    // A hand-edited jackpot near the 32-bit limit stays at it.
    c.Config.JackpotAmount = static_cast<int32_t>(
        std::min<int64_t>(static_cast<int64_t>(c.Config.JackpotAmount) + CoinsPerInsert,
                          std::numeric_limits<int32_t>::max()));
    c.ConfigDirty = true;
    TakeGold(c, CoinsPerInsert);
    NewLines(s, 1);
    return;
  }
  NewLines(s, 1);
  if (gold == 0) {
    ShowLine(s, "    `@Oops!  `%Looks like your `$Gold Pouch `%is `#empty`%!!");
  } else {
    ShowLine(s, "   `!Alas, your pouch does not contain `$25 `0Gold Coins! ");
  }
  NewLines(s, 1);
}

// Prints nine rows and leaves the cursor at the left edge just below them. AnimatePull counts its
// first move from there, so a row added here shifts every later position.
void ShowMachine(Screen& s) {
  NewLines(s, 2);
  ShowLine(s, Cp437("              `!┌─────────────────────┐ ██"));
  ShowLine(s, Cp437("              `!│ `! ┌───┬───┬───┬───┐`!  │ ██ "));
  ShowLine(s, Cp437("              `!│ `! │   │   │   │   │`!  │ ██ "));
  ShowLine(s, Cp437("              `!│ `! └───┴───┴───┴───┘`!  │ ██ "));
  ShowLine(s, Cp437("              `!│                     │███ "));
  ShowLine(s, Cp437("              `!│                     │    "));
  ShowLine(s, Cp437("              `!│  ┌───────────────┐  │    "));
  ShowLine(s, Cp437("              `!│  └───────────────┘  │    "));
  ShowLine(s, Cp437("              `!└─────────────────────┘    "));
}

// Thirteen 100 ms pauses: the lever goes down, the reels spin and stop from
// right to left.
void AnimatePull(Screen& s, const Reels& reels) {
  DelayMs(s, 100);
  // Column 37, counted from 0, is just right of the frame, where the three cells of the lever
  // begin.
  MoveCursorBy(s, 37, -9);  // \e[9A\e[37C: the top of the lever
  // Each step writes three cells, then goes back three and down one, so it stays in the lever's
  // columns. The four steps wipe the raised arm from rows 0 to 3 of the machine.
  for (int i = 0; i < 4; ++i) {
    DelayMs(s, 100);
    ShowText(s, "   ");
    MoveCursorBy(s, -3, 1);  // \e[1B\e[3D
  }
  // Skips row 4, where the lever joins the machine; that row stays the same with the lever up or
  // down.
  MoveCursorBy(s, 0, 1);  // \e[1B
  for (int i = 0; i < 4; ++i) {
    DelayMs(s, 100);
    ShowText(s, Cp437(" ██"));
    MoveCursorBy(s, -3, 1);
  }
  // From row 9, column 37, this move and the next reach row 2, column 17, the left edge of the
  // reel window.
  MoveCursorBy(s, -20, 0);  // \e[20D
  MoveCursorBy(s, 0, -7);   // \e[7A
  ShowText(s, Cp437("`@│`!│││`@│`!│││`@│`!│││`@│`!│││`@│"));
  // The strip of bars is 17 cells wide and ends at column 34. Three more make 37, so the loop's
  // first seven back land on column 30, inside reel 4.
  MoveCursorBy(s, 3, 0);  // \e[3C
  // Seven back and three written is a net four to the left, the spacing of the reels: they are
  // filled at columns 30, 26, 22 and 18.
  for (int reel = 3; reel >= 0; --reel) {
    MoveCursorBy(s, -7, 0);  // \e[7D
    ShowText(s, std::string(" `$") + SlotSymbols[reels[reel]] + " ");
    DelayMs(s, 100);
  }
  // Ends at row 4, column 18, where PullLever writes the result and from where its own moves
  // count.
  MoveCursorBy(s, -3, 2);  // \e[2B\e[3D: below the reel window
}

void PullLever(Casino& c) {
  Screen& s = c.screen;
  // The reels are settled before anything is drawn; the animation only reveals them.
  Reels reels = SpinReels(*c.random);
  ShowMachine(s);
  AnimatePull(s, reels);

  int32_t coins = c.CoinsInMachine;
  SlotOutcome outcome = ClassifyReels(reels);
  int64_t payout = SlotPayout(outcome, coins, c.Config.JackpotAmount);
  switch (outcome) {
    case SlotOutcome::Nothing:
      ShowText(s, CentrePad(" `0S O R R Y.`0", CentreWidth));
      break;
    case SlotOutcome::Times4:
      ShowText(s, CentrePad("`#" + FormatGrouped(CreditGold(c, payout)) + "`!", CentreWidth));
      break;
    case SlotOutcome::Times20:
      ShowText(s, CentrePad("`$" + FormatGrouped(CreditGold(c, payout)) + "`!", CentreWidth));
      break;
    case SlotOutcome::Times40:
      ShowText(s, CentrePad(" `$" + FormatGrouped(CreditGold(c, payout)) + "`!", CentreWidth));
      break;
    case SlotOutcome::Jackpot: {
      ShowText(s, CentrePad("`@J A C K P O T !`!", CentreWidth));
      // Makes the same strict comparison as SlotPayout and must run before JackpotAmount is
      // overwritten below. With 25 coins the limit is 10,000: a jackpot of 12,000 is paid as it
      // stands, while one of 9,000 pays 10,000. The answer changes only how the figure is printed.
      bool jackpotPaid = c.Config.JackpotAmount > 400 * static_cast<int64_t>(coins);
      int32_t credited = CreditGold(c, payout);
      MoveCursorBy(s, -15, 1);  // \e[1B\e[15D
      ShowText(s, (jackpotPaid ? "  " : " `$") + FormatGrouped(credited));
      // The next jackpot grows on from the amount just paid.
      c.Config.JackpotAmount = static_cast<int32_t>(
          std::min<int64_t>(payout, std::numeric_limits<int32_t>::max()));
      // A line of CASINO.DAT: a line end in the name would make lines of
      // its own there (a jackpot of the winner's choosing).
      c.Config.JackpotWinner = WithControlBytesBlanked(c.Host.Player.Name);
      c.JackpotWon = true;
      c.ConfigDirty = true;
      break;
    }
  }
  MoveCursorBy(s, 0, 4);  // \e[4B\r\n: below the machine
  NewLines(s, 1);
  // Emptied after a loss as well as a win, so the next pull needs a new insert.
  c.CoinsInMachine = 0;
  if (payout > 0) {
    ShowLine(s, "  `!Notice:  `%You won `$" + FormatGroupedWide(payout) + " `0Gold Coins!! ");
  }
}

void Pull(Casino& c) {
  Screen& s = c.screen;
  if (c.CoinsInMachine > 0) {
    PullLever(c);
  } else {
    NewLines(s, 1);
    ShowLine(s, " `!You pull as hard as you can on the lever, but it refuses to ");
    ShowLine(s, " `!budge.  You decide that it won't work unless you put some ");
    ShowLine(s, " `$Gold Coins `!in it.  Something tells you to press `$I. ");
  }
  NewLines(s, 1);
  ShowLine(s, "  `0You have `$" + FormatGrouped(c.Host.Player.GoldInHand) + " `%Gold Coins `0now.");
  NewLines(s, 1);
}

void ReadInstructions(Casino& c) {
  Screen& s = c.screen;
  NewLines(s, 1);
  ShowLine(s, c.random->Unit() > 0.5 ? "    `0You blow the layer of dust off of the fine print. "
                                     : "    `#You wipe the layer of dust off of the fine print. ");
  ShowLine(s, "  `!  Squinting your eyes, you can make out the words: ");
  NewLines(s, 1);
  ShowLine(s, "  `%This is a progressive Slot Machine.  The jackpot increases ");
  ShowLine(s, "  `%whenever gold is inserted into the machine.   Payoff is as ");
  ShowLine(s, "  `%follows:  {  denotes anything) ");
  NewLines(s, 1);
  // These percentages repeat the multiples in SlotPayout (4, 20, 40 and 400), so the two must
  // change together.
  ShowLine(s, "  `@   $ * * *  `%=  `! 400% payoff ");
  ShowLine(s, "  `@   $ $ * *  `%=  `! 2,000% payoff ");
  ShowLine(s, "  `@   $ $ $ *  `%=  `! 4,000% payoff ");
  ShowLine(s, "  `@   $ $ $ $  `%=  `! 40,000% payoff or JACKPOT! `%(whichever is more) ");
  NewLines(s, 1);
  std::string symbols = "  `%There are ten possible symbols: `# ";
  // The symbols are already code page 437 bytes, so they are sent as they are and not through
  // Cp437.
  for (char symbol : SlotSymbols) symbols += std::string(1, symbol) + " ";
  ShowLine(s, symbols + std::string(10, ' '));
  ShowLine(s, "  `@The Slot Machine requires ANSI graphics.                      ");
  NewLines(s, 1);
  MorePrompt(s);
}

void ShowStats(Casino& c) {
  NewLines(c.screen, 1);
  ShowLine(c.screen, "  `%Displaying your Stats in 2 seconds.");
  DelayMs(c.screen, 2000);
  ShowPlayerStats(c);
}

void Leave(Casino& c) {
  Screen& s = c.screen;
  NewLines(s, 1);
  ShowLine(s, "  `0You get up from your stool, and leave the Slot Machines area.");
  NewLines(s, 1);
  ShowLine(s, "  `!Clearing screen in 3 seconds.");
  DelayMs(s, 3000);
  ClearScreen(s);
  // Leaving does not clear CoinsInMachine; only a pull does. Both player records are written here.
  CommitHostPlayer(c, Durability::OnDisk);
  SaveCasinoPlayer(c, Durability::OnDisk);
}

}  // namespace

Reels SpinReels(Random& random) {
  Reels reels{};
  for (int& reel : reels) reel = static_cast<int>(random.Below(10));
  return reels;
}

// Counts "$" from the left and stops at the first other symbol: reels 0, 0, 7, 0 give a run of 2
// and so Times20, and the last "$" counts for nothing. The length test comes first, so reels[4] is
// not read when all four match.
SlotOutcome ClassifyReels(const Reels& reels) {
  int run = 0;
  while (run < 4 && reels[run] == 0) ++run;
  // Indexed by the run, so the order matters. Out of 10,000 pulls the five entries can expect
  // 9,000, 900, 90, 9 and 1.
  static constexpr SlotOutcome ByRun[5] = {SlotOutcome::Nothing, SlotOutcome::Times4,
                                           SlotOutcome::Times20, SlotOutcome::Times40,
                                           SlotOutcome::Jackpot};
  return ByRun[run];
}

// While the jackpot is at most 400 times the coins, a pull returns 61.6 percent of the stake on
// average: 36 from Times4, 18 from Times20, 3.6 from Times40 and 4 from Jackpot.
int64_t SlotPayout(SlotOutcome outcome, int32_t coins, int32_t jackpot) {
  // Widened first, since 400 times more than 5,368,709 coins would overflow 32 bits.
  int64_t n = coins;
  switch (outcome) {
    case SlotOutcome::Nothing: return 0;
    case SlotOutcome::Times4: return 4 * n;
    case SlotOutcome::Times20: return 20 * n;
    case SlotOutcome::Times40: return 40 * n;
    case SlotOutcome::Jackpot: return jackpot > 400 * n ? jackpot : 400 * n;
  }
  return 0;
}

void PlaySlots(Casino& c) {
  Screen& s = c.screen;
  ShowMachineFront(s);
  for (;;) {
    ShowText(s, "  `$Choose a Slot Menu option: `![`0I,P,R,V,L,Q`!] `@ ");
    char key = ReadMenuKey(s, "PIRVLQ");
    EchoKey(s, key);
    switch (key) {
      case 'I': InsertCoins(c); break;
      case 'P': Pull(c); break;
      case 'R': ReadInstructions(c); break;
      case 'V': ShowStats(c); break;
      // Stands for L and Q. A letter added to the ReadMenuKey list without its own case would also
      // end the game here.
      default: Leave(c); return;
    }
    ShowLine(s, "  `%Your Options are: ");
    ShowLine(s, "    `#I: `%Insert 25 Coins;  `#P: `%Pull Lever;  `#R: `%Read the ");
    ShowLine(s, "    `%instructions.  `#V: `%View Stats.  `#L/Q: `%Quit playing.");
    NewLines(s, 1);
  }
}
