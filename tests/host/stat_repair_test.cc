/*
 * Runs the two stat repair passes, RepairNegativeStats and RepairOverRangeStats, over players with
 * chosen bad values and checks what comes out. The table tests and the two full sweeps go through
 * RunCase, which loads one damaged player between two pattern records, runs one pass, then
 * compares the text sent, the time slept, the player in memory and the bytes of PLAYER.DAT.
 * Notices are compared as one exact transcript, so their order and trailing spaces count as much
 * as their wording. The last two tests build their own setup, because one expects no output or
 * write at all and the other looks at screen colours.
 */
#include "casino/host/stat_repair.h"
#include "common/screen.h"
#include "tests/host/host_fixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Ends the expected transcript of the negative pass. Summary() fills {n} with the number of
// notices, so the text must keep that marker exactly once.
const std::string NegativeSummary =
    "\n"
    "  Finished repairing any negative TARN Stats that you had\n"
    "  today.  Fixed {n} invalid Stats.\n"
    "\n"
    "  Returning to normal IGM operations in 3 seconds.\n"
    "\n";

// Counterpart for the over-range pass. The blanks before some line ends are part of the
// comparison, so an editor that trims trailing space inside these strings would make the cases
// fail.
const std::string OverRangeSummary =
    "\n"
    "  Finished limited repair of any Over-Range TARN Stats that you \n"
    "  had today.  Fixed {n} invalid Stats.\n"
    "\n"
    "  This IGM only repairs these TARN stats if they have invalid values: \n"
    "    Experience, Gold stats, Skill Points stats, Armour Number, \n"
    "    Weapon Number, HitPoints, Max HitPoints, Forest Fights, Player \n"
    "    Fights, Defense Points, Strength Points, Charm Points, Gems, \n"
    "    Lays, Games Won, Kids, Game Level, and Player Kills.\n"
    "\n"
    "  Skill Use Points fields are not allowed to go over \n"
    "  100 points, as of Dec. 11, 2006. \n"
    "\n"
    "  Returning to normal IGM operations in 3 seconds.\n"
    "\n";

// Takes the text by value, so the shared constant keeps its marker for the next case. The 3 is the
// length of "{n}"; a text without the marker makes find return npos and replace throw
// std::out_of_range.
std::string Summary(std::string text, size_t count) {
  text.replace(text.find("{n}"), 3, std::to_string(count));
  return text;
}

// Puts a line feed after each notice, the last included, so the summary's own leading "\n" then
// shows as a blank line between the notices and the closing text.
std::string Joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& line : lines) out += line + "\n";
  return out;
}

// One row of a table: how to damage a sane player and what a single pass must then do. It holds
// callables rather than values, so a row can touch several fields and check only those that matter
// to it.
struct Case {
  const char* what;
  // Runs before the player is encoded into the file, so the value the pass meets is the one that
  // survives encoding and decoding.
  std::function<void(HostPlayer&)> damage;
  // Expected lines in the order the pass prints them, not the order the damage was done. The size
  // doubles as the count in the summary, so each repaired statistic needs exactly one line here.
  std::vector<std::string> notices;
  // Total sleep over the whole pass, not the length of one pause.
  int64_t pausedMs;
  // Gets the player as held in memory after the pass; RunCase separately proves that the file
  // holds the same record.
  std::function<void(const HostPlayer&)> check;
};

