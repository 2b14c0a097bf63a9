// The Blackjack table as the caller's screen shows it: chosen rows as text
// and the colour of every character on them, so a wrong colour code in a
// table text fails as surely as a wrong word.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "casino/games/blackjack.h"
#include "tests/games/game_fixture.h"
#include "tests/support/screen_rows.h"

namespace {

// Each pair is rank and suit: rank runs from 1 for an ace to 13 for a king, and suits 0 to 3 are
// Hearts, Spades, Diamonds and Clubs. StackDeck searches a fresh deck for exactly these pairs, so
// a pair outside those ranges would never be found.
constexpr Card AceH{1, 0}, SevenC{7, 3}, EightH{8, 0}, EightS{8, 1}, NineH{9, 0}, NineD{9, 2},
    TenH{10, 0}, TenS{10, 1}, KingS{13, 1};

using BlackjackScreenTest = GameTest;

// Bet 100 with 1,000 in hand. Each case stops where the table waits for a
// key the script does not hold, and reads the screen of that moment.
TEST_F(BlackjackScreenTest, EachScreenShowsItsTextsInTheirColours) {
  struct Case {
    const char* name;
    // The first pair belongs to the dealer. TenH, SevenC, TenS, NineD therefore gives the dealer
    // 17 and the player 19, while the same cards with SevenC and NineD exchanged turn the win into
    // a loss.
    std::vector<Card> cards;  // dealer, dealer, player, player
    // Read key by key, "100\rS 1250" bets 100, stands, answers the MORE prompt with the blank,
    // picks menu option 1 and types 250. No Enter follows, so the bet prompt is still open when
    // the keys run out.
    std::string keys;
    // Each row pairs a text with a mask of the same layout. A mask character is the one that
    // follows the backquote in the table's colour codes, so $ under a digit means the digit was
    // written after `$. Blanks in the text have blanks in the mask.
    std::vector<ScreenRow> rows;
  } cases[] = {
      {"table menu after a won game", {TenH, SevenC, TenS, NineD}, "100\rS ",
       {{"  BLACKJACK MENU:",
         "  !!!!!!!!! !!!!!"},
        {"  ==========================================================",
         "  %%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%"},
        {"", ""},
        {"  You have 1,100 Gold Coins on Hand.",
         "  ### #### !!!!! $$$$ $$$$$ ## #####"},
        {"", ""},
        {"  [1]   Your Bet is 100 Gold Coins",
         "  $$$   0000 000 %% !!! 0000 00000"},
        {"        Use option 1 to change the bet amount.",
         "        %%% %%%%%% $ %% %%%%%% %%% %%% %%%%%%%"},
        {"", ""},
        {"  [S]   Start playing Blackjack.",
         "  $$$   00000 0000000 !!!!!!!!!!"},
        {"  [V]   View Amount of Gold Won/Lost so far.",
         "  $$$   0000 000000 00 0000 00000000 00 0000"},
        {"  [L,Q] Leave the Blackjack table.",
         "  $$$$$ 00000 000 !!!!!!!!! 000000"},
        {"", ""},
        {"  Enter menu code: >",
         "  !!!!! !!!! !!!!! $"}}},

      // The heading is centred on its length with its four leading blanks;
      // the typed amount echoes in the prompt's Yellow.
      {"bet entry with the day's win", {TenH, SevenC, TenS, NineD}, "100\rS 1250",
       {{"                          Making a Bet, or Changing one:",
         "                          @@@@@@ @ @@@@ @@ @@@@@@@@ @@@@"},
        {"", ""},
        {"  The dealer looks up, and asks you how much you want to bet.",
         "  %%% %%%%%% %%%%% %%% %%% %%%% %%% %%% %%%% %%% %%%% %% %%%%"},
        {"", ""},
        {"  Your bet must be a whole number greater than zero.  Enter",
         "  %%%% %%% %%%% %% % %%%%% %%%%%% %%%%%%% %%%% %%%%%  %%%%%"},
        {"  Zero as your bet to leave Blackjack.",
         "  $$$$ %% %%%% %%% %% %%%%% @@@@@@@@@@"},
        {"", ""},
        {"  You have WON 100 Gold Coins so far today.",
         "  !!! !!!! @@@ $$$ %%%% %%%%% !! !!! !!!!!!"},
        {"", ""},
        {"  You have 1,100 Gold on Hand.",
         "  ### #### !!!!! %%%% %% %%%%%"},
        {"", ""},
        {"  Your Bet: (0 to quit)> 250",
         "  %%%% %%%% %# ## ####%@ $$$"}}},

      {"won on the higher total", {TenH, SevenC, TenS, NineD}, "100\rS",
       {{"  Your cards total 19 points.",
         "  %%%% %%%%% %%%%% $$ %%%%%%%"},
        {"  The Dealer's cards total 17 points.",
         "  %%% %%%%%%%% %%%%% %%%%% $$ %%%%%%%"},
        {"", ""},
        {"  You have WON the game!",
         "  000 0000 $$$ 000 00000"},
        {"", ""},
        {"  You receive 200 Gold Coins from the dealer.",
         "  !!! !!!!!!! $$$ %%%% %%%%% !!!! !!! !!!!!!!"}}},

      {"lost on the lower total", {TenH, NineD, TenS, SevenC}, "100\rS",
       {{"  Your cards total 17 points.",
         "  %%%% %%%%% %%%%% $$ %%%%%%%"},
        {"  The Dealer's cards total 19 points.",
         "  %%% %%%%%%%% %%%%% %%%%% $$ %%%%%%%"},
        {"", ""},
        {"   The Dealer has WON!  You LOSE 100 Gold.",
         "   ### ###### ### $$$$  !!! @@@@ $$$ %%%%%"}}},

      {"dealer natural", {AceH, KingS, NineH, SevenC}, "100\r",
       {{"  However, the dealer's two cards are worth 21 points.",
         "  %%%%%%%% %%% @@@@@@@@ 000 %%%%% %%% %%%%% $$ %%%%%%%"},
        {"  You don't get the chance to draw any other cards.",
         "  %%% %%%%% %%% %%% %%%%%% %% %%%% %%% %%%%% %%%%%%"},
        {"", ""},
        {"  The dealer has BLACKJACK!!   You LOST this round.",
         "  $$$ $$$$$$ $$$ !!!!!!!!!!!   %%% #### %%%% %%%%%%"},
        {"", ""},
        {"  You lost your bet of 100 Gold Coins.",
         "  %%% %%%% %%%% %%% %% @@@ %%%% %%%%%%"}}},

      // A blank printed before the line puts the congratulations at column 5.
      {"player natural", {TenH, NineD, AceH, KingS}, "100\r",
       {{"  The dealer's hand is worth 19 points.",
         "  ### ######## %%%% %% %%%%% $$ 0000000"},
        {"    Congratulations!  You have BLACKJACK!!",
         "    $$$$$$$$$$$$$$$$  @@@ @@@@ !!!!!!!!!!!"},
        {"   You WON 266 Gold!",
         "   000 ### !!! $$$$$"}}},

      {"push", {TenH, EightH, TenS, EightS}, "100\rS",
       {{"    It is a Push, No winner.",
         "    $$ $$ $ $$$$$ $$ $$$$$$$"},
        {"", ""},
        {"  The dealer hands you the Gold that you had bet.",
         "  000 000000 00000 000 000 %%%% 0000 000 000 0000"},
        {"  The amount you receive is:  100 Gold Coins.",
         "  000 000000 000 0000000 000  $$$ %%%% %%%%%%"}}},
  };
  // All cases share one casino, so whatever the previous case left behind has to be reset before
  // the next begins. The typed keys need no reset, because a case ends only once they are used up.
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    t.door.screen.Clear();
    t.random.below.clear();
    // The first case ends with 1,100 in hand. Without this line the second would win on top of
    // that and its row "You have 1,100 Gold on Hand." would fail.
    c.Host.Player.GoldInHand = 1000;
    // The day's tally would add up in the same way: the first two cases each win 100, and the
    // second expects to read 100, not 200.
    c.Player.GoldWonLost = 0;
    // One stacked deck is 208 draws, enough for the single game that each case plays.
    AppendScript(t.random.below, StackDeck(k.cards));
    t.door.Type(k.keys);
    // The exception is the expected end of every case. It leaves the game at the prompt that found
    // no key, before anything further can be drawn over the rows under test.
    EXPECT_THROW(PlayBlackjack(c), OutOfKeys);
    ExpectRows(t.door.screen, k.rows);
  }
}

}  // namespace
