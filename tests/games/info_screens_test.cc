// The credits and the statistics screen, read off the virtual screen a
// caller sees.
#include "casino/games/info_screens.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "casino/records/host_player.h"
#include "common/format.h"
#include "tests/support/fakes.h"
#include "tests/support/stats_player.h"

namespace {

// A casino with a known player and fixed limits, plus readers for the two halves of the statistics
// screen. It does not depend on GoogleTest, so the table tests can build a new one for each case
// and find its rows counted from the top of a clean screen.
struct StatsView {
  StatsView() {
    t.c.Host.Player = StatsPlayer();
    t.c.Host.Loaded = true;
    t.c.Player.VisitsToday = 2;
    t.c.Config.MaxVisitsPerDay = 10;
    t.c.Config.MaxKidsPerDay = 250;
    t.c.Config.JackpotAmount = 123'456;
  }
  // Shows the screen; the keys answer its MORE prompts.
  void Show(const std::string& keys = "\r") {
    // The keys must be queued before the call, because the screen reads them while it runs.
    t.door.Type(keys);
    ShowPlayerStats(t.c);
  }
  std::string Row(int row) const { return t.door.screen.RowText(row); }
  // The row from column 36 on, where the right-hand items start.
  std::string Right(int row) const {
    std::string r = Row(row);
    // Rows come without trailing blanks and can be shorter than 35 characters, where substr(35)
    // would throw. Such a row has no right-hand item and gives an empty string.
    return r.size() > 35 ? r.substr(35) : "";
  }
  TestCasino t;
};

// Puts the helpers of StatsView within direct reach of the tests.
struct StatsScreen : StatsView, testing::Test {};

TEST_F(StatsScreen, ShowsBothColumnsRowByRow) {
  t.c.Player.KidsSold = 3;
  t.c.Player.GemsReceived = 1500;
  t.c.Player.DefenceGained = 1200;
  t.c.Player.StrengthGained = 7;
  t.c.Player.GoldWonLost = 45'000;
  Show();
  // The expected date and time come from the same fake clock the screen reads.
  EXPECT_EQ(Row(1), "    Gareth's Stats...     " + DateText(t.clock) + "     " +
                        TimeText(t.clock));
  EXPECT_EQ(Row(2),
            "  =-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-");
  const char* rows[][2] = {
      {"  Experience   : 7,500", "  Games Won     : 1,001"},
      {"  Game Level   : 5", "  Hit Points    : 1,234 of 2,000"},
      {"  Forest Fights: 20", "  Player Fights : 3"},
      {"  Gold on Hand : 1,500,000", "  Gold in Bank  : 25,000"},
      {"  Strength Pts : 1,090", "  Weapon  [5]   : Long Sword"},
      {"  Defense Pts  : 75", "  Armour  [5]   : Chain Mail"},
      {"  Charm Pts    : 12", "  Gems on Hand  : 40"},
      {"  Player Kills : 4", "  Lays          : 2"},
      {"  Children     : 6", "  Visits Today  : 2 of 10"},
      {"  Kids Traded  : 3 of 250", "  Gems Received : 1,500"},
      {"  Defense Gain : 1,200", "  Strength Gain : 7"},
      {"  Gold Gain    : 45,000 coins", "  Spouse's Name : NOT MARRIED"},
      {"  Skills Class : Death Knight", "  Slot JackPot  : 123,456"},
  };
  // The 13 pairs fill rows 3 to 15. A pair added to the table needs this count raised too, and the
  // fixed row numbers below moved.
  for (int i = 0; i < 13; ++i) {
    int row = 3 + i;
    std::string left = Row(row).substr(0, 35);
    // The left item is padded with blanks up to column 36, so they are trimmed before comparing.
    EXPECT_EQ(left.substr(0, left.find_last_not_of(' ') + 1), rows[i][0]) << "row " << row;
    EXPECT_EQ(Right(row), rows[i][1]) << "row " << row;
  }
  // Rows 16 and 20 frame the three skill rows, which have their own test below.
  EXPECT_EQ(Row(16), "");
  EXPECT_EQ(Row(20), "");
  EXPECT_EQ(Row(21), "  You have NOT used the Polish Armour Event yet.");
  EXPECT_EQ(Row(22), "  You have NOT used the Sharpen Weapon Event yet.");
  EXPECT_TRUE(t.door.keys.empty()) << "one MORE prompt at the end";
}

// A two-digit number takes the place of one blank before the bracket: "Weapon  [9]" and "Weapon
// [10]" are equally long, so the colons stay in one column. The cases include both sides of that
// step, 9 and 10.
TEST_F(StatsScreen, NumberedItemsKeepTheirBracketsInLine) {
  struct Case {
    int16_t number;
    const char* weapon;
    const char* armour;
  } cases[] = {
      {9, "  Weapon  [9]   : Long Sword", "  Armour  [9]   : Chain Mail"},
      {10, "  Weapon [10]   : Long Sword", "  Armour [10]   : Chain Mail"},
      {0, "  Weapon  [0]   : Long Sword", "  Armour  [0]   : Chain Mail"},
      {15, "  Weapon [15]   : Long Sword", "  Armour [15]   : Chain Mail"},
  };
  for (const Case& k : cases) {
    StatsView fresh;
    fresh.t.c.Host.Player.WeaponNumber = k.number;
    fresh.t.c.Host.Player.ArmourNumber = k.number;
    fresh.Show();
    EXPECT_EQ(fresh.Right(7), k.weapon) << k.number;
    EXPECT_EQ(fresh.Right(8), k.armour) << k.number;
  }
}

// Kids, defence and strength show "None" for zero and for negative tallies, and defence and
// strength change their label as well. Gold differs: zero still counts as a gain, and a loss is
// shown as a positive amount under "Gold Lost". INT32_MIN is the hard case, since its magnitude
// 2,147,483,648 does not fit in 32 signed bits and must be worked out in a wider type.
TEST_F(StatsScreen, DaysTalliesShowTheirNoneAndLossForms) {
  struct Case {
    int32_t gold;
    int16_t defence, strength, kids;
    const char* row12Left;
    const char* row13Left;
    const char* row13Right;
    const char* row14Left;
  } cases[] = {
      {-1200, -5, -1, 0, "  Kids Traded  : None", "  Def. Change  : None",
       "  Str. Change   : None", "  Gold Lost    : 1,200 coins"},
      {0, 0, 0, -2, "  Kids Traded  : None", "  Def. Change  : None", "  Str. Change   : None",
       "  Gold Gain    : 0 coins"},
      {1, 1, 2, 1, "  Kids Traded  : 1 of 250", "  Defense Gain : 1", "  Strength Gain : 2",
       "  Gold Gain    : 1 coins"},
      {-987'654, 0, 0, 0, "  Kids Traded  : None", "  Def. Change  : None",
       "  Str. Change   : None", "  Gold Lost    : 987,654 coins"},
      {INT32_MIN, 0, 0, 0, "  Kids Traded  : None", "  Def. Change  : None",
       "  Str. Change   : None", "  Gold Lost    : 2,147,483,648"},
  };
  for (const Case& k : cases) {
    StatsView fresh;
    fresh.t.c.Player.GoldWonLost = k.gold;
    fresh.t.c.Player.DefenceGained = k.defence;
    fresh.t.c.Player.StrengthGained = k.strength;
    fresh.t.c.Player.KidsSold = k.kids;
    fresh.Show();
    // The left halves are compared only over the length of the expected text, so whatever follows
    // it goes unchecked. That matters for INT32_MIN: label and number take 30 columns, and "
    // coins" would make 36, one more than the left half has.
    EXPECT_EQ(fresh.Row(12).substr(0, std::string(k.row12Left).size()), k.row12Left) << k.gold;
    EXPECT_EQ(fresh.Row(13).substr(0, std::string(k.row13Left).size()), k.row13Left) << k.gold;
    EXPECT_EQ(fresh.Right(13), k.row13Right) << k.gold;
    EXPECT_EQ(fresh.Row(14).substr(0, std::string(k.row14Left).size()), k.row14Left) << k.gold;
  }
}

// No children and a negative count both read "None". Skills classes 0 and 4 have no name, and the
// left half of row 15 is then blank.
TEST_F(StatsScreen, ChildrenAndSkillsClassForms) {
  struct Case {
    int16_t children;
    uint8_t skillsClass;
    const char* row11Left;
    const char* row15Left;
  } cases[] = {
      {0, 2, "  Children     : None", "  Skills Class : Mystical"},
      {-3, 3, "  Children     : None", "  Skills Class : Thieving"},
      {1234, 0, "  Children     : 1,234", ""},
      {1, 4, "  Children     : 1", ""},
  };
  for (const Case& k : cases) {
    StatsView fresh;
    fresh.t.c.Host.Player.Children = k.children;
    fresh.t.c.Host.Player.SkillsClass = k.skillsClass;
    fresh.Show();
    std::string row11 = fresh.Row(11).substr(0, 35);
    std::string row15 = fresh.Row(15).substr(0, 35);
    EXPECT_EQ(row11.substr(0, row11.find_last_not_of(' ') + 1), k.row11Left) << k.children;
    // A blank left half is turned into an empty string to match the table. The class is cast to
    // int for the failure message because a uint8_t would be printed as a character.
    EXPECT_EQ(row15.find_first_not_of(' ') == std::string::npos
                  ? std::string()
                  : row15.substr(0, row15.find_last_not_of(' ') + 1),
              k.row15Left)
        << int(k.skillsClass);
    // The right-hand item must keep its column even when nothing stands to its left.
    EXPECT_EQ(fresh.Right(15), "  Slot JackPot  : 123,456");
  }
}

// The left text padded out to the uses column, then the uses.
std::string SkillRow(const std::string& left, int usesColumn, int uses) {
  std::string row = left;
  // Columns count from 1, so text at column 40 has 39 characters before it. The resize would also
  // cut a longer left text, but the longest here, "  Death Knight Skills: 100 (MASTERED)", has 37.
  row.resize(static_cast<size_t>(usesColumn - 1), ' ');
  return row + "Uses Today: " + std::to_string(uses);
}

// "None" needs both no points above zero and no uses today; with uses, the number is shown even if
// it is 0 or negative. "(MASTERED)" starts at 40 points, with 39 as the last value without it.
// Only the Thieving row moves its uses column, and only in the "None" form.
TEST_F(StatsScreen, SkillRowsAndTheirUsesColumn) {
  struct Case {
    int8_t points, uses;
    const char* shown;  // after "Skills: "
    int thievingColumn;
  } cases[] = {
      // Thieving of 0 points but 2 uses: the skills text with 0, uses at 40.
      {0, 2, "0", 40},
      // Both 0: the none text; Thieving's uses move to column 38.
      {0, 0, "None", 38},
      {40, 1, "40 (MASTERED)", 40},
      {39, 0, "39", 40},
      {100, 3, "100 (MASTERED)", 40},
      // A stored 200 is -56: none unless there are uses today.
      {-56, 0, "None", 38},
      {-56, 1, "-56", 40},
  };
  for (const Case& k : cases) {
    StatsView fresh;
    HostPlayer& p = fresh.t.c.Host.Player;
    // All three skills get the same values, so each case checks the three rows at once.
    p.DeathKnightPoints = p.MysticalPoints = p.ThievingPoints = k.points;
    p.DeathKnightUses = p.MysticalUses = p.ThievingUses = k.uses;
    fresh.Show();
    // to_string gives the numbers; streaming an int8_t would print a character.
    std::string label = std::to_string(k.points) + "/" + std::to_string(k.uses);
    EXPECT_EQ(fresh.Row(17), SkillRow(std::string("  Death Knight Skills: ") + k.shown, 40, k.uses))
        << label;
    EXPECT_EQ(fresh.Row(18), SkillRow(std::string("      Mystical Skills: ") + k.shown, 40, k.uses))
        << label;
    EXPECT_EQ(fresh.Row(19),
              SkillRow(std::string("      Thieving Skills: ") + k.shown, k.thievingColumn, k.uses))
        << label;
  }
}

// Of the horse values tried, only 1 brings the horse line; 0 and 2 show nothing. A used event of
// either kind adds a MORE prompt ahead of both event lines, so those cases need two keys, the
// second for the prompt at the end.
TEST_F(StatsScreen, HorseFairyAndSmithEventLines) {
  struct Case {
    int16_t horse;
    bool fairy, armourUsed, weaponUsed;
    const char* keys;  // one per MORE prompt
    std::vector<std::string> tail;  // rows 21 on
  } cases[] = {
      {2, false, false, false, "\r",
       {"  You have NOT used the Polish Armour Event yet.",
        "  You have NOT used the Sharpen Weapon Event yet."}},
      {1, true, false, false, "\r",
       {"  Your Horse is tied up outside, to a tree.", "  You have a Fairy sleeping in your pocket.",
        "  You have NOT used the Polish Armour Event yet.",
        "  You have NOT used the Sharpen Weapon Event yet."}},
      // A used event brings a MORE prompt first (erased by 12 blanks).
      {0, false, true, false, "\r\r",
       {"  <MORE>            " "  You have used the Polish Armour Event during this visit.",
        "  You have NOT used the Sharpen Weapon Event yet."}},
      {0, false, false, true, "\r\r",
       {"  <MORE>            " "  You have NOT used the Polish Armour Event yet.",
        "  You have used the Sharpen Weapon Event during this visit."}},
  };
  for (const Case& k : cases) {
    StatsView fresh;
    fresh.t.c.Host.Player.Horse = k.horse;
    fresh.t.c.Host.Info.Fairy = k.fairy;
    fresh.t.c.Flags.ArmourEventUsed = k.armourUsed;
    fresh.t.c.Flags.WeaponEventUsed = k.weaponUsed;
    fresh.Show(k.keys);
    EXPECT_TRUE(fresh.t.door.keys.empty()) << "every MORE prompt took its key, horse " << k.horse;
    // What follows the last skill row (the screen may scroll by then).
    const std::string& out = fresh.t.door.transcript;
    // The last "Uses Today: " belongs to the Thieving row, and the text to compare starts after
    // the end of that line.
    size_t skills = out.rfind("Uses Today: ");
    ASSERT_NE(skills, std::string::npos);
    // The blank row between the skills and the tail.
    std::string expected = "\n";
    for (const std::string& line : k.tail) expected += line + "\n";
    // One character more than the expected text is taken and must be a newline. An extra line
    // after the tail would put some other character there and fail.
    EXPECT_EQ(out.substr(out.find('\n', skills) + 1, expected.size() + 1), expected + "\n")
        << "horse " << k.horse;
  }
}

TEST_F(StatsScreen, SpouseIsLookedUpInPlayerFile) {
  HostPlayer wife = StatsPlayer();
  wife.Name = "Lady Ysolde";
  WriteBytes(t.host.file("PLAYER.DAT"),
             EncodeHostPlayer(StatsPlayer()) + EncodeHostPlayer(wife));
  // MarriedTo counts records from 0, so 1 is the second record in the file, the wife's.
  t.c.Host.Player.MarriedTo = 1;
  Show();
  EXPECT_EQ(Right(14), "  Spouse's Name : Lady Ysolde");
}

// Each control byte becomes one blank and the characters around it stay. An escape byte would
// otherwise start a terminal command; with it blanked, the rest of the sequence is plain text on
// the screen.
TEST_F(StatsScreen, ControlBytesOfTheNamesShowAsBlanks) {
  HostPlayer wife = StatsPlayer();
  wife.Name = "Lady\x1b]52;c;SGk=\x07!";
  WriteBytes(t.host.file("PLAYER.DAT"), EncodeHostPlayer(StatsPlayer()) + EncodeHostPlayer(wife));
  t.c.Host.Player.MarriedTo = 1;
  t.c.Host.Player.Name = "Gar\x1b[2Jeth";
  t.c.Host.Player.WeaponName = "Long\bSword";
  // The length is given because the zero byte would end a plain literal after "Chain": 5 letters,
  // the zero and 4 letters make 10.
  t.c.Host.Player.ArmourName = std::string("Chain\0Mail", 10);
  Show();
  EXPECT_EQ(Row(1).substr(0, 22), "    Gar [2Jeth's Stats");
  EXPECT_EQ(Right(7), "  Weapon  [5]   : Long Sword");
  EXPECT_EQ(Right(8), "  Armour  [5]   : Chain Mail");
  EXPECT_EQ(Right(14), "  Spouse's Name : Lady ]52;c;SGk= !");
  // Covers everything that was sent, beyond the four rows read above.
  EXPECT_EQ(ControlBytesIn(t.door.transcript), "");
}

TEST(Credits, NameTheThreeEventsUnderTheCentredTitle) {
  TestCasino t;
  ShowCredits(t.c);
  const std::string title = "TARN Gambling Casino v2.30";
  std::string first = t.door.screen.RowText(1);
  size_t at = first.find(title);
  ASSERT_NE(at, std::string::npos) << first;
  // Centred: as many blanks before as the 80-column line leaves, halved.
  int lead = static_cast<int>(at);
  // The title has 26 characters, so (80 - 26 - 1) / 2 gives 26 blanks. One either way is accepted,
  // which allows 25 to 27.
  EXPECT_LE(std::abs(lead - (80 - static_cast<int>(title.size()) - 1) / 2), 1) << first;
  EXPECT_EQ(t.door.screen.RowText(2),
            "  =-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-");
  const std::string& out = t.door.transcript;
  // The lines end in a blank that only the transcript keeps.
  EXPECT_NE(out.find("   First new event added 11/28/07: Trade Kids for Gems. \n"
                     "   Second new event added 03/31/08: Visit Armour Smith. \n"
                     "   Third new event added 04/28/08: Visit Weapons Smith. \n"),
            std::string::npos)
      << out;
}


}  // namespace
