/*
 * Brings out-of-range statistics of the visiting player's record back to usable values, telling
 * the player of each repair. One pass handles values below zero and the other values above a
 * ceiling; each drives a RepairPass of its own, which edits c.Host.Player in memory, counts the
 * repairs and, if there were any, saves the record and reports the count. The record must be
 * loaded before either pass runs.
 */
#include "casino/host/stat_repair.h"

#include <algorithm>

#include "casino/host/host_files.h"
#include "common/format.h"
#include "common/output.h"
#include "common/tally.h"

namespace {

// One pass: each repair stores its value, tells the player and counts.
struct RepairPass {
  Casino& c;
  // A pass makes at most 24 repairs, one for each field it checks, so the count stays far below
  // the 255 this type can hold.
  uint8_t Count = 0;

  // The cast narrows without warning, so the value must already fit the field's type. A ceiling
  // handed on by Cap does, as the field held something larger.
  template <typename Field, typename Value>
  void Fix(Field& field, Value value, const std::string& line) {
    field = static_cast<Field>(value);
    ShowLine(c.screen, line);
    ++Count;
  }

  // Fix for a field below zero.
  template <typename Field, typename Value>
  void Raise(Field& field, Value value, const std::string& line) {
    // Zero passes untouched; only Level treats it as invalid, and so has its own check in
    // RepairNegativeStats.
    if (field < 0) Fix(field, value, line);
  }

  // Fix for a field above its ceiling: it is set to the ceiling.
  template <typename Field, typename Value>
  void Cap(Field& field, Value ceiling, const std::string& line) {
    // A value equal to the ceiling stays: 100 skill points pass, while 101 become 100 and count as
    // a repair.
    if (field > ceiling) Fix(field, ceiling, line);
  }

  // Gives the player time to read before more notices follow. It looks at the count of the whole
  // pass, so one early repair makes the later pauses wait too, even when no notice came in
  // between.
  void Pause() {
    if (Count > 0) DelayMs(c.screen, 1500);
  }

  // After a pass that fixed anything: the record saved, and how many were
  // fixed told after the first line and the lead of the second.
  bool Saved(const char* finished, const char* fixed) {
    // With nothing repaired the record is not written and no text appears; the false result tells
    // the calling function to leave out its closing text as well.
    if (Count == 0) return false;
    // A repair moves no gold a caller was told of; the next step syncs.
    CommitHostPlayer(c, Durability::Cached);
    NewLines(c.screen, 1);
    ShowLine(c.screen, finished);
    ShowLine(c.screen, fixed + std::to_string(Count) + " `!invalid Stats.");
    NewLines(c.screen, 1);
    return true;
  }

  // The seconds named in the text and the delay below are separate values that must be changed
  // together.
  void Finish() {
    ShowLine(c.screen, "  `0Returning to normal IGM operations in `$3 `0seconds.");
    NewLines(c.screen, 1);
    DelayMs(c.screen, 3000);
  }
};

// The ceilings of the statistics that only the repairs hold; gold and the
// points have the ceilings the games share.
constexpr int16_t MostLevel = 12;
constexpr int16_t MostItemNumber = 15;  // armour and weapon
constexpr int8_t MostSkill = 100;       // skill points and skill uses

// A reset value that is a multiple of the level. Formed wide and held to
// the points ceiling, so a huge level cannot wrap it negative.
int16_t Reset16(int16_t level, int32_t factor) {
  // Level 5 with factor 10 gives 50. Level 32767 with factor 12 gives 393204, which fits 32 bits
  // but not 16, so the minimum is taken before the cast.
  return static_cast<int16_t>(std::min<int32_t>(int32_t{level} * factor, PointsCeiling));
}

const char* const Notice = "  `@NOTICE:  `!";

// The notices of a statistic set back to its ceiling.
std::string ResetTo(const std::string& what, int32_t ceiling) {
  // The parentheses build a std::string first; Notice and the literal are both plain C strings and
  // could not be added to each other.
  return Notice + ("RESET Over-Range `0" + what + " `!to `$") + IntToText(ceiling) + ".";
}
std::string ResetDownTo(const std::string& what) {
  return Notice + ("RESET Over-Range `0" + what + " `!down to `$") + FormatGrouped(PointsCeiling) + ".";
}

}  // namespace