// Runs one pass over a player damaged as the case says and checks what
// the player sees, how long it pauses, the repaired values and the file.
void RunCase(const Case& k, void (*pass)(Casino&), const std::string& summary) {
  // Names the row in a failure message, since the rows of a table share the same EXPECT lines.
  SCOPED_TRACE(k.what);
  TestCasino t;
  HostPlayer p = SanePlayer("Aldan");
  // SanePlayer sets On_Now to 1. Clearing it here makes the final check meaningful: a 1 in the
  // saved record can then only come from the pass.
  p.On_Now = 0;
  k.damage(p);
  // Index 1 of three records leaves a neighbour on each side, so a write at a wrong offset or of a
  // wrong length shows up.
  LoadWith(t, p, 1);
  // Must be read after LoadWith and before the pass, as it is the baseline for the two
  // neighbouring records.
  const std::string before = ReadBytes(t.host.file("PLAYER.DAT"));

  pass(t.c);

  EXPECT_EQ(t.door.transcript, Joined(k.notices) + Summary(summary, k.notices.size()));
  EXPECT_EQ(t.clock.SleptMs(), k.pausedMs);
  k.check(t.c.Host.Player);
  // Committed: this record only, marked on-line.
  const std::string after = ReadBytes(t.host.file("PLAYER.DAT"));
  // Records are 236 bytes long: record 0 is bytes 0 to 235, the repaired one 236 to 471, and
  // record 2 starts at 472.
  EXPECT_EQ(after.substr(0, 236), before.substr(0, 236));
  EXPECT_EQ(after.substr(2 * 236), before.substr(2 * 236));
  HostPlayer saved = DecodeHostPlayer(after.substr(236, 236));
  // Comparing the encoded forms covers the fields of the record at once, including those the row's
  // own check does not mention.
  EXPECT_EQ(EncodeHostPlayer(saved), EncodeHostPlayer(t.c.Host.Player));
  EXPECT_EQ(saved.On_Now, 1);
}

// Sane players are level 3 and several resets scale with level: gold goes to 200 x 3 = 600 and
// player fights to 2 x 3 = 6. The expected sleep depends on where the first repair falls in the
// pass, not on how many there are: 6000 ms for the early statistics, 4500 for a later one, 3000
// when only a use count is repaired.
TEST(RepairNegativeStats, EdgeCases) {
  const std::vector<Case> cases = {
      {"level 0", [](auto& p) { p.Level = 0; },
       {"  NOTICE:  Your Game Level was set to Zero.  RESET to Level 1."}, 6000,
       [](auto& p) { EXPECT_EQ(p.Level, 1); }},
      {"level -3", [](auto& p) { p.Level = -3; },
       {"  NOTICE:  Repaired Negative Game Level.  RESET to Level 1. "}, 6000,
       [](auto& p) { EXPECT_EQ(p.Level, 1); }},
      {"level 0, hit points -5: the level is repaired first",
       [](auto& p) { p.Level = 0; p.HitPoints = -5; },
       {"  NOTICE:  Your Game Level was set to Zero.  RESET to Level 1.",
        "  NOTICE:  Repaired Negative Hit-Points.  RESET to 10. "},
       6000, [](auto& p) { EXPECT_EQ(p.HitPoints, 10); }},
      {"gold in hand -1 at level 3", [](auto& p) { p.GoldInHand = -1; },
       {"  NOTICE:  Repaired Negative Gold in Hand. RESET to 600 Coins. "}, 6000,
       [](auto& p) { EXPECT_EQ(p.GoldInHand, 600); }},
      {"gems -4, children -2", [](auto& p) { p.Gems = -4; p.Children = -2; },
       {"  NOTICE:  RESET Negative Kids to Zero.", "  NOTICE:  RESET Negative Gems to 10 Gems."}, 4500,
       [](auto& p) {
         // Gems reset to 10 while children reset to 0. The damage sets gems first, yet the kids
         // notice is expected first, which pins the order of the pass.
         EXPECT_EQ(p.Gems, 10);
         EXPECT_EQ(p.Children, 0);
       }},
      {"skill byte 200 reads as -56", [](auto& p) { p.DeathKnightPoints = static_cast<int8_t>(200); },
       {"  NOTICE:  RESET Negative Death Knight Skill Points to Zero."}, 4500,
       [](auto& p) { EXPECT_EQ(p.DeathKnightPoints, 0); }},
      {"level 40 stays 40 and scales the resets",
       [](auto& p) { p.Level = 40; p.Strength = -1; p.GoldInBank = -5; },
       {"  NOTICE:  Repaired Negative Strength Points.  RESET to 400. ",
        "  NOTICE:  Repaired Negative Gold in Bank. RESET to 8,000 Coins. "},
       6000,
       [](auto& p) {
         // The negative pass leaves a level that is too high alone; lowering it to 12 belongs to
         // the over-range pass. The resets therefore use 40: strength 10 x 40 = 400, bank 200 x 40
         // = 8000.
         EXPECT_EQ(p.Level, 40);
         EXPECT_EQ(p.Strength, 400);
         EXPECT_EQ(p.GoldInBank, 8000);
       }},
      {"only Thieving uses: no pause before them", [](auto& p) { p.ThievingUses = -1; },
       {"  NOTICE:  RESET Negative Thieving Skill Use Points to 1."}, 3000,
       [](auto& p) { EXPECT_EQ(p.ThievingUses, 1); }},
      {"player fights after the first pause", [](auto& p) { p.PlayerFights = -9; },
       {"  NOTICE:  Repaired Negative Player Fights. RESET to 6. "}, 4500,
       [](auto& p) { EXPECT_EQ(p.PlayerFights, 6); }},
      // 16-bit products would wrap; they are held at the module's ceiling.
      {"huge level", [](auto& p) { p.Level = 4000; p.HitPoints = -1; p.GoldInHand = -1; },
       {"  NOTICE:  Repaired Negative Hit-Points.  RESET to 32000. ",
        "  NOTICE:  Repaired Negative Gold in Hand. RESET to 800,000 Coins. "},
       6000,
       [](auto& p) {
         // 10 x 4000 = 40000 does not fit a signed 16-bit field, hence 32000. Gold is a wider
         // field, so 200 x 4000 = 800000 stands unclamped.
         EXPECT_EQ(p.HitPoints, 32000);
         EXPECT_EQ(p.GoldInHand, 800000);
       }},
  };
  for (const Case& k : cases) RunCase(k, RepairNegativeStats, NegativeSummary);
}

