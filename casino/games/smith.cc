/*
 * Plays a visit to either smith from one shared routine. SharpenWeapon and PolishArmour each pass
 * a constant SmithWork table to VisitSmith, which takes from it the texts, the price and gain
 * functions and the record fields to change. The visit raises the statistic first, then takes the
 * price or plays the repayment scene, marks the visit as used and saves both records. The host
 * player must already be loaded, because the visit changes it in memory and CommitHostPlayer would
 * read the record afresh over those changes if it were not.
 */
#include "casino/games/smith.h"

#include <algorithm>
#include <string>

#include "casino/core/player_database.h"
#include "casino/host/host_files.h"
#include "common/format.h"
#include "common/output.h"
#include "common/screen.h"
#include "common/tally.h"
#include "platform/system/ascii.h"

namespace {

// quarters / 4 (quarters >= 0) rounded to the nearest whole number, halves
// to even; the gains are whole multiples of a quarter, so this is exact.
int32_t QuartersRounded(int32_t quarters) {
  // 26 quarters are 6.5: whole is 6 and even, so the result is 6. 78 quarters are 19.5: whole is
  // 19 and odd, so it becomes 20. 75 quarters are 18.75, a rest of 3, and give 19.
  int32_t whole = quarters / 4;
  int32_t rest = quarters % 4;
  if (rest > 2 || (rest == 2 && whole % 2 != 0)) ++whole;
  return whole;
}

// The statistic repairs keep the level at 1 or more; a level below that
// would make a negative price that pays the player, so it counts as 1.
int32_t ServiceLevel(const HostPlayer& p) { return std::max<int32_t>(p.Level, 1); }

// The words that depend on the smith's sex, not the player's, ready to be set into the shared
// sentences.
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

// What one smith's work says and raises; the exchange around it, from the
// offer to the payment, is the same for both smiths.
struct SmithWork {
  // WeaponWork and ArmourWork fill these fields by position. Two neighbouring texts swapped here
  // or there would still compile and merely show up in the wrong sentence.
  const char* Busy[2];     // what the smith is busy with
  const char* ManGreets;   // the smith's greeting, by the smith's sex
  const char* LadyGreets;
  const char* Doing;       // "sharpening": the offer's work
  const char* Looking;     // how the player looks at the smith's muscles
  const char* AtTheMan;    // the player's gaze, by the smith's sex
  const char* AtTheLady;
  // A plain function pointer, so the lambdas in the tables cannot capture anything; what they need
  // comes in as arguments.
  void (*HandOver)(Screen& s, const SmithWords& w, const std::string& item);
  const char* PointsName;  // "Strength"
  const char* Increase;    // what the points do for the item
  const char* PaidFor;     // the work the player paid for
  void (*Repay)(Screen& s, const SmithWords& w, const std::string& item);
  int32_t (*Price)(int32_t level);
  int32_t (*Gain)(int32_t level);
  // Pointers to members: they name a field without naming a player, and VisitSmith applies them to
  // the current records. That is how one routine can raise either strength or defence.
  std::string HostPlayer::*Item;
  int16_t HostPlayer::*Points;
  // The casino's own tally of points gained, kept beside the statistic in the host's record.
  int16_t CasinoPlayer::*Gained;
  bool VisitFlags::*Used;
};

void ShowLuckily(Screen& s) {
  ShowLine(s, "    `%Luckily, you are able to avoid embarassing yourself.");
  DelayMs(s, 3000);
  NewLines(s, 1);
}

// Does not look at the Used flag itself, so a caller must check it before allowing another visit.
void VisitSmith(Casino& c, const SmithWork& work) {
  Screen& s = c.screen;
  HostPlayer& p = c.Host.Player;
  const bool man = c.Flags.SmithIsMale;
  const SmithWords w = WordsFor(man);
  // Price and gain are both fixed from this one level before any text is shown, so the offer and
  // the later payment agree.
  const int32_t level = ServiceLevel(p);
  const int32_t price = work.Price(level);
  const int32_t gain = work.Gain(level);
  // A copy for display: control bytes in the name would otherwise reach the terminal as commands.
  // The name in the record is left unchanged.
  const std::string item = WithControlBytesBlanked(p.*work.Item);

  NewLines(s, 1);
  ShowLine(s, std::string("  `%You find the `#Blacksmith, `%in `!") + w.Possessive + " `%work area.  The smith ");
  for (const char* line : work.Busy) ShowLine(s, line);
  NewLines(s, 1);
  ShowLine(s, man ? work.ManGreets : work.LadyGreets);
  NewLines(s, 1);
  ShowLine(s, std::string("  `0Then `$") + w.Subject + " `0offers to give your `#" + item + " `0a quick");
  ShowLine(s, std::string("  `0") + work.Doing + " for `$" + FormatGrouped(price) +
                  " `%Gold;  `0or for `$free, `0if you ");
  ShowLine(s, "  `0are out of `%money `0from gambling at the casino. ");
  NewLines(s, 1);
  ShowLine(s, std::string("  `%You spend a short time ") + work.Looking + " the smith's muscles.");
  ShowLine(s, man ? work.AtTheMan : work.AtTheLady);
  ShowLuckily(s);
  work.HandOver(s, w, item);
  NewLines(s, 1);
  MorePrompt(s);
  ClearScreen(s);

  // The gain is given whether or not the player can pay.
  int16_t& points = p.*work.Points;
  // The result of UpdateTally, not the raw gain, goes to the statistic, the casino tally and the
  // message, so all three show the same number.
  const int32_t added = UpdateTally(points, gain, PointsCeiling);
  points = static_cast<int16_t>(points + added);
  c.Player.*work.Gained = static_cast<int16_t>(c.Player.*work.Gained + added);
  ShowLine(s, "     `!You `%GAIN `$" + FormatGrouped(added) + " `0" + work.PointsName + " Points!");
  ShowLine(s, std::string("     `!You appreciate the increase in your ") + work.Increase);
  NewLines(s, 1);
  ShowLine(s, "     `%You now have `!" + FormatGrouped(points) + " `%" + work.PointsName + " points.");

  NewLines(s, 1);
  // Gold equal to the price is enough and leaves 0. At level 1 the weapon smith asks 4,000: a
  // player with 3,999 keeps all of it and gets the repayment scene instead. The price comes
  // straight off GoldInHand, not through TakeGold as losses in the games do.
  if (p.GoldInHand >= price) {
    p.GoldInHand -= price;
    ShowLine(s, "  `!The Blacksmith is holding `$" + FormatGrouped(price) + " `%Gold coins `!that");
    ShowLine(s, std::string("  `#you `!paid `0") + w.Title + ", `!for " + work.PaidFor + " so well. ");
  } else {
    work.Repay(s, w, item);
  }

  // Set whether the player paid in gold or not, since the points were given either way.
  c.Flags.*work.Used = true;
  NewLines(s, 1);
  MorePrompt(s);
  CommitHostPlayer(c, Durability::OnDisk);
  SaveCasinoPlayer(c, Durability::OnDisk);
}

// The price and gain functions named in this table are defined further down; their declarations in
// smith.h make them usable here.
const SmithWork WeaponWork = {
    {"  `0is busy sharpening various `!Weapons, `0sitting between a red-hot ",
     "  `0forge, a grinding stone, and a chest of tools. "},
    "    `$He says, `!\"It's wonderful to see a red-hot `%sexy wench `!today.\"",
    "    `$She says, `!\"It is great to see a `%sexy hunk `!like you today.\"",
    "sharpening",
    "ogling",
    "  `!You gaze hungrily upon the hunk's sun-tanned body `0....",
    "  `!You gaze hungrily upon the babe's wondrous cleavage `0....",
    [](Screen& s, const SmithWords& w, const std::string& item) {
      ShowLine(s, std::string("  `!You accept `0") + w.Possessive + " `!offer, and you hand `$" + w.Object +
                      " `!your weapon. Its ");
      ShowLine(s, "  `!got gouges and dents everywhere from heavy battle use.");
      ShowLine(s, "  `!The smith applies a lot of elbow grease, and sharpens your ");
      ShowLine(s, "  `0" + item + " `!on the grinding wheel.  When you get the");
      ShowLine(s, std::string("  `!weapon back from `0") + w.Object + "`!, it looks almost new again! ");
    },
    "Strength",
    "weapon's `#power.",
    "sharpening your weapon",
    [](Screen& s, const SmithWords& w, const std::string& item) {
      ShowLine(s, std::string("  `%You spend time kissing and caressing `$") + w.Object + " `%heavily ");
      ShowLine(s, std::string("  `%to repay the smith for `!") + w.Possessive + " `%hard work. ");
      NewLines(s, 1);
      ShowLine(s, std::string("  `!You leave the `$") + w.Epithet + "`!'s chambers, feeling more powerful ");
      ShowLine(s, "  `!now by your newly sharpened `#" + item + "`%.");
    },
    WeaponPrice,
    WeaponGain,
    &HostPlayer::WeaponName,
    &HostPlayer::Strength,
    &CasinoPlayer::StrengthGained,
    &VisitFlags::WeaponEventUsed,
};

const SmithWork ArmourWork = {
    {"  `0is busy polishing various pieces of `!Armour, while sitting ",
     "  `0beside a red-hot forge.  New suits of `!Armour `0lie on a table. "},
    "    `$He says, `!\"It's wonderful to see a beautiful lady today.\"",
    "    `$She says, `!\"It is great to see an extremely sexy man like you today.\"",
    "polishing",
    "gazing at",
    "  `!You gaze hungrily upon the hunk's sun-kissed physique `0....",
    "  `!Your eyes dwell upon the babe's magnificent cleavage `0....",
    [](Screen& s, const SmithWords& w, const std::string&) {
      // The item's name is not used in this scene, but the parameter must stay for the lambda to
      // fit the HandOver pointer.
      ShowLine(s, std::string("  `!You accept `0") + w.Possessive + " `!offer, and `$" + w.Subject +
                      " `!helps you take your");
      ShowLine(s, std::string("  `!armour off.  And you flirt for awhile with the `%") + w.Epithet + " `0.... ");
      ShowLine(s, "  `!The smith applies some `%armour polish `!to it.  When you put");
      ShowLine(s, "  `!it back on, it looks almost as good as when you bought it! ");
    },
    "Defense",
    "armor's `#protection.",
    "polishing your armour",
    [](Screen& s, const SmithWords& w, const std::string& item) {
      ShowLine(s, "  `%You give the smith a long hug to pay them, since ");
      ShowLine(s, std::string("  `!") + w.Title + " `%sure deserved something for `!" + w.Possessive +
                      " `%hard work.");
      NewLines(s, 1);
      ShowLine(s, "  `!You leave the smith's room, feeling more protected ");
      ShowLine(s, "  `!now by your newly polished `#" + item + "`%.");
    },
    ArmourPrice,
    ArmourGain,
    &HostPlayer::ArmourName,
    &HostPlayer::Defence,
    &CasinoPlayer::DefenceGained,
    &VisitFlags::ArmourEventUsed,
};

}  // namespace