// Level is repaired first because many of the other resets are multiples of it. A level of -3
// becomes 1, so negative hit points then become 10, negative defence 12 and negative gold 200.
void RepairNegativeStats(Casino& c) {
  HostPlayer& p = c.Host.Player;
  RepairPass pass{c};
  const std::string n = Notice;

  if (p.Level < 0)
    pass.Fix(p.Level, 1, n + "Repaired Negative `0Game Level.  `!RESET to `0Level `$1. ");
  else if (p.Level == 0)
    pass.Fix(p.Level, 1, n + "Your `0Game Level `!was set to `%Zero.  `!RESET to `0Level `$1.");
  const int16_t level = p.Level;

  // The resets by level, and how the notices show them.
  const int16_t tens = Reset16(level, 10);
  const int16_t twelves = Reset16(level, 12);
  const int16_t fours = Reset16(level, 4);
  const int16_t twos = Reset16(level, 2);
  // Even level 32767 gives only 6,553,400 coins, so this needs no clamp like the one in Reset16.
  const int32_t gold = int32_t{level} * 200;
  const int32_t experience = int32_t{level} * 50;
  const std::string coins = FormatGrouped(gold) + " `!Coins. ";

  pass.Raise(p.HitPoints, tens,
             n + "Repaired Negative `0Hit-Points.  `!RESET to `$" + IntToText(tens) + ". ");
  pass.Raise(p.MaxHitPoints, tens,
             n + "Repaired Negative `0Max Hit-Points.  `!RESET to `$" + IntToText(tens) + ". ");
  pass.Raise(p.Strength, tens,
             n + "Repaired Negative `0Strength Points.  `!RESET to `$" + IntToText(tens) + ". ");
  pass.Raise(p.Charm, tens,
             n + "Repaired Negative `0Charm Points.  `!RESET to `$" + IntToText(tens) + ". ");
  pass.Raise(p.Defence, twelves,
             n + "Repaired Negative `0Defense Points.  `!RESET to `$" + IntToText(twelves) + ". ");
  pass.Raise(p.GoldInHand, gold, n + "Repaired Negative `0Gold in Hand. `!RESET to `$" + coins);
  pass.Raise(p.GoldInBank, gold, n + "Repaired Negative `0Gold in Bank. `!RESET to `$" + coins);
  pass.Raise(p.Experience, experience,
             n + "Repaired Negative `0Exp. Points. `!RESET to `$" + FormatGrouped(experience) + " `!Points. ");
  pass.Raise(p.ForestFights, fours,
             n + "Repaired Negative `0Forest Fights. Points. `!RESET to `$" + IntToText(fours) + ". ");
  // The pauses split the notices so that no more than ten appear between two of them.
  pass.Pause();
  pass.Raise(p.PlayerFights, twos,
             n + "Repaired Negative `0Player Fights. `!RESET to `$" + IntToText(twos) + ". ");
  // From here the resets are fixed numbers that ignore the level: 10 for gems, 1 for each kind of
  // skill use and zero for the rest.
  pass.Raise(p.PlayerKills, 0, n + "RESET Negative `0Player Kills `!to `0Zero.");
  pass.Raise(p.Lays, 0, n + "RESET Negative `0Lay Points `!to `0Zero.");
  pass.Raise(p.Children, 0, n + "RESET Negative `0Kids `!to `0Zero.");
  pass.Raise(p.GamesWon, 0, n + "RESET Negative `0Games Won `!to `0Zero.");
  pass.Raise(p.Gems, 10, n + "RESET Negative `0Gems `!to `$10 `0Gems.");
  pass.Raise(p.ArmourNumber, 0, n + "RESET Negative `0Armour Number `!to `0Zero.");
  pass.Raise(p.WeaponNumber, 0, n + "RESET Negative `0Weapon Number `!to `0Zero.");
  pass.Raise(p.DeathKnightPoints, 0, n + "RESET Negative `0Death Knight `%Skill Points `!to `0Zero.");
  pass.Raise(p.MysticalPoints, 0, n + "RESET Negative `0Mystical `%Skill Points `!to `0Zero.");
  pass.Pause();
  pass.Raise(p.ThievingPoints, 0, n + "RESET Negative `0Thieving `%Skill Points `!to `0Zero.");
  pass.Raise(p.DeathKnightUses, 1, n + "RESET Negative `0Death Knight `%Skill Use Points `!to `$1.");
  pass.Raise(p.MysticalUses, 1, n + "RESET Negative `0Mystical `%Skill Use Points `!to `$1.");
  pass.Raise(p.ThievingUses, 1, n + "RESET Negative `0Thieving `%Skill Use Points `!to `$1.");

  if (!pass.Saved("  `0Finished repairing any negative `@TARN `0Stats that you had",
                  "  `0today.  Fixed `$"))
    return;
  pass.Finish();
}

