/*
 * Builds the credits and the statistics screen from the host's player record, the casino's own
 * player record, the configuration and the visit's flags. It reads these and changes none of them.
 * The statistics screen mixes running output with absolute cursor moves: the left half of a row is
 * written where the cursor stands, then the right half is placed by row number. The order of the
 * output and the row numbers therefore have to agree from the top of the screen to the last skill
 * row.
 */
#include "casino/games/info_screens.h"

#include <cstdint>

#include "casino/games/game_gold.h"
#include "casino/host/host_files.h"
#include "common/format.h"
#include "common/output.h"
#include "common/screen.h"
#include "platform/system/ascii.h"

namespace {

// One row of the statistics screen: the left item, then the right one
// from column 36.
void ShowRowItems(Screen& s, uint8_t row, const std::string& left, const std::string& right) {
  // The left item is written at the cursor's present position and does not use row at all. The
  // caller must already be on that row, or the two halves land on different lines.
  ShowText(s, left);
  MoveCursor(s, 36, row);
  ShowLine(s, right);
}

}  // namespace

void ShowMakerLines(Screen& s) {
  ShowLine(s, "    `0Written by `$Edwin Carl Morrow `0for the `@TARN `0door game.");
  ShowLine(s, "    `0Brought to Linux BBS systems in the same spirit.");
}

// Returns without waiting for a key; the hall adds the pause and the prompt after it, so another
// caller has to hold the screen itself.
void ShowCredits(Casino& c) {
  Screen& s = c.screen;
  ShowCentred(s, std::string(" `$") + CasinoName + "`#" + ProgramVersion);
  ShowLine(s, InfoRule);
  ShowMakerLines(s);
  NewLines(s, 1);
  ShowLine(s, "    `@TARN `0and its world of Tarnhold belong to their own makers.");
  NewLines(s, 1);
  ShowLine(s, "    `0The door kit and the dialogs were written anew for this port.");
  NewLines(s, 1);
  ShowLine(s, "   `!First new event added 11/28/07: Trade Kids for Gems. ");
  ShowLine(s, "   `!Second new event added 03/31/08: Visit Armour Smith. ");
  ShowLine(s, "   `!Third new event added 04/28/08: Visit Weapons Smith. ");
}

namespace {

// Shows one skill with its points and today's uses. Uses left over with zero points still count as
// having the skill, so 0 points and 3 uses prints 0 rather than None. From 40 points on, the
// mastered mark is added. The uses item starts at column 40, or at 38 when there is nothing to
// show and narrowWhenNone is set.
void ShowSkillRow(Screen& s, uint8_t row, const char* skillsText, const char* noneText,
                  int8_t points, int8_t uses, bool narrowWhenNone) {
  uint8_t usesColumn = 40;
  if (points > 0 || uses > 0) {
    ShowText(s, std::string(skillsText) + IntToText(points));
    if (points >= 40) ShowText(s, " `!(`#MASTERED`!)");
  } else {
    ShowText(s, noneText);
    if (narrowWhenNone) usesColumn = 38;
  }
  MoveCursor(s, usesColumn, row);
  ShowLine(s, "`%Uses Today`#: `$" + IntToText(uses));
}

}  // namespace