// Damages the statistics together to fix the full order of the 24 notices. A statistic added to
// the pass, or moved within it, needs the same change in this list.
TEST(RepairNegativeStats, EveryStatisticInOrder) {
  Case all{"everything negative",
           [](HostPlayer& p) {
             // Repaired to 1 before the scaled resets are worked out, so the amounts below are
             // those for one level: 10 hit points, 200 coins, 50 experience. Scaling by the
             // damaged -1 would give negative resets.
             p.Level = -1;
             p.HitPoints = p.MaxHitPoints = p.Strength = p.Charm = p.Defence = -1;
             p.GoldInHand = p.GoldInBank = p.Experience = -2'000'000'000;
             p.ForestFights = p.PlayerFights = p.PlayerKills = p.Lays = p.Children = p.GamesWon = -1;
             // The lowest signed 16-bit value, so the test covers the far end of the field as well
             // as -1.
             p.Gems = p.ArmourNumber = p.WeaponNumber = -32768;
             p.DeathKnightPoints = p.MysticalPoints = p.ThievingPoints = -1;
             // The lowest signed byte. Use counts reset to 1, unlike skill points, which reset to
             // 0.
             p.DeathKnightUses = p.MysticalUses = p.ThievingUses = -128;
           },
           {
               "  NOTICE:  Repaired Negative Game Level.  RESET to Level 1. ",
               "  NOTICE:  Repaired Negative Hit-Points.  RESET to 10. ",
               "  NOTICE:  Repaired Negative Max Hit-Points.  RESET to 10. ",
               "  NOTICE:  Repaired Negative Strength Points.  RESET to 10. ",
               "  NOTICE:  Repaired Negative Charm Points.  RESET to 10. ",
               "  NOTICE:  Repaired Negative Defense Points.  RESET to 12. ",
               "  NOTICE:  Repaired Negative Gold in Hand. RESET to 200 Coins. ",
               "  NOTICE:  Repaired Negative Gold in Bank. RESET to 200 Coins. ",
               "  NOTICE:  Repaired Negative Exp. Points. RESET to 50 Points. ",
               "  NOTICE:  Repaired Negative Forest Fights. Points. RESET to 4. ",
               "  NOTICE:  Repaired Negative Player Fights. RESET to 2. ",
               "  NOTICE:  RESET Negative Player Kills to Zero.",
               "  NOTICE:  RESET Negative Lay Points to Zero.",
               "  NOTICE:  RESET Negative Kids to Zero.",
               "  NOTICE:  RESET Negative Games Won to Zero.",
               "  NOTICE:  RESET Negative Gems to 10 Gems.",
               "  NOTICE:  RESET Negative Armour Number to Zero.",
               "  NOTICE:  RESET Negative Weapon Number to Zero.",
               "  NOTICE:  RESET Negative Death Knight Skill Points to Zero.",
               "  NOTICE:  RESET Negative Mystical Skill Points to Zero.",
               "  NOTICE:  RESET Negative Thieving Skill Points to Zero.",
               "  NOTICE:  RESET Negative Death Knight Skill Use Points to 1.",
               "  NOTICE:  RESET Negative Mystical Skill Use Points to 1.",
               "  NOTICE:  RESET Negative Thieving Skill Use Points to 1.",
           },
           6000,
           [](const HostPlayer& p) {
             EXPECT_EQ(p.Level, 1);
             // Defence has its own base of 12 at level 1, where strength and charm get 10.
             EXPECT_EQ(p.Defence, 12);
             EXPECT_EQ(p.Experience, 50);
             EXPECT_EQ(p.ForestFights, 4);
             EXPECT_EQ(p.PlayerFights, 2);
             EXPECT_EQ(p.Gems, 10);
             EXPECT_EQ(p.ArmourNumber, 0);
             EXPECT_EQ(p.WeaponNumber, 0);
             EXPECT_EQ(p.ThievingPoints, 0);
             EXPECT_EQ(p.DeathKnightUses, 1);
             EXPECT_EQ(p.MysticalUses, 1);
           }};
  RunCase(all, RepairNegativeStats, NegativeSummary);
}

