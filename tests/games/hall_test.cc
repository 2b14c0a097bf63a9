/*
 * Drives the casino's main menu from a script of typed keys and checks what the caller saw, how
 * long the program paused and what reached the record files. Each test builds a ServiceWorld,
 * opens it, types keys and runs CasinoHall. A run ends in one of two ways: OutOfKeys when the hall
 * wants a key the script no longer has, or ProgramEnd when the hall returns a way out and
 * LeaveCasino acts on it. The number of prompts in the transcript then tells how often the menu
 * was reached.
 */
#include "casino/games/hall.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "casino/visit/visit.h"
#include "common/screen.h"
#include "tests/games/service_world.h"

namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// The trailing blank is part of the prompt in the transcript. The virtual screen's text comes
// without blanks at the ends of its rows, so the screen comparison below has the same line without
// it.
const char* const Prompt = "  What is your choice? [1,2,3,4,5,6,7,8,9,A,Q,V,X] ";
const char* const EntryFirstLine = "    The Zeruve'd Ovider Gambling Hall -- Main Area \n";

TEST(Hall, EntryTextAndMenuAsTheCallerSeesThem) {
  ServiceWorld w;
  w.Open();
  // With no keys typed, the hall stops at its first prompt and leaves the entry screen standing
  // for the checks.
  EXPECT_THROW(CasinoHall(w.t.c), OutOfKeys);
  EXPECT_EQ(w.t.door.screen.Text(),
            "\n"
            "    The Zeruve'd Ovider Gambling Hall -- Main Area\n"
            "    -=-=-=-=-=-=--=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-\n"
            "    As you enter the bustling Casino, your ears are filled with the\n"
            "    noise of slot machines making \"Ching Ching!\" noises and money\n"
            "    spilling out onto the floor somewhere.  The air is full of smoke\n"
            "    and the voices of fellow gamblers.\n"
            "\n"
            "    You are inside the TARN Gambling Casino.\n"
            "\n"
            "    These are your options in the Casino:  Pick one.\n"
            "\n"
            "    1:   Use a Roulette Wheel.  2:   View IGM Credits.\n"
            "    3:   Use a Slot Machine.    4:   Play BlackJack.\n"
            "    5,V: View your Stats.       6:   Visit the Bank.\n"
            "    7:   Trade Kids for Gems.   8,Q: Return to TARN.\n"
            "    9:   Get Armour Polished.  (Usable once per visit)\n"
            "    A:   Get Weapon Sharpened. (Usable once per visit)\n"
            "    X: Use \"Fast Exit\".  Skips Stats and Usage Reports screens.\n"
            "\n"
            "  What is your choice? [1,2,3,4,5,6,7,8,9,A,Q,V,X]");
  // At takes the column, then the row, both counted from 1. Row 1 is the blank line, so the hall's
  // name starts at column 5 of row 2, and the first menu line is row 13.
  EXPECT_EQ(w.t.door.screen.At(5, 2).Fg, Yellow);       // the hall's name
  EXPECT_EQ(w.t.door.screen.At(5, 13).Fg, White);       // a menu key
  EXPECT_EQ(w.t.door.screen.At(10, 13).Fg, LightGreen); // its meaning
}

TEST(Hall, KeysOutsideTheMenuAreIgnored) {
  ServiceWorld w;
  w.Open();
  w.Type("0bZ!\r -qz");  // only the q counts, after the rest was ignored
  EXPECT_THROW(LeaveCasino(w.t.c, CasinoHall(w.t.c)), ProgramEnd);
  EXPECT_EQ(Occurrences(w.Transcript(), Prompt), 1);
  // The choice is echoed as a capital although a small q was typed.
  EXPECT_THAT(w.Transcript(), HasSubstr(std::string(Prompt) + "  Q\n"));
  // The z after the choice must stay in the queue: leaving reads no further key.
  EXPECT_EQ(w.t.door.keys, std::deque<char>{'z'});
}

// Each key, in either case, reaches its screen: the text that shows it.
struct Choice {
  const char* name;
  std::string keys;  // the choice and whatever its screen reads
  std::string echo;
  std::string shown;
  bool ends;         // the visit ends
};