void ShowPlayerStats(Casino& c) {
  Screen& s = c.screen;
  const HostPlayer& p = c.Host.Player;
  const CasinoPlayer& cp = c.Player;
  std::string date = DateText(*s.clock);
  std::string time = TimeText(*s.clock);
  ClearScreen(s);

  // Names are passed through WithControlBytesBlanked before display, since a control byte in one
  // could disturb the cursor positions the rows below depend on.
  ShowLine(s, "  `$  " + WithControlBytesBlanked(p.Name) + "'" + "`%s Stats...     `!" + date + "     `@" + time);
  ShowLine(s, "  `@=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-");

  // The two heading lines fill rows 1 and 2, so the paired items run from row 3 to row 15, a blank
  // line takes 16 and the skills take 17 to 19. Adding or removing a line means renumbering every
  // row after it.
  ShowRowItems(s, 3, "  `0Experience   `#: `!" + FormatGrouped(p.Experience),
               "  `0Games Won     `#: `!" + FormatGrouped(p.GamesWon));
  ShowRowItems(s, 4, "  `0Game Level   `#: `!" + IntToText(p.Level),
               "  `0Hit Points    `#: `!" + FormatGrouped(p.HitPoints) + " `0of `!" +
                   FormatGrouped(p.MaxHitPoints));
  ShowRowItems(s, 5, "  `0Forest Fights`#: `!" + FormatGrouped(p.ForestFights),
               "  `0Player Fights `#: `!" + FormatGrouped(p.PlayerFights));
  ShowRowItems(s, 6, "  `2`0Gold on Hand `#: `$" + FormatGrouped(p.GoldInHand),
               "  `0Gold in Bank  `#: `$" + FormatGrouped(p.GoldInBank));
  // A one-digit weapon number gets two blanks before its bracket and a two-digit one gets one, so
  // 7 and 12 end in the same column. The armour row does the same.
  ShowRowItems(s, 7, "  `0Strength Pts `#: `!" + FormatGrouped(p.Strength) + "         ",
               std::string(p.WeaponNumber < 10 ? "  `0Weapon  `#[`!" : "  `0Weapon `#[`!") +
                   IntToText(p.WeaponNumber) + "`#]   `#: `!" + WithControlBytesBlanked(p.WeaponName));
  ShowRowItems(s, 8, "  `0Defense Pts  `#: `!" + FormatGrouped(p.Defence),
               std::string(p.ArmourNumber < 10 ? "  `0Armour  `#[`!" : "  `0Armour `#[`!") +
                   IntToText(p.ArmourNumber) + "`#]   `#: `!" + WithControlBytesBlanked(p.ArmourName));
  ShowRowItems(s, 9, "  `0Charm Pts    `#: `!" + FormatGrouped(p.Charm),
               "  `0Gems on Hand  `#: `!" + FormatGrouped(p.Gems));
  ShowRowItems(s, 10, "  `0Player Kills `#: `!" + FormatGrouped(p.PlayerKills),
               "  `0Lays          `#: `!" + FormatGrouped(p.Lays));
  ShowRowItems(s, 11,
               p.Children > 0 ? "  `0Children     `#: `!" + FormatGrouped(p.Children)
                              : std::string("  `0Children     `#: `@None"),
               "  `%Visits Today  `#: `$" + IntToText(cp.VisitsToday) + " `!of `%" +
                   IntToText(c.Config.MaxVisitsPerDay));
  ShowRowItems(s, 12,
               cp.KidsSold > 0 ? "  `%Kids Traded  `#: `$" + IntToText(cp.KidsSold) + " `!of `%" +
                                     IntToText(c.Config.MaxKidsPerDay)
                               : std::string("  `%Kids Traded  `#: `@None"),
               "  `%Gems Received `#: `!" + FormatGrouped(cp.GemsReceived));
  // Only a gain above zero is shown as a figure; zero or less changes the label as well and reads
  // None.
  ShowRowItems(s, 13,
               cp.DefenceGained > 0 ? "  `%Defense Gain `#: `0" + FormatGrouped(cp.DefenceGained)
                                    : std::string("  `%Def. Change  `#: `!None"),
               cp.StrengthGained > 0 ? "  `%Strength Gain `#: `0" + FormatGrouped(cp.StrengthGained)
                                     : std::string("  `%Str. Change   `#: `!None"));
  // A single blank is the answer that stands for no spouse, and it is replaced by text with a
  // colour code of its own.
  std::string spouse = WithControlBytesBlanked(FindSpouseName(c));
  if (spouse == " ") spouse = "`@NOT MARRIED";
  // The amount lost is shown as a positive figure.
  std::string gold =
      cp.GoldWonLost < 0
          ? "  `%Gold Lost    `#: `@" + GroupedLoss(cp.GoldWonLost) + " `%coins"
          : "  `%Gold Gain    `#: `!" + FormatGrouped(cp.GoldWonLost) + " `%coins";
  // A net of exactly zero takes the gain branch above and shows as a gain of 0.
  ShowRowItems(s, 14, gold, "`0  Spouse's Name `#: `!" + spouse);
  std::string skills;
  // A class outside 1 to 3 leaves the left item empty. The row is still written, because the
  // cursor move puts the jackpot in its column regardless.
  switch (p.SkillsClass) {
    case 1: skills = "  `0Skills Class `#: `%Death Knight"; break;
    case 2: skills = "  `0Skills Class `#: `%Mystical"; break;
    case 3: skills = "  `0Skills Class `#: `%Thieving"; break;
    default: break;
  }
  ShowRowItems(s, 15, skills, "`0  Slot JackPot  `#: `$" + FormatGrouped(c.Config.JackpotAmount));
  NewLines(s, 1);

  ShowSkillRow(s, 17, "  `%Death Knight Skills`#: `$", "  `%Death Knight Skills`#: `!None",
               p.DeathKnightPoints, p.DeathKnightUses, false);
  ShowSkillRow(s, 18, "  `%    Mystical Skills`#: `$", "  `%    Mystical Skills`#: `!None",
               p.MysticalPoints, p.MysticalUses, false);
  ShowSkillRow(s, 19, "  `%    Thieving Skills`#: `$", "  `%    Thieving Skills`#: `!None",
               p.ThievingPoints, p.ThievingUses, true);

  NewLines(s, 1);
  if (p.Horse == 1) ShowLine(s, "  `!Your `$Horse `!is tied up outside, to a tree.");
  if (c.Host.Info.Fairy) ShowLine(s, "  `$You have a `0Fairy `$sleeping in your pocket.");
  // Once either event has been used, an extra prompt comes before the two event lines. With both
  // flags clear, the only prompt is the one at the end.
  if (c.Flags.ArmourEventUsed || c.Flags.WeaponEventUsed) MorePrompt(s);
  ShowLine(s, c.Flags.ArmourEventUsed
                  ? "  `!You have `@used `!the `$Polish Armour Event `!during this visit."
                  : "  `!You have `@NOT `!used the `$Polish Armour Event `!yet.");
  ShowLine(s, c.Flags.WeaponEventUsed
                  ? "  `0You have `@used `0the `$Sharpen Weapon Event `0during this visit."
                  : "  `0You have `@NOT `0used the `$Sharpen Weapon Event `0yet.");
  NewLines(s, 1);
  MorePrompt(s);
}
