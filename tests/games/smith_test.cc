/*
 * Drives the blacksmith's weapon and armour events and checks the gains, the prices, the wording
 * and what is saved. The table tests pin down gain and price by level; the SmithEvent cases then
 * plant starting values in a ServiceWorld, open it, run one event and compare both files with
 * their earlier bytes plus the expected changes. SmithWords checks the text, which follows the
 * player's sex. Keys are typed before the event runs, since a prompt that finds no key left ends
 * it with OutOfKeys; some tests use that to stop on a chosen page.
 */
#include "casino/games/smith.h"
#include "common/format.h"
#include "common/screen.h"
#include "tests/games/service_world.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// The weapon row agrees with 3.25 points a level and the armour row with 3.75, rounded with halves
// to the even number: a level 2 weapon gives 6.5, so 6, and level 6 armour 22.5, so 22. From level
// 7 the caps of 20 and 22 hold, where 7 * 3.25 = 22.75 would round to 23.
TEST(SmithTables, GainsByLevelRoundHalvesToEvenAndStopAtTheirCaps) {
  const int weapon[] = {3, 6, 10, 13, 16, 20, 20, 20, 20, 20, 20, 20};
  const int armour[] = {4, 8, 11, 15, 19, 22, 22, 22, 22, 22, 22, 22};
  for (int level = 1; level <= 12; ++level) {
    EXPECT_EQ(WeaponGain(level), weapon[level - 1]) << "level " << level;
    EXPECT_EQ(ArmourGain(level), armour[level - 1]) << "level " << level;
  }
  EXPECT_EQ(WeaponGain(32'767), 20);
  EXPECT_EQ(ArmourGain(32'767), 22);
}

// Each price is the level times a rate that steps up at levels 5 and 9: 4,000, 12,000 and 24,000
// for weapons, 3,000, 10,000 and 20,000 for armour. The rows stand on both sides of each step, so
// a weapon costs 16,000 at level 4 and already 60,000 at level 5.
TEST(SmithTables, PricesByLevelBand) {
  struct Row { int level, weapon, armour; };
  const Row rows[] = {{1, 4'000, 3'000},   {2, 8'000, 6'000},     {4, 16'000, 12'000},
                      {5, 60'000, 50'000}, {8, 96'000, 80'000},   {9, 216'000, 180'000},
                      {12, 288'000, 240'000}, {30, 720'000, 600'000}};
  for (const Row& r : rows) {
    EXPECT_EQ(WeaponPrice(r.level), r.weapon) << "level " << r.level;
    EXPECT_EQ(ArmourPrice(r.level), r.armour) << "level " << r.level;
  }
}

enum Smith { Weapon, Armour };

// One visit to the smith: the values planted beforehand, then the points gained, the price quoted
// and whether gold is taken. The price is filled in for free visits too, because the offer still
// names it.
struct Event {
  Smith smith;
  int16_t level;
  int16_t points;  // strength or defence before
  int32_t gold;
  int32_t added, price;
  bool pays;
};

void RunEvent(ServiceWorld& w, Smith smith) {
  // The records are written after the second prompt, so with one key the event would end in
  // OutOfKeys and leave the files unchanged.
  w.Type("  ");  // the two MORE prompts
  if (smith == Weapon) {
    SharpenWeapon(w.t.c);
  } else {
    PolishArmour(w.t.c);
  }
}

// GoogleTest accepts letters, digits and underscores in these names and wants each one unique, so
// a minus sign is spelled out: -40 gold becomes GoldMinus40.
std::string EventName(const Event& e) {
  return std::string(e.smith == Weapon ? "Weapon" : "Armour") +
         (e.level < 0 ? "LevelMinus" : "Level") + std::to_string(e.level < 0 ? -e.level : e.level) +
         "Points" + std::to_string(e.points) + (e.gold < 0 ? "GoldMinus" : "Gold") +
         std::to_string(e.gold < 0 ? -e.gold : e.gold);
}

std::vector<Event> Events() {
  std::vector<Event> events;
  const int weapon[] = {3, 6, 10, 13, 16, 20, 20, 20, 20, 20, 20, 20};
  const int armour[] = {4, 8, 11, 15, 19, 22, 22, 22, 22, 22, 22, 22};
  for (int16_t level = 1; level <= 12; ++level) {
    events.push_back({Weapon, level, 500, 10'000'000, weapon[level - 1], WeaponPrice(level), true});
    events.push_back({Armour, level, 500, 10'000'000, armour[level - 1], ArmourPrice(level), true});
  }
  // One coin short of 288,000 makes the visit free, and exactly 288,000 pays and leaves 0. The
  // points are gained either way.
  events.push_back({Weapon, 12, 500, 287'999, 20, 288'000, false});
  events.push_back({Weapon, 12, 500, 288'000, 20, 288'000, true});
  events.push_back({Armour, 12, 500, 239'999, 22, 240'000, false});
  // Points stop at 32,000: from 31,990 the level 12 gain of 20 is trimmed to 10, and from 32,000
  // nothing is added, though the event still counts as used.
  events.push_back({Weapon, 12, 31'990, 0, 10, 288'000, false});
  events.push_back({Armour, 12, 31'990, 0, 10, 240'000, false});
  events.push_back({Weapon, 3, 32'000, 0, 0, 12'000, false});
  events.push_back({Armour, 3, 32'000, 0, 0, 9'000, false});
  events.push_back({Weapon, 5, 100, -40, 16, 60'000, false});
  // A level the repairs would have raised to 1 is served as level 1, never
  // at a negative price.
  events.push_back({Weapon, 0, 500, 10'000, 3, 4'000, true});
  events.push_back({Armour, -5, 500, 10'000, 4, 3'000, true});
  return events;
}

class SmithEvent : public ::testing::TestWithParam<Event> {};

TEST_P(SmithEvent, PointsAndPrice) {
  const Event& e = GetParam();
  const bool weapon = e.smith == Weapon;
  const uint32_t at = weapon ? AtStrength : AtDefence;
  const uint32_t gainedAt = weapon ? AtStrengthGained : AtDefenceGained;
  ServiceWorld w;
  w.Host(AtLevel, 2, e.level);
  w.Host(at, 2, e.points);
  w.Host(AtGoldInHand, 4, e.gold);
  // The day's count starts at 5 rather than 0, so the check at the end can tell adding the gain
  // from overwriting the count: a gain of 10 must leave 15.
  w.Day(gainedAt, 2, 5);
  w.Open();

  RunEvent(w, e.smith);

  const std::string kind = weapon ? "Strength" : "Defense";
  const int32_t gold = e.pays ? e.gold - e.price : e.gold;
  EXPECT_THAT(w.Transcript(), HasSubstr(std::string(weapon ? "  sharpening for " : "  polishing for ") +
                                        FormatGrouped(e.price) + " Gold;  or for free, if you \n"));
  EXPECT_THAT(w.Transcript(), HasSubstr("     You GAIN " + std::to_string(e.added) + " " + kind +
                                        " Points!\n"));
  EXPECT_THAT(w.Transcript(), HasSubstr("     You now have " + FormatGrouped(e.points + e.added) +
                                        " " + kind + " points.\n"));
  if (e.pays) {
    EXPECT_THAT(w.Transcript(), HasSubstr("  The Blacksmith is holding " + FormatGrouped(e.price) +
                                          " Gold coins that\n"));
  } else {
    EXPECT_THAT(w.Transcript(), Not(HasSubstr("The Blacksmith is holding")));
    EXPECT_THAT(w.Transcript(), HasSubstr(weapon ? "  You spend time kissing and caressing "
                                                 : "  You give the smith a long hug"));
  }
  EXPECT_EQ(w.t.c.Host.Player.GoldInHand, gold);
  EXPECT_EQ(weapon ? w.t.c.Flags.WeaponEventUsed : w.t.c.Flags.ArmourEventUsed, true);
  EXPECT_EQ(weapon ? w.t.c.Flags.ArmourEventUsed : w.t.c.Flags.WeaponEventUsed, false);
  // The whole file is compared, with just the points and the gold replaced, so a stray write to
  // another field or record also shows. After a free visit the gold is expected at its old value.
  EXPECT_EQ(w.PlayerFile(), w.PlayerFileWith({{at, 2, e.points + e.added}, {AtGoldInHand, 4, gold}}));
  EXPECT_EQ(w.DayFile(), w.DayFileWith({{gainedAt, 2, 5 + e.added}}));
  EXPECT_TRUE(w.t.door.keys.empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, SmithEvent, ::testing::ValuesIn(Events()),
                         [](const auto& info) { return EventName(info.param); });

// The words of the table, by the smith's sex, in both events.
struct Words {
  uint8_t playerSex;
  bool smithIsMale;
  std::vector<std::string> weapon, armour;
};

// The smith's sex is the opposite of the player's: 0 gives a woman, 5 a man. The lines stand in
// the order in which they appear, because the search in the test relies on it.
const std::vector<Words> WordSets = {
    {0, false,
     {"  You find the Blacksmith, in her work area.  The smith \n",
      "    She says, \"It is great to see a sexy hunk like you today.\"\n",
      "  Then she offers to give your Rusty Sabre a quick\n",
      "  You gaze hungrily upon the babe's wondrous cleavage ....\n",
      "  You accept her offer, and you hand her your weapon. Its \n",
      "  Rusty Sabre on the grinding wheel.  When you get the\n",
      "  weapon back from her, it looks almost new again! \n",
      "  You spend time kissing and caressing her heavily \n",
      "  to repay the smith for her hard work. \n",
      "  You leave the sexy wench's chambers, feeling more powerful \n",
      "  now by your newly sharpened Rusty Sabre.\n"},
     {"  You find the Blacksmith, in her work area.  The smith \n",
      "    She says, \"It is great to see an extremely sexy man like you today.\"\n",
      "  Then she offers to give your Leather Vest a quick\n",
      "  Your eyes dwell upon the babe's magnificent cleavage ....\n",
      "  You accept her offer, and she helps you take your\n",
      "  armour off.  And you flirt for awhile with the sexy wench .... \n",
      "  the lady sure deserved something for her hard work.\n",
      "  now by your newly polished Leather Vest.\n"}},
    {5, true,
     {"  You find the Blacksmith, in his work area.  The smith \n",
      "    He says, \"It's wonderful to see a red-hot sexy wench today.\"\n",
      "  Then he offers to give your Rusty Sabre a quick\n",
      "  You gaze hungrily upon the hunk's sun-tanned body ....\n",
      "  You accept his offer, and you hand him your weapon. Its \n",
      "  weapon back from him, it looks almost new again! \n",
      "  You spend time kissing and caressing him heavily \n",
      "  to repay the smith for his hard work. \n",
      "  You leave the sexy hunk's chambers, feeling more powerful \n"},
     {"  You find the Blacksmith, in his work area.  The smith \n",
      "    He says, \"It's wonderful to see a beautiful lady today.\"\n",
      "  Then he offers to give your Leather Vest a quick\n",
      "  You gaze hungrily upon the hunk's sun-kissed physique ....\n",
      "  You accept his offer, and he helps you take your\n",
      "  armour off.  And you flirt for awhile with the sexy hunk .... \n",
      "  the man sure deserved something for his hard work.\n"}},
};

class SmithWords : public ::testing::TestWithParam<Words> {};

TEST_P(SmithWords, FollowTheSmithsSex) {
  const Words& k = GetParam();
  for (Smith smith : {Weapon, Armour}) {
    ServiceWorld w;
    w.Host(AtSex, 1, k.playerSex);
    w.Open();
    ASSERT_EQ(w.t.c.Flags.SmithIsMale, k.smithIsMale);
    RunEvent(w, smith);
    // Each search starts where the last match ended, so a line counts only if it comes after the
    // one before it. When a line is missing the position stays put, and the later lines are still
    // checked.
    size_t from = 0;
    for (const std::string& line : smith == Weapon ? k.weapon : k.armour) {
      size_t at = w.Transcript().find(line, from);
      EXPECT_NE(at, std::string::npos) << "missing, or out of order: " << line;
      if (at != std::string::npos) from = at + line.size();
    }
    // Words for the other sex must not slip in. The blanks around "his" keep it from matching
    // inside "this", and "hunk's" is used in place of "hunk" because the female smith calls the
    // player a hunk herself.
    for (const char* other : k.smithIsMale ? std::vector<const char*>{" her ", "She says", "babe"}
                                           : std::vector<const char*>{" his ", " him", "He says", "hunk's"}) {
      EXPECT_THAT(w.Transcript(), Not(HasSubstr(other))) << (smith == Weapon ? "weapon" : "armour");
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Sexes, SmithWords, ::testing::ValuesIn(WordSets),
                         [](const auto& info) {
                           return std::string(info.param.smithIsMale ? "FemalePlayerMaleSmith"
                                                                     : "MalePlayerFemaleSmith");
                         });

TEST(Smith, WeaponEventScreensAsTheCallerSeesThem) {
  ServiceWorld w;
  // Level 2 sets the numbers on the page: a gain of 6 on 100 points makes 106, and 9,000 - 8,000
  // leaves 1,000 gold. That gold has already changed in memory while the player file still holds
  // its old bytes.
  w.Host(AtLevel, 2, 2);
  w.Host(AtGoldInHand, 4, 9'000);
  w.Open();
  w.Type(" ");
  // The script ends at the last MORE prompt: the event counts as used, the
  // records are written after it.
  EXPECT_THROW(SharpenWeapon(w.t.c), OutOfKeys);
  EXPECT_TRUE(w.t.c.Flags.WeaponEventUsed);
  EXPECT_EQ(w.PlayerFile(), w.playerFileBefore);
  EXPECT_EQ(w.t.door.clears, 1);
  EXPECT_EQ(w.t.door.screen.Text(),
            "     You GAIN 6 Strength Points!\n"
            "     You appreciate the increase in your weapon's power.\n"
            "\n"
            "     You now have 106 Strength points.\n"
            "\n"
            "  The Blacksmith is holding 8,000 Gold coins that\n"
            "  you paid the lady, for sharpening your weapon so well.\n"
            "\n"
            "  <MORE>");
  EXPECT_EQ(w.t.door.screen.At(15, 1).Fg, Yellow);
  EXPECT_EQ(w.t.c.Host.Player.GoldInHand, 1'000);
}

TEST(Smith, ControlBytesOfTheItemsNameShowAsBlanks) {
  for (bool weapon : {true, false}) {
    ServiceWorld w;
    // Escape, bell and carriage return each turn into one blank, so the last two give the two
    // spaces before Blade. Sent as they are, such bytes could act as commands to a terminal.
    PutName(w.host, weapon ? AtWeaponName : AtArmourName, "Old\x1b]0;X\x07\rBlade");
    w.Open();
    EXPECT_THROW(weapon ? SharpenWeapon(w.t.c) : PolishArmour(w.t.c), OutOfKeys);
    EXPECT_THAT(w.Transcript(), HasSubstr("Old ]0;X  Blade")) << weapon;
    EXPECT_EQ(ControlBytesIn(w.Transcript()), "") << weapon;
  }
}

// With no key typed the event stops at its first prompt, which keeps the whole first page for
// comparison. The screen text lacks the blanks at line ends that the transcript keeps, hence "The
// smith" here without the space expected in WordSets.
TEST(Smith, FirstScreenAndItsPauses) {
  ServiceWorld w;
  w.Host(AtSex, 1, 5);
  w.Host(AtLevel, 2, 5);
  w.Open();
  int64_t slept = w.t.clock.SleptMs();
  EXPECT_THROW(PolishArmour(w.t.c), OutOfKeys);
  EXPECT_EQ(w.t.clock.SleptMs() - slept, 3'000);
  EXPECT_EQ(w.t.door.screen.Text(),
            "\n"
            "  You find the Blacksmith, in his work area.  The smith\n"
            "  is busy polishing various pieces of Armour, while sitting\n"
            "  beside a red-hot forge.  New suits of Armour lie on a table.\n"
            "\n"
            "    He says, \"It's wonderful to see a beautiful lady today.\"\n"
            "\n"
            "  Then he offers to give your Leather Vest a quick\n"
            "  polishing for 50,000 Gold;  or for free, if you\n"
            "  are out of money from gambling at the casino.\n"
            "\n"
            "  You spend a short time gazing at the smith's muscles.\n"
            "  You gaze hungrily upon the hunk's sun-kissed physique ....\n"
            "    Luckily, you are able to avoid embarassing yourself.\n"
            "\n"
            "  You accept his offer, and he helps you take your\n"
            "  armour off.  And you flirt for awhile with the sexy hunk ....\n"
            "  The smith applies some armour polish to it.  When you put\n"
            "  it back on, it looks almost as good as when you bought it!\n"
            "\n"
            "  <MORE>");
}

}  // namespace
