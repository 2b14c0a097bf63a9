#include "casino/host/stat_repair.h"

#include <algorithm>

#include "casino/host/host_files.h"
#include "common/format.h"
#include "common/output.h"

namespace {

// One pass: each repair stores its value, tells the player and counts.
struct RepairPass {
  Casino& c;
  uint8_t Count = 0;

  template <typename Field, typename Value>
  void Fix(Field& field, Value value, const std::string& line) {
    field = static_cast<Field>(value);
    ShowLine(c.screen, line);
    ++Count;
  }

  void Pause() {
    if (Count > 0) DelayMs(c.screen, 1500);
  }

  void Finish() {
    ShowLine(c.screen, "  `0Returning to normal IGM operations in `$3 `0seconds.");
    NewLines(c.screen, 1);
    DelayMs(c.screen, 3000);
  }
};

// A reset value that is a multiple of the level. Formed wide and held to
// the module's 32,000 ceiling, so a huge level cannot wrap it negative.
int16_t Reset16(int16_t level, int32_t factor) {
  return static_cast<int16_t>(std::min<int32_t>(int32_t{level} * factor, 32000));
}

const char* const Notice = "  `@NOTICE:  `!";

}  // namespace

void RepairNegativeStats(Casino& c) {
  HostPlayer& p = c.Host.Player;
  RepairPass pass{c};
  const std::string n = Notice;

  if (p.Level < 0)
    pass.Fix(p.Level, 1, n + "Repaired Negative `0Game Level.  `!RESET to `0Level `$1. ");
  else if (p.Level == 0)
    pass.Fix(p.Level, 1, n + "Your `0Game Level `!was set to `%Zero.  `!RESET to `0Level `$1.");
  const int16_t level = p.Level;

  int16_t v16 = 0;
  if (p.HitPoints < 0) {
    v16 = Reset16(level, 10);
    pass.Fix(p.HitPoints, v16, n + "Repaired Negative `0Hit-Points.  `!RESET to `$" + IntToText(v16) + ". ");
  }
  if (p.MaxHitPoints < 0) {
    v16 = Reset16(level, 10);
    pass.Fix(p.MaxHitPoints, v16,
             n + "Repaired Negative `0Max Hit-Points.  `!RESET to `$" + IntToText(v16) + ". ");
  }
  if (p.Strength < 0) {
    v16 = Reset16(level, 10);
    pass.Fix(p.Strength, v16,
             n + "Repaired Negative `0Strength Points.  `!RESET to `$" + IntToText(v16) + ". ");
  }
  if (p.Charm < 0) {
    v16 = Reset16(level, 10);
    pass.Fix(p.Charm, v16, n + "Repaired Negative `0Charm Points.  `!RESET to `$" + IntToText(v16) + ". ");
  }
  if (p.Defence < 0) {
    v16 = Reset16(level, 12);
    pass.Fix(p.Defence, v16,
             n + "Repaired Negative `0Defense Points.  `!RESET to `$" + IntToText(v16) + ". ");
  }
  if (p.GoldInHand < 0) {
    int32_t v = int32_t{level} * 200;
    pass.Fix(p.GoldInHand, v,
             n + "Repaired Negative `0Gold in Hand. `!RESET to `$" + FormatGrouped(v) + " `!Coins. ");
  }
  if (p.GoldInBank < 0) {
    int32_t v = int32_t{level} * 200;
    pass.Fix(p.GoldInBank, v,
             n + "Repaired Negative `0Gold in Bank. `!RESET to `$" + FormatGrouped(v) + " `!Coins. ");
  }
  if (p.Experience < 0) {
    int32_t v = int32_t{level} * 50;
    pass.Fix(p.Experience, v,
             n + "Repaired Negative `0Exp. Points. `!RESET to `$" + FormatGrouped(v) + " `!Points. ");
  }
  if (p.ForestFights < 0) {
    v16 = Reset16(level, 4);
    pass.Fix(p.ForestFights, v16,
             n + "Repaired Negative `0Forest Fights. Points. `!RESET to `$" + IntToText(v16) + ". ");
  }
  pass.Pause();
  if (p.PlayerFights < 0) {
    v16 = Reset16(level, 2);
    pass.Fix(p.PlayerFights, v16,
             n + "Repaired Negative `0Player Fights. `!RESET to `$" + IntToText(v16) + ". ");
  }
  if (p.PlayerKills < 0) pass.Fix(p.PlayerKills, 0, n + "RESET Negative `0Player Kills `!to `0Zero.");
  if (p.Lays < 0) pass.Fix(p.Lays, 0, n + "RESET Negative `0Lay Points `!to `0Zero.");
  if (p.Children < 0) pass.Fix(p.Children, 0, n + "RESET Negative `0Kids `!to `0Zero.");
  if (p.GamesWon < 0) pass.Fix(p.GamesWon, 0, n + "RESET Negative `0Games Won `!to `0Zero.");
  if (p.Gems < 0) pass.Fix(p.Gems, 10, n + "RESET Negative `0Gems `!to `$10 `0Gems.");
  if (p.ArmourNumber < 0) pass.Fix(p.ArmourNumber, 0, n + "RESET Negative `0Armour Number `!to `0Zero.");
  if (p.WeaponNumber < 0) pass.Fix(p.WeaponNumber, 0, n + "RESET Negative `0Weapon Number `!to `0Zero.");
  if (p.DeathKnightPoints < 0)
    pass.Fix(p.DeathKnightPoints, 0, n + "RESET Negative `0Death Knight `%Skill Points `!to `0Zero.");
  if (p.MysticalPoints < 0)
    pass.Fix(p.MysticalPoints, 0, n + "RESET Negative `0Mystical `%Skill Points `!to `0Zero.");
  pass.Pause();
  if (p.ThievingPoints < 0)
    pass.Fix(p.ThievingPoints, 0, n + "RESET Negative `0Thieving `%Skill Points `!to `0Zero.");
  if (p.DeathKnightUses < 0)
    pass.Fix(p.DeathKnightUses, 1, n + "RESET Negative `0Death Knight `%Skill Use Points `!to `$1.");
  if (p.MysticalUses < 0)
    pass.Fix(p.MysticalUses, 1, n + "RESET Negative `0Mystical `%Skill Use Points `!to `$1.");
  if (p.ThievingUses < 0)
    pass.Fix(p.ThievingUses, 1, n + "RESET Negative `0Thieving `%Skill Use Points `!to `$1.");

  if (pass.Count == 0) return;
  CommitHostPlayer(c);
  NewLines(c.screen, 1);
  ShowLine(c.screen, "  `0Finished repairing any negative `@TARN `0Stats that you had");
  ShowLine(c.screen, "  `0today.  Fixed `$" + std::to_string(pass.Count) + " `!invalid Stats.");
  NewLines(c.screen, 1);
  pass.Finish();
}

