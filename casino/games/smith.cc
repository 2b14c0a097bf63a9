#include "casino/games/smith.h"

#include <algorithm>
#include <string>

#include "casino/core/player_database.h"
#include "casino/host/host_files.h"
#include "common/format.h"
#include "common/output.h"
#include "common/screen.h"
#include "common/tally.h"

namespace {

// quarters / 4 (quarters >= 0) rounded to the nearest whole number, halves
// to even; the gains are whole multiples of a quarter, so this is exact.
int32_t QuartersRounded(int32_t quarters) {
  int32_t whole = quarters / 4;
  int32_t rest = quarters % 4;
  if (rest > 2 || (rest == 2 && whole % 2 != 0)) ++whole;
  return whole;
}

// The statistic repairs keep the level at 1 or more; a level below that
// would make a negative price that pays the player, so it counts as 1.
int32_t ServiceLevel(const HostPlayer& p) { return std::max<int32_t>(p.Level, 1); }

struct SmithWords {
  const char* Possessive;
  const char* Object;
  const char* Subject;
  const char* Title;
  const char* Epithet;
};

SmithWords WordsFor(bool smithIsMale) {
  if (smithIsMale) return {"his", "him", "he", "the man", "sexy hunk"};
  return {"her", "her", "she", "the lady", "sexy wench"};
}

void ShowWorkshop(Screen& s, const SmithWords& w) {
  NewLines(s, 1);
  ShowLine(s, std::string("  `%You find the `#Blacksmith, `%in `!") + w.Possessive + " `%work area.  The smith ");
}

void ShowLuckily(Screen& s) {
  ShowLine(s, "    `%Luckily, you are able to avoid embarassing yourself.");
  DelayMs(s, 3000);
  NewLines(s, 1);
}

void FinishEvent(Casino& c) {
  NewLines(c.screen, 1);
  MorePrompt(c.screen);
  CommitHostPlayer(c);
  SaveCasinoPlayer(c);
}

}  // namespace

int32_t WeaponPrice(int32_t level) {
  if (level <= 4) return level * 4'000;
  if (level <= 8) return level * 12'000;
  return level * 24'000;
}

int32_t ArmourPrice(int32_t level) {
  if (level <= 4) return level * 3'000;
  if (level <= 8) return level * 10'000;
  return level * 20'000;
}

int32_t WeaponGain(int32_t level) {
  return std::min(QuartersRounded(std::clamp(level, 0, 100) * 13), 20);
}

int32_t ArmourGain(int32_t level) {
  return std::min(QuartersRounded(std::clamp(level, 0, 100) * 15), 22);
}

void SharpenWeapon(Casino& c) {
  Screen& s = c.screen;
  HostPlayer& p = c.Host.Player;
  const SmithWords w = WordsFor(c.Flags.SmithIsMale);
  const int32_t level = ServiceLevel(p);
  const int32_t price = WeaponPrice(level);
  const int32_t gain = WeaponGain(level);

  ShowWorkshop(s, w);
  ShowLine(s, "  `0is busy sharpening various `!Weapons, `0sitting between a red-hot ");
  ShowLine(s, "  `0forge, a grinding stone, and a chest of tools. ");
  NewLines(s, 1);
  if (c.Flags.SmithIsMale) {
    ShowLine(s, "    `$He says, `!\"It's wonderful to see a red-hot `%sexy wench `!today.\"");
  } else {
    ShowLine(s, "    `$She says, `!\"It is great to see a `%sexy hunk `!like you today.\"");
  }
  NewLines(s, 1);
  ShowLine(s, std::string("  `0Then `$") + w.Subject + " `0offers to give your `#" + p.WeaponName + " `0a quick");
  ShowLine(s, "  `0sharpening for `$" + FormatGrouped(price) + " `%Gold;  `0or for `$free, `0if you ");
  ShowLine(s, "  `0are out of `%money `0from gambling at the casino. ");
  NewLines(s, 1);
  ShowLine(s, "  `%You spend a short time ogling the smith's muscles.");
  if (c.Flags.SmithIsMale) {
    ShowLine(s, "  `!You gaze hungrily upon the hunk's sun-tanned body `0....");
  } else {
    ShowLine(s, "  `!You gaze hungrily upon the babe's wondrous cleavage `0....");
  }
  ShowLuckily(s);
  ShowLine(s, std::string("  `!You accept `0") + w.Possessive + " `!offer, and you hand `$" + w.Object + " `!your weapon. Its ");
  ShowLine(s, "  `!got gouges and dents everywhere from heavy battle use.");
  ShowLine(s, "  `!The smith applies a lot of elbow grease, and sharpens your ");
  ShowLine(s, "  `0" + p.WeaponName + " `!on the grinding wheel.  When you get the");
  ShowLine(s, std::string("  `!weapon back from `0") + w.Object + "`!, it looks almost new again! ");
  NewLines(s, 1);
  MorePrompt(s);
  ClearScreen(s);

  // The gain is given whether or not the player can pay.
  const int32_t added = UpdateTally(p.Strength, gain, PointsCeiling);
  p.Strength = static_cast<int16_t>(p.Strength + added);
  c.Player.StrengthGained = static_cast<int16_t>(c.Player.StrengthGained + added);
  ShowLine(s, "     `!You `%GAIN `$" + FormatGrouped(added) + " `0Strength Points!");
  ShowLine(s, "     `!You appreciate the increase in your weapon's `#power.");
  NewLines(s, 1);
  ShowLine(s, "     `%You now have `!" + FormatGrouped(p.Strength) + " `%Strength points.");

  NewLines(s, 1);
  if (p.GoldInHand >= price) {
    p.GoldInHand -= price;
    ShowLine(s, "  `!The Blacksmith is holding `$" + FormatGrouped(price) + " `%Gold coins `!that");
    ShowLine(s, std::string("  `#you `!paid `0") + w.Title + ", `!for sharpening your weapon so well. ");
  } else {
    ShowLine(s, std::string("  `%You spend time kissing and caressing `$") + w.Object + " `%heavily ");
    ShowLine(s, std::string("  `%to repay the smith for `!") + w.Possessive + " `%hard work. ");
    NewLines(s, 1);
    ShowLine(s, std::string("  `!You leave the `$") + w.Epithet + "`!'s chambers, feeling more powerful ");
    ShowLine(s, "  `!now by your newly sharpened `#" + p.WeaponName + "`%.");
  }

  c.Flags.WeaponEventUsed = true;
  FinishEvent(c);
}