// The keys after the choice answer the prompts of the screen it leads to. With too few of them the
// script runs out inside that screen, and the second menu prompt the test counts never appears.
const std::vector<Choice> Choices = {
    {"Credits", "2 ", "  2\n", "First new event added 11/28/07: Trade Kids for Gems.", false},
    {"Stats5", "5  ", "  5\n", "    Brannoc's Stats...", false},
    {"StatsV", "V  ", "  V\n", "    Brannoc's Stats...", false},
    {"StatsLowerV", "v  ", "  V\n", "    Brannoc's Stats...", false},
    {"Bank", "6q ", "  6\n", "  You say goodbye, and leave the Bank's office.\n", false},
    {"KidsTrade", "7 ", "  7\n", "  Lady Morwen will buy Kids for 25 Gems per Child.\n", false},
    {"ArmourSmith", "9  ", "  9\n", "  You are granted access to the Armour Smith event.\n", false},
    {"WeaponSmith", "A  ", "  A\n", "  You are granted access to the Weapons Smith event.\n", false},
    {"WeaponSmithLower", "a  ", "  A\n", "  You are granted access to the Weapons Smith event.\n", false},
    {"Exit8", "8", "  8\n", "  Running IGM Exit process now.\n", true},
    {"ExitQ", "Q", "  Q\n", "  Running IGM Exit process now.\n", true},
    {"ExitLowerQ", "q", "  Q\n", "  Running IGM Exit process now.\n", true},
    {"FastExit", "X", "  X\n", "  So you want to leave this wondrous domain, and in a\n", true},
    {"FastExitLower", "x", "  X\n", "  So you want to leave this wondrous domain, and in a\n", true},
};

class HallChoice : public ::testing::TestWithParam<Choice> {};

TEST_P(HallChoice, ReachesItsScreenAndComesBackToTheMenu) {
  const Choice& k = GetParam();
  ServiceWorld w;
  w.Open();
  w.Type(k.keys);
  if (k.ends) {
    // CasinoHall returns only when the caller chose a way out, and LeaveCasino takes that result
    // and ends the program.
    EXPECT_THROW(LeaveCasino(w.t.c, CasinoHall(w.t.c)), ProgramEnd);
    EXPECT_EQ(Occurrences(w.Transcript(), Prompt), 1);
  } else {
    // Back at the menu the script has run out.
    EXPECT_THROW(CasinoHall(w.t.c), OutOfKeys);
    // One prompt on entry and one after coming back.
    EXPECT_EQ(Occurrences(w.Transcript(), Prompt), 2);
    EXPECT_TRUE(w.Transcript().ends_with(Prompt));
    // Coming back from these screens repeats the menu but not the entry text.
    EXPECT_EQ(Occurrences(w.Transcript(), EntryFirstLine), 1);
  }
  EXPECT_THAT(w.Transcript(), HasSubstr(std::string(Prompt) + k.echo));
  EXPECT_THAT(w.Transcript(), HasSubstr(k.shown));
  EXPECT_TRUE(w.t.door.keys.empty());
}

// The names become part of the test names, so GoogleTest needs them unique and made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Keys, HallChoice, ::testing::ValuesIn(Choices),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Hall, EachSmithOnlyOncePerVisitAndTheGatesAreIndependent) {
  ServiceWorld w;
  // Fields of the stored record are set before Open, here the level as a two-byte value.
  w.Host(AtLevel, 2, 1);
  w.Open();
  // Armour smith (two MORE prompts), armour refused (one), weapon smith
  // (two), weapon refused (one).
  w.Type("9  9 A  a ");
  EXPECT_THROW(CasinoHall(w.t.c), OutOfKeys);

  const std::string& out = w.Transcript();
  EXPECT_EQ(Occurrences(out, "  You are granted access to the Armour Smith event.\n"), 1);
  EXPECT_EQ(Occurrences(out, "  You are granted access to the Weapons Smith event.\n"), 1);
  EXPECT_EQ(Occurrences(out, "  Returning to the Main Menu in 4 seconds.\n"), 2);
  // The two refusals are not laid out alike: this one has a blank line before its MORE prompt, the
  // weapon smith's has none.
  EXPECT_THAT(out, HasSubstr(std::string(Prompt) + "  9\n\n"
                             "  Access denied.  Try some other event during your visit.\n"
                             "  You may see the Armour Smith again on your next visit.\n\n"
                             "  <MORE>"));
  EXPECT_THAT(out, HasSubstr(std::string(Prompt) + "  A\n\n"
                             "  Access denied.  Try some other event during your visit.\n"
                             "  You may see the Weapons Smith again on your next visit.\n"
                             "  <MORE>"));
  EXPECT_TRUE(w.t.c.Flags.ArmourEventUsed);
  EXPECT_TRUE(w.t.c.Flags.WeaponEventUsed);
  // One gain from each smith reached the files.
  EXPECT_EQ(w.PlayerFile(), w.PlayerFileWith({{AtDefence, 2, 104}, {AtStrength, 2, 103}}));
  EXPECT_EQ(w.DayFile(), w.DayFileWith({{AtDefenceGained, 2, 4}, {AtStrengthGained, 2, 3}}));
  // One prompt on entry and one after each of the four choices.
  EXPECT_EQ(Occurrences(out, Prompt), 5);
}