// Each field is capped on its own: lowering level 40 to 12 does not rescale the hit points. The
// order of the two repair functions matters for such a level: negative gold becomes 8,000 if the
// negatives are repaired first, but 2,400 if the level is capped first.
void RepairOverRangeStats(Casino& c) {
  HostPlayer& p = c.Host.Player;
  RepairPass pass{c};
  const std::string n = Notice;

  pass.Cap(p.Level, MostLevel,
           n + "Repaired Over-Range `0Game Level. `!RESET to `0Level `$" + IntToText(MostLevel) + ". ");
  // The gold and experience notices spell the ceiling out in words, so a new GoldCeiling needs new
  // text here.
  pass.Cap(p.GoldInHand, GoldCeiling,
           n + "Repaired Over-Range `0Gold in Hand. `!RESET to `$Two Billion `!Coins. ");
  pass.Cap(p.GoldInBank, GoldCeiling,
           n + "Repaired Over-Range `0Gold in Bank. `!RESET to `$Two Billion `!Coins. ");
  pass.Cap(p.Experience, GoldCeiling,
           n + "Repaired Over-Range `0Exp. Points. `!RESET to `$Two Billion `!Points. ");
  pass.Cap(p.ArmourNumber, MostItemNumber, ResetTo("Armour Number", MostItemNumber));
  pass.Cap(p.WeaponNumber, MostItemNumber, ResetTo("Weapon Number", MostItemNumber));
  pass.Cap(p.DeathKnightPoints, MostSkill, ResetTo("Death Knight `%Skill Points", MostSkill));
  pass.Cap(p.MysticalPoints, MostSkill, ResetTo("Mystical `%Skill Points", MostSkill));
  pass.Cap(p.ThievingPoints, MostSkill, ResetTo("Thieving `%Skill Points", MostSkill));
  pass.Cap(p.HitPoints, PointsCeiling, ResetDownTo("Hit-Points"));
  pass.Cap(p.MaxHitPoints, PointsCeiling, ResetDownTo("Max Hit-Points"));
  pass.Pause();
  pass.Cap(p.ForestFights, PointsCeiling, ResetDownTo("Forest Fights"));
  pass.Cap(p.PlayerFights, PointsCeiling, ResetDownTo("Player Fights"));
  pass.Cap(p.Defence, PointsCeiling, ResetDownTo("Defense Points"));
  pass.Cap(p.Strength, PointsCeiling, ResetDownTo("Strength Points"));
  pass.Cap(p.Charm, PointsCeiling, ResetDownTo("Charm Points"));
  pass.Cap(p.Gems, PointsCeiling, ResetDownTo("Gems"));
  pass.Cap(p.Lays, PointsCeiling, ResetDownTo("Lays"));
  pass.Cap(p.GamesWon, PointsCeiling, ResetDownTo("Games Won"));
  pass.Cap(p.Children, PointsCeiling, ResetDownTo("Kids"));
  pass.Cap(p.PlayerKills, PointsCeiling, ResetDownTo("Player Kill Points"));
  pass.Pause();
  // Skill uses share the ceiling of the skill points. The closing text gives the figure as a
  // literal, so it does not follow a change of MostSkill.
  pass.Cap(p.DeathKnightUses, MostSkill, ResetTo("Death Knight `%Skill Use Points", MostSkill));
  pass.Cap(p.MysticalUses, MostSkill, ResetTo("Mystical `%Skill Use Points", MostSkill));
  pass.Cap(p.ThievingUses, MostSkill, ResetTo("Thieving `%Skill Use Points", MostSkill));
  pass.Pause();

  if (!pass.Saved("  `0Finished limited repair of any Over-Range `@TARN `0Stats that you ",
                  "  `0had today.  Fixed `$"))
    return;
  // Reached only after a repair. The list is fixed text, so a Cap call added or removed above has
  // to be matched here.
  ShowLine(c.screen, "  `%This IGM only repairs these TARN stats if they have invalid values: ");
  ShowLine(c.screen, "    `!Experience, Gold stats, Skill Points stats, Armour Number, ");
  ShowLine(c.screen, "    `!Weapon Number, HitPoints, Max HitPoints, Forest Fights, Player ");
  ShowLine(c.screen, "    `!Fights, Defense Points, Strength Points, Charm Points, Gems, ");
  ShowLine(c.screen, "    `!Lays, Games Won, Kids, Game Level, and Player Kills.");
  NewLines(c.screen, 1);
  ShowLine(c.screen, "  `!Skill Use Points `%fields are not allowed to go over ");
  ShowLine(c.screen, "  `$100 `%points, as of `#Dec. 11, 2006. ");
  NewLines(c.screen, 1);
  pass.Finish();
}