// The rate of a band applies to the whole level, so the price jumps between bands: 16,000 at level
// 4 but 60,000 at level 5, and 96,000 at level 8 but 216,000 at level 9. A level of 0 or less
// gives no positive price, which is why VisitSmith passes ServiceLevel.
int32_t WeaponPrice(int32_t level) {
  if (level <= 4) return level * 4'000;
  if (level <= 8) return level * 12'000;
  return level * 24'000;
}

// Banded like WeaponPrice, with lower rates: 12,000 at level 4, 50,000 at level 5, 80,000 at level
// 8 and 180,000 at level 9.
int32_t ArmourPrice(int32_t level) {
  if (level <= 4) return level * 3'000;
  if (level <= 8) return level * 10'000;
  return level * 20'000;
}

int32_t WeaponGain(int32_t level) {
  // 13 quarters are 3.25 points a level. Level 5 gives 16.25, so 16; level 6 gives 19.5, which
  // rounds to 20, and from there on the cap holds. The clamp keeps the quarters at 0 or more, as
  // QuartersRounded needs, and the product small.
  return std::min(QuartersRounded(std::clamp(level, 0, 100) * 13), 20);
}

int32_t ArmourGain(int32_t level) {
  // 15 quarters are 3.75 points a level. Level 5 gives 18.75, so 19; level 6 gives 22.5, which
  // rounds to the even 22, already the cap.
  return std::min(QuartersRounded(std::clamp(level, 0, 100) * 15), 22);
}

void SharpenWeapon(Casino& c) { VisitSmith(c, WeaponWork); }

void PolishArmour(Casino& c) { VisitSmith(c, ArmourWork); }