TEST(Hall, TheTwoRefusalsDifferInColourAndPause) {
  ServiceWorld w;
  w.Open();
  // Setting the flags by hand reaches the refusals without running the events, whose own pauses
  // would add to the measured time.
  w.t.c.Flags.ArmourEventUsed = true;
  w.t.c.Flags.WeaponEventUsed = true;

  w.Type("9");
  // Only the difference counts, so time slept before the hall starts does not matter.
  int64_t slept = w.t.clock.SleptMs();
  EXPECT_THROW(CasinoHall(w.t.c), OutOfKeys);  // at the MORE prompt
  EXPECT_EQ(w.t.clock.SleptMs() - slept, 1'500);  // the echo alone
  // The cursor rests on the MORE line. Above it come a blank row and the "You may see" row, so the
  // "Access denied" row is three up.
  EXPECT_EQ(w.t.door.screen.At(3, w.t.door.screen.CursorRow() - 3).Fg, LightRed);

  // A second world gives the weapon smith's refusal a clock and screen of its own.
  ServiceWorld v;
  v.Open();
  v.t.c.Flags.WeaponEventUsed = true;
  v.Type("A");
  slept = v.t.clock.SleptMs();
  EXPECT_THROW(CasinoHall(v.t.c), OutOfKeys);
  EXPECT_EQ(v.t.clock.SleptMs() - slept, 3'000);  // the echo and the refusal's pause
  // Without the blank row the "Access denied" line is two rows above the prompt, not three.
  EXPECT_EQ(v.t.door.screen.At(3, v.t.door.screen.CursorRow() - 2).Fg, LightMagenta);
}

TEST(Hall, SmithGateTimesAroundTheEvent) {
  ServiceWorld w;
  w.Open();
  w.Type("A  ");
  int64_t slept = w.t.clock.SleptMs();
  EXPECT_THROW(CasinoHall(w.t.c), OutOfKeys);
  // Echo 1.5 s, access 2.5 s, the smith's own 3 s, the return's 4 s.
  EXPECT_EQ(w.t.clock.SleptMs() - slept, 11'000);
  // After the event the menu comes back without the entry text.
  EXPECT_THAT(w.Transcript(), HasSubstr("  Returning to the Main Menu in 4 seconds.\n\n\n" +
                                        std::string("    These are your options")));
}

TEST(Hall, ReturnFromTheSlotMachineShowsTheEntryTextAgain) {
  ServiceWorld w;
  w.Open();
  // Each trip: into the machine, and straight out again with L.
  w.Type("3L3L3L");
  EXPECT_THROW(CasinoHall(w.t.c), OutOfKeys);
  // The slot machine differs from the other trips: the entry text shows once on arrival and once
  // after each of three returns, which makes four.
  EXPECT_EQ(Occurrences(w.Transcript(), EntryFirstLine), 4);
  EXPECT_EQ(Occurrences(w.Transcript(), Prompt), 4);
}

TEST(Hall, OtherChoicesShowOnlyTheMenuAgain) {
  ServiceWorld w;
  w.Open();
  // Two trips to the Blackjack table, each left with a bet of zero; every
  // game shuffles a fresh deck (104 swaps of two draws).
  w.t.random.below.assign(2 * 208, 0);
  w.Type("40\r 40\r ");
  EXPECT_THROW(CasinoHall(w.t.c), OutOfKeys);
  EXPECT_EQ(Occurrences(w.Transcript(), EntryFirstLine), 1);
  EXPECT_EQ(Occurrences(w.Transcript(), Prompt), 3);
  EXPECT_EQ(Occurrences(w.Transcript(), "You sit down at a nearby Blackjack table."), 2);
}

TEST(Hall, KeyOneLeadsToTheRouletteWheel) {
  ServiceWorld w;
  w.Open();
  // A bet of zero leaves the wheel; the hall's prompt then wants a key.
  w.Type("10\r ");
  EXPECT_THROW(CasinoHall(w.t.c), OutOfKeys);
  EXPECT_EQ(Occurrences(w.Transcript(), "You walk over to one of the large colorful Roulette wheels."), 1);
  EXPECT_EQ(Occurrences(w.Transcript(), Prompt), 2);
}

TEST(Hall, FastExitTextThenTheFastExit) {
  ServiceWorld w;
  w.Open();
  w.Type("X");
  EXPECT_THROW(LeaveCasino(w.t.c, CasinoHall(w.t.c)), ProgramEnd);
  // Some of these lines end in a blank, which is why the transcript is compared and not the
  // screen.
  EXPECT_THAT(w.Transcript(),
              HasSubstr("\n"
                        "  So you want to leave this wondrous domain, and in a\n"
                        "  big hurry, huh?  OK-dokey, your wish is granted.  Don't \n"
                        "  forget to change your undies if you wet yourself while \n"
                        "  running away from monsters in the Forest. <G>. Goodbye. \n"
                        "\n"
                        "  = = = = ="));
  // The fast exit must not pass through the text of the ordinary one.
  EXPECT_THAT(w.Transcript(), Not(HasSubstr("Running IGM Exit process now.")));
  EXPECT_TRUE(w.t.c.Flags.ExitCompleted);
}

}  // namespace