void RepairOverRangeStats(Casino& c) {
  HostPlayer& p = c.Host.Player;
  RepairPass pass{c};
  const std::string n = Notice;
  constexpr int32_t TwoBillion = 2'000'000'000;

  if (p.Level > 12) pass.Fix(p.Level, 12, n + "Repaired Over-Range `0Game Level. `!RESET to `0Level `$12. ");
  if (p.GoldInHand > TwoBillion)
    pass.Fix(p.GoldInHand, TwoBillion,
             n + "Repaired Over-Range `0Gold in Hand. `!RESET to `$Two Billion `!Coins. ");
  if (p.GoldInBank > TwoBillion)
    pass.Fix(p.GoldInBank, TwoBillion,
             n + "Repaired Over-Range `0Gold in Bank. `!RESET to `$Two Billion `!Coins. ");
  if (p.Experience > TwoBillion)
    pass.Fix(p.Experience, TwoBillion,
             n + "Repaired Over-Range `0Exp. Points. `!RESET to `$Two Billion `!Points. ");
  if (p.ArmourNumber > 15) pass.Fix(p.ArmourNumber, 15, n + "RESET Over-Range `0Armour Number `!to `$15.");
  if (p.WeaponNumber > 15) pass.Fix(p.WeaponNumber, 15, n + "RESET Over-Range `0Weapon Number `!to `$15.");
  if (p.DeathKnightPoints > 100)
    pass.Fix(p.DeathKnightPoints, 100, n + "RESET Over-Range `0Death Knight `%Skill Points `!to `$100.");
  if (p.MysticalPoints > 100)
    pass.Fix(p.MysticalPoints, 100, n + "RESET Over-Range `0Mystical `%Skill Points `!to `$100.");
  if (p.ThievingPoints > 100)
    pass.Fix(p.ThievingPoints, 100, n + "RESET Over-Range `0Thieving `%Skill Points `!to `$100.");
  if (p.HitPoints > 32000)
    pass.Fix(p.HitPoints, 32000, n + "RESET Over-Range `0Hit-Points `!down to `$32,000.");
  if (p.MaxHitPoints > 32000)
    pass.Fix(p.MaxHitPoints, 32000, n + "RESET Over-Range `0Max Hit-Points `!down to `$32,000.");
  pass.Pause();
  if (p.ForestFights > 32000)
    pass.Fix(p.ForestFights, 32000, n + "RESET Over-Range `0Forest Fights `!down to `$32,000.");
  if (p.PlayerFights > 32000)
    pass.Fix(p.PlayerFights, 32000, n + "RESET Over-Range `0Player Fights `!down to `$32,000.");
  if (p.Defence > 32000)
    pass.Fix(p.Defence, 32000, n + "RESET Over-Range `0Defense Points `!down to `$32,000.");
  if (p.Strength > 32000)
    pass.Fix(p.Strength, 32000, n + "RESET Over-Range `0Strength Points `!down to `$32,000.");
  if (p.Charm > 32000)
    pass.Fix(p.Charm, 32000, n + "RESET Over-Range `0Charm Points `!down to `$32,000.");
  if (p.Gems > 32000) pass.Fix(p.Gems, 32000, n + "RESET Over-Range `0Gems `!down to `$32,000.");
  if (p.Lays > 32000) pass.Fix(p.Lays, 32000, n + "RESET Over-Range `0Lays `!down to `$32,000.");
  if (p.GamesWon > 32000)
    pass.Fix(p.GamesWon, 32000, n + "RESET Over-Range `0Games Won `!down to `$32,000.");
  if (p.Children > 32000) pass.Fix(p.Children, 32000, n + "RESET Over-Range `0Kids `!down to `$32,000.");
  if (p.PlayerKills > 32000)
    pass.Fix(p.PlayerKills, 32000, n + "RESET Over-Range `0Player Kill Points `!down to `$32,000.");
  pass.Pause();
  if (p.DeathKnightUses > 100)
    pass.Fix(p.DeathKnightUses, 100, n + "RESET Over-Range `0Death Knight `%Skill Use Points `!to `$100.");
  if (p.MysticalUses > 100)
    pass.Fix(p.MysticalUses, 100, n + "RESET Over-Range `0Mystical `%Skill Use Points `!to `$100.");
  if (p.ThievingUses > 100)
    pass.Fix(p.ThievingUses, 100, n + "RESET Over-Range `0Thieving `%Skill Use Points `!to `$100.");
  pass.Pause();

  if (pass.Count == 0) return;
  CommitHostPlayer(c);
  NewLines(c.screen, 1);
  ShowLine(c.screen, "  `0Finished limited repair of any Over-Range `@TARN `0Stats that you ");
  ShowLine(c.screen, "  `0had today.  Fixed `$" + std::to_string(pass.Count) + " `!invalid Stats.");
  NewLines(c.screen, 1);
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