// Values one step past a limit or at the top of their field come down to the limit itself, not to
// a level-based amount. Sleep again follows the position of the first repair: 7500 ms for the
// early group, 6000 for gems, 4500 when only a use count is over.
TEST(RepairOverRangeStats, EdgeCases) {
  const std::vector<Case> cases = {
      {"hit points 32,001", [](auto& p) { p.HitPoints = 32001; },
       {"  NOTICE:  RESET Over-Range Hit-Points down to 32,000."}, 7500,
       [](auto& p) { EXPECT_EQ(p.HitPoints, 32000); }},
      {"gold in hand 2,000,000,001", [](auto& p) { p.GoldInHand = 2'000'000'001; },
       {"  NOTICE:  Repaired Over-Range Gold in Hand. RESET to Two Billion Coins. "}, 7500,
       [](auto& p) { EXPECT_EQ(p.GoldInHand, 2'000'000'000); }},
      {"level 40", [](auto& p) { p.Level = 40; },
       {"  NOTICE:  Repaired Over-Range Game Level. RESET to Level 12. "}, 7500,
       [](auto& p) { EXPECT_EQ(p.Level, 12); }},
      {"skill points 101, uses 127",
       [](auto& p) { p.MysticalPoints = 101; p.ThievingUses = 127; },
       {"  NOTICE:  RESET Over-Range Mystical Skill Points to 100.",
        "  NOTICE:  RESET Over-Range Thieving Skill Use Points to 100."},
       7500,
       [](auto& p) {
         // Skill points and use counts share the cap of 100, tried here from just above it (101)
         // and from the largest signed byte (127).
         EXPECT_EQ(p.MysticalPoints, 100);
         EXPECT_EQ(p.ThievingUses, 100);
       }},
      {"gems after the first pause", [](auto& p) { p.Gems = 32767; },
       {"  NOTICE:  RESET Over-Range Gems down to 32,000."}, 6000,
       [](auto& p) { EXPECT_EQ(p.Gems, 32000); }},
      {"only a skill use: one pause at the end", [](auto& p) { p.DeathKnightUses = 101; },
       {"  NOTICE:  RESET Over-Range Death Knight Skill Use Points to 100."}, 4500,
       [](auto& p) { EXPECT_EQ(p.DeathKnightUses, 100); }},
  };
  for (const Case& k : cases) RunCase(k, RepairOverRangeStats, OverRangeSummary);
}

// The order differs from the negative pass: gold, equipment and skill points come before hit
// points here. The two expected lists can't be shared or derived from each other.
TEST(RepairOverRangeStats, EveryStatisticInOrder) {
  Case all{"everything over range",
           [](HostPlayer& p) {
             // One past the limit of 12. Other fields below mix such near misses (16, 101, 32001)
             // with the largest value their type holds, so both ends of the bad range are met.
             p.Level = 13;
             p.GoldInHand = p.GoldInBank = p.Experience = 2'147'483'647;
             p.ArmourNumber = p.WeaponNumber = 16;
             p.DeathKnightPoints = p.MysticalPoints = p.ThievingPoints = 127;
             p.HitPoints = p.MaxHitPoints = p.ForestFights = p.PlayerFights = 32001;
             p.Defence = p.Strength = p.Charm = p.Gems = p.Lays = p.GamesWon = 32767;
             p.Children = p.PlayerKills = 32001;
             p.DeathKnightUses = p.MysticalUses = p.ThievingUses = 101;
           },
           {
               "  NOTICE:  Repaired Over-Range Game Level. RESET to Level 12. ",
               "  NOTICE:  Repaired Over-Range Gold in Hand. RESET to Two Billion Coins. ",
               "  NOTICE:  Repaired Over-Range Gold in Bank. RESET to Two Billion Coins. ",
               "  NOTICE:  Repaired Over-Range Exp. Points. RESET to Two Billion Points. ",
               "  NOTICE:  RESET Over-Range Armour Number to 15.",
               "  NOTICE:  RESET Over-Range Weapon Number to 15.",
               "  NOTICE:  RESET Over-Range Death Knight Skill Points to 100.",
               "  NOTICE:  RESET Over-Range Mystical Skill Points to 100.",
               "  NOTICE:  RESET Over-Range Thieving Skill Points to 100.",
               "  NOTICE:  RESET Over-Range Hit-Points down to 32,000.",
               "  NOTICE:  RESET Over-Range Max Hit-Points down to 32,000.",
               "  NOTICE:  RESET Over-Range Forest Fights down to 32,000.",
               "  NOTICE:  RESET Over-Range Player Fights down to 32,000.",
               "  NOTICE:  RESET Over-Range Defense Points down to 32,000.",
               "  NOTICE:  RESET Over-Range Strength Points down to 32,000.",
               "  NOTICE:  RESET Over-Range Charm Points down to 32,000.",
               "  NOTICE:  RESET Over-Range Gems down to 32,000.",
               "  NOTICE:  RESET Over-Range Lays down to 32,000.",
               "  NOTICE:  RESET Over-Range Games Won down to 32,000.",
               "  NOTICE:  RESET Over-Range Kids down to 32,000.",
               "  NOTICE:  RESET Over-Range Player Kill Points down to 32,000.",
               "  NOTICE:  RESET Over-Range Death Knight Skill Use Points to 100.",
               "  NOTICE:  RESET Over-Range Mystical Skill Use Points to 100.",
               "  NOTICE:  RESET Over-Range Thieving Skill Use Points to 100.",
           },
           7500,
           [](const HostPlayer& p) {
             EXPECT_EQ(p.Level, 12);
             EXPECT_EQ(p.Experience, 2'000'000'000);
             EXPECT_EQ(p.WeaponNumber, 15);
             EXPECT_EQ(p.ThievingPoints, 100);
             EXPECT_EQ(p.MaxHitPoints, 32000);
             EXPECT_EQ(p.Lays, 32000);
             EXPECT_EQ(p.PlayerKills, 32000);
             EXPECT_EQ(p.MysticalUses, 100);
           }};
  RunCase(all, RepairOverRangeStats, OverRangeSummary);
}

// Values on their limits, and a sane record, stand: nothing is shown,
// nothing waits, nothing is written.
TEST(RepairStats, ValuesInRangeProduceNothing) {
  // RunCase does not fit these records, since it expects a summary and a saved record marked
  // on-line even when the notice list is empty.
  const std::vector<std::pair<const char*, std::function<void(HostPlayer&)>>> records = {
      {"sane", [](HostPlayer&) {}},
      {"lower limits",
       [](HostPlayer& p) {
         // The lowest valid level is 1, not 0; the other statistics may be zero without being
         // repaired.
         p.Level = 1;
         p.HitPoints = p.MaxHitPoints = p.Strength = p.Charm = p.Defence = 0;
         p.GoldInHand = p.GoldInBank = p.Experience = 0;
         p.ForestFights = p.PlayerFights = p.PlayerKills = p.Lays = p.Children = p.GamesWon = 0;
         p.Gems = p.ArmourNumber = p.WeaponNumber = 0;
         p.DeathKnightPoints = p.MysticalPoints = p.ThievingPoints = 0;
         p.DeathKnightUses = p.MysticalUses = p.ThievingUses = 0;
       }},
      {"upper limits",
       [](HostPlayer& p) {
         // Exactly the values the over-range pass resets to, so this also shows that a repaired
         // player would not be repaired again.
         p.Level = 12;
         p.GoldInHand = p.GoldInBank = p.Experience = 2'000'000'000;
         p.ArmourNumber = p.WeaponNumber = 15;
         p.DeathKnightPoints = p.MysticalPoints = p.ThievingPoints = 100;
         p.HitPoints = p.MaxHitPoints = p.ForestFights = p.PlayerFights = 32000;
         p.Defence = p.Strength = p.Charm = p.Gems = p.Lays = p.GamesWon = 32000;
         p.Children = p.PlayerKills = 32000;
         p.DeathKnightUses = p.MysticalUses = p.ThievingUses = 100;
       }},
  };
  for (const auto& [what, setup] : records) {
    SCOPED_TRACE(what);
    TestCasino t;
    HostPlayer p = SanePlayer("Aldan");
    // A needless commit would mark the player on-line and change this byte, so the file comparison
    // below would catch it even with no statistic altered.
    p.On_Now = 0;
    setup(p);
    LoadWith(t, p, 1);
    const std::string before = ReadBytes(t.host.file("PLAYER.DAT"));
    // Taken from the loaded player, to catch a pass that changes memory without writing the file.
    const std::string inMemory = EncodeHostPlayer(t.c.Host.Player);
    RepairNegativeStats(t.c);
    // Runs on the same player straight after the first pass, so the checks below cover the output,
    // sleep and writes of both together.
    RepairOverRangeStats(t.c);
    EXPECT_EQ(t.door.transcript, "");
    EXPECT_EQ(t.clock.SleptMs(), 0);
    EXPECT_EQ(ReadBytes(t.host.file("PLAYER.DAT")), before);
    EXPECT_EQ(EncodeHostPlayer(t.c.Host.Player), inMemory);
  }
}

// The transcript comparisons elsewhere do not look at the emulated screen, so colours are checked
// here on one notice.
TEST(RepairStats, ValuesAndNumbersShowInYellow) {
  TestCasino t;
  HostPlayer p = SanePlayer("Aldan");
  // At level 3 the reset is 10 x 3 = 30, the number searched for in the row.
  p.HitPoints = -5;
  LoadWith(t, p, 1);
  RepairNegativeStats(t.c);
  // "  NOTICE:  Repaired Negative Hit-Points.  RESET to 30. "
  const std::string row = t.door.screen.RowText(1);
  size_t at = row.find("30");
  // Stops the test when the number is missing; otherwise npos would turn into a column of 0 in the
  // next line.
  ASSERT_NE(at, std::string::npos) << row;
  // find counts from 0 and the screen from 1: "30" sits at offset 51, so its first digit is in
  // column 52. In the same way the N of "NOTICE:", after two blanks, is in column 3.
  EXPECT_EQ(t.door.screen.At(static_cast<int>(at) + 1, 1).Fg, Yellow);
  EXPECT_EQ(t.door.screen.At(3, 1).Fg, LightRed);  // "NOTICE:"
}

}  // namespace