void PolishArmour(Casino& c) {
  Screen& s = c.screen;
  HostPlayer& p = c.Host.Player;
  const SmithWords w = WordsFor(c.Flags.SmithIsMale);
  const int32_t level = ServiceLevel(p);
  const int32_t price = ArmourPrice(level);
  const int32_t gain = ArmourGain(level);

  ShowWorkshop(s, w);
  ShowLine(s, "  `0is busy polishing various pieces of `!Armour, while sitting ");
  ShowLine(s, "  `0beside a red-hot forge.  New suits of `!Armour `0lie on a table. ");
  NewLines(s, 1);
  if (c.Flags.SmithIsMale) {
    ShowLine(s, "    `$He says, `!\"It's wonderful to see a beautiful lady today.\"");
  } else {
    ShowLine(s, "    `$She says, `!\"It is great to see an extremely sexy man like you today.\"");
  }
  NewLines(s, 1);
  ShowLine(s, std::string("  `0Then `$") + w.Subject + " `0offers to give your `#" + p.ArmourName + " `0a quick");
  ShowLine(s, "  `0polishing for `$" + FormatGrouped(price) + " `%Gold;  `0or for `$free, `0if you ");
  ShowLine(s, "  `0are out of `%money `0from gambling at the casino. ");
  NewLines(s, 1);
  ShowLine(s, "  `%You spend a short time gazing at the smith's muscles.");
  if (c.Flags.SmithIsMale) {
    ShowLine(s, "  `!You gaze hungrily upon the hunk's sun-kissed physique `0....");
  } else {
    ShowLine(s, "  `!Your eyes dwell upon the babe's magnificent cleavage `0....");
  }
  ShowLuckily(s);
  ShowLine(s, std::string("  `!You accept `0") + w.Possessive + " `!offer, and `$" + w.Subject + " `!helps you take your");
  ShowLine(s, std::string("  `!armour off.  And you flirt for awhile with the `%") + w.Epithet + " `0.... ");
  ShowLine(s, "  `!The smith applies some `%armour polish `!to it.  When you put");
  ShowLine(s, "  `!it back on, it looks almost as good as when you bought it! ");
  NewLines(s, 1);
  MorePrompt(s);
  ClearScreen(s);

  const int32_t added = UpdateTally(p.Defence, gain, PointsCeiling);
  p.Defence = static_cast<int16_t>(p.Defence + added);
  c.Player.DefenceGained = static_cast<int16_t>(c.Player.DefenceGained + added);
  ShowLine(s, "     `!You `%GAIN `$" + FormatGrouped(added) + " `0Defense Points!");
  ShowLine(s, "     `!You appreciate the increase in your armor's `#protection.");
  NewLines(s, 1);
  ShowLine(s, "     `%You now have `!" + FormatGrouped(p.Defence) + " `%Defense points.");

  NewLines(s, 1);
  if (p.GoldInHand >= price) {
    p.GoldInHand -= price;
    ShowLine(s, "  `!The Blacksmith is holding `$" + FormatGrouped(price) + " `%Gold coins `!that");
    ShowLine(s, std::string("  `#you `!paid `0") + w.Title + ", `!for polishing your armour so well. ");
  } else {
    ShowLine(s, "  `%You give the smith a long hug to pay them, since ");
    ShowLine(s, std::string("  `!") + w.Title + " `%sure deserved something for `!" + w.Possessive + " `%hard work.");
    NewLines(s, 1);
    ShowLine(s, "  `!You leave the smith's room, feeling more protected ");
    ShowLine(s, "  `!now by your newly polished `#" + p.ArmourName + "`%.");
  }

  c.Flags.ArmourEventUsed = true;
  FinishEvent(c);
}
