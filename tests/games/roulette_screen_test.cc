// The Roulette wheel as the caller's screen shows it: chosen rows as text
// and the colour of every character on them, so a wrong colour code in a
// wheel text fails as surely as a wrong word.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "casino/games/roulette.h"
#include "tests/games/game_fixture.h"
#include "tests/support/screen_rows.h"

namespace {

using RouletteScreenTest = GameTest;

// 1,000 in hand; the wheel starts on ODD and the number 50. Each case stops
// where the wheel waits for a key the script does not hold, and reads the
// screen of that moment.
TEST_F(RouletteScreenTest, EachScreenShowsItsTextsInTheirColours) {
  struct Case {
    const char* name;
    int32_t gold;
    std::vector<uint32_t> results;  // 1 to 100, one a spin
    std::string keys;
    std::vector<ScreenRow> rows;
  } cases[] = {
      // " ROULETTE" is nine characters wide: centred, it starts at column 36.
      {"menu on arrival", 1000, {}, "10\r",
       {{"                                    ROULETTE",
         "                                    !!!!!!!!"},
        {"", ""},
        {"        You have 1,000 Gold Coins on Hand.",
         "        ### #### !!!!! $$$$ $$$$$ ## #####"},
        {"  [1] Your Bet is 10 Gold Coins",
         "  $$$ $$$$ $$$ %% !! 0000 00000"},
        {"        Use option 1 to change the bet amount.",
         "        %%% %%%%%% $ %% %%%%%% %%% %%% %%%%%%%"},
        {"  [2] You have selected ODD numbers.",
         "  $$$ %%% %%%% %%%%%%%% $$$ %%%%%%%%"},
        {"  [3] You have selected the number 50",
         "  $$$ %%% %%%% %%%%%%%% %%% %%%%%% !!"},
        {"", ""},
        {"  [S] SPIN THE WHEEL!",
         "  $$$ 0000 000 000000"},
        {"  [V] View Amount of Gold Won/Lost so far.",
         "  $$$ 0000 000000 00 0000 00000000 00 0000"},
        {"  [L,Q] Leave Roulette",
         "  $@@@$ !!!!! !!!!!!!!"},
        {"", ""},
        {" >",
         " !"}}},

      // A day with nothing won shows LOST 0; the typed amount echoes in
      // the prompt's Yellow.
      {"bet entry from the menu", 1000, {}, "10\r125",
       {{" > 1",
         " ! @"},
        {"", ""},
        {"", ""},
        {"                         Making a Bet, or Changing one:",
         "                         @@@@@@ @ @@@@ @@ @@@@@@@@ @@@@"},
        {"", ""},
        {"  Your bet must be a whole number greater than zero.  Enter",
         "  #### ### #### ## # ##### ###### ####### #### #####  #####"},
        {"  Zero as your bet to leave Roulette.",
         "  $$$$ ## #### ### ## ##### @@@@@@@@@"},
        {"", ""},
        {"  You have LOST 0 Gold Coins so far today.",
         "  !!! !!!! #### $ %%%% %%%%% !! !!! !!!!!!"},
        {"", ""},
        {" You have 1,000 Gold on Hand.",
         " ### #### !!!!! %%%% %% %%%%%"},
        {" Your Bet: (0 to quit)> 25",
         " %%%% %%%% %# ## ####%@ $$"}}},

      {"both wagers win on ODD 7", 1000, {7}, "10\r37\rS",
       {{" You give the wheel a great big yank.........  It lands on 7!",
         " $$$ $$$$ $$$ $$$$$ $ $$$$$ $$$ $$$$$$$$$$$$$  $$ $$$$$ $$ %$"},
        {"", ""},
        {"   Congratulations!  The number is ODD!   You WIN 10 !",
         "   !!!!!!!!!!!!!!!!  %%% %%%%%% %% ####   @@@ $$$ %% #"},
        {"", ""},
        {"   C O N G R A T U L A T I O N S!!",
         "   9 9 9 9 9 9 9 9 9 9 9 9 9 9 999"},
        {"", ""},
        {" Your WINNINGS are 250 Gold !",
         " $$$$ %%%%%%%% $$$ !!! $$$$ #"}}},

      {"EVEN 8 loses on 5", 1000, {5}, "10\r238\rS",
       {{" You give the wheel a great big yank.........  It lands on 5!",
         " $$$ $$$$ $$$ $$$$$ $ $$$$$ $$$ $$$$$$$$$$$$$  $$ $$$$$ $$ %$"},
        {"     Sorry, you did not win.",
         "     !!!!!! !!! !!! !!! !!!!"},
        {"", ""},
        {"                                    ROULETTE",
         "                                    !!!!!!!!"},
        {"", ""},
        {"        You have 990 Gold Coins on Hand.",
         "        ### #### !!! $$$$ $$$$$ ## #####"},
        {"  [1] Your Bet is 10 Gold Coins",
         "  $$$ $$$$ $$$ %% !! 0000 00000"},
        {"        Use option 1 to change the bet amount.",
         "        %%% %%%%%% $ %% %%%%%% %%% %%% %%%%%%%"},
        {"  [2] You have selected EVEN numbers.",
         "  $$$ %%% %%%% %%%%%%%% $$$$ %%%%%%%%"},
        {"  [3] You have selected the number 8",
         "  $$$ %%% %%%% %%%%%%%% %%% %%%%%% !"}}},

      // A refused spin shows its line and the menu again, without a yank.
      {"a bet above the gold in hand is refused", 500, {}, "600\rS",
       {{" > S",
         " ! @"},
        {"", ""},
        {"", ""},
        {" Alas, but you cannot aford such a high bet!",
         " !!!!! !!! !!! !!!!!! !!!!! !!!! ! !!!! !!!!"},
        {"", ""},
        {"                                    ROULETTE",
         "                                    !!!!!!!!"},
        {"", ""},
        {"        You have 500 Gold Coins on Hand.",
         "        ### #### !!! $$$$ $$$$$ ## #####"},
        {"  [1] Your Bet is 600 Gold Coins",
         "  $$$ $$$$ $$$ %% !!! 0000 00000"}}},

      {"a bet below 1 is refused", 1000, {}, "-5\rS",
       {{" > S",
         " ! @"},
        {"", ""},
        {"", ""},
        {" Your bet must be greater than zero!",
         " $$$$ $$$ $$$$ $$ $$$$$$$ $$$$ $$$$$"},
        {"", ""},
        {"                                    ROULETTE",
         "                                    !!!!!!!!"}}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    t.door.screen.Clear();
    t.random.below.clear();
    c.Host.Player.GoldInHand = k.gold;
    c.Player.GoldWonLost = 0;
    for (uint32_t r : k.results) t.random.below.push_back(r - 1);
    t.door.Type(k.keys);
    EXPECT_THROW(PlayRoulette(c), OutOfKeys);
    EXPECT_TRUE(t.random.below.empty()) << "spins left over";
    ExpectRows(t.door.screen, k.rows);
  }
}

}  // namespace
