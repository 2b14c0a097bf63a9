/*
 * Shows an admitted player the version screen and then the greeting. The version screen also
 * changes data: it sets On_Now in the host record when it is off and commits that, so the host
 * player must be loaded first. StartVisit calls it after the daily limit has been checked, and
 * SayGoodbye clears the marker again at the end.
 */
#include "casino/visit/greeting.h"

#include <string>

#include "casino/games/info_screens.h"
#include "casino/host/host_files.h"
#include "common/format.h"
#include "common/input.h"
#include "common/output.h"
#include "common/screen.h"
#include "platform/system/ascii.h"

namespace {

constexpr const char* CompileDate = "September 03, 2008.";
constexpr const char* ReleaseDate = "September 03rd, 2008.";

// The ordinals as the version screen has always spelt them.
constexpr const char* Ordinals[20] = {
    "first",      "second",     "third",      "fourth",     "fifth",
    "sixth",      "seventh",    "eigth",      "ninth",      "tenth",
    "eleventh",   "twelvth",    "thirteenth", "fourteenth", "fifteenth",
    "sixteenth",  "seventeenth", "eighteenth", "nineteenth", "twentieth"};

}  // namespace

void ShowVersionScreen(Casino& c) {
  Screen& s = c.screen;
  ClearScreen(s);
  ShowLine(s, std::string("    `@TARN IGM`%: `$") + CasinoName + "`0" + ProgramVersion);
  ShowLine(s, std::string("    `!Compile Date:  `$") + CompileDate);
  ShowLine(s, std::string("    `%v2.30:  `0Officially released on `!") + ReleaseDate);
  ShowLine(s, InfoRule);
  NewLines(s, 1);
  ShowMakerLines(s);
  NewLines(s, 1);
  ShowLine(s, "    `0Enjoy the tables, and mind your gold.");
  NewLines(s, 1);
  MorePrompt(s);

  HostPlayer& p = c.Host.Player;
  // A marker that is already on skips the note, the delay and the write.
  if (p.On_Now == 0) {
    p.On_Now = 1;
    ShowLine(s, "  `#NOTE:  `!Turned player's `%On_Now `@TARN `!Stat back `#on.");
    DelayMs(s, 2000);
    // Cached is enough here, as the exit steps write the record again.
    CommitHostPlayer(c, Durability::Cached);
  }

  NewLines(s, 1);
  uint8_t visits = c.Player.VisitsToday;
  // The table holds 20 words and is indexed from 0, so visit 1 takes Ordinals[0] and visit 20
  // takes Ordinals[19]. Both bounds are needed: 0 would index before the table, and 21 past it.
  // Those counts are shown as numbers instead.
  if (visits >= 1 && visits <= 20) {
    ShowLine(s, std::string("      `0This is your `$") + Ordinals[visits - 1] + " `0visit today. ");
  } else {
    ShowLine(s, "     `0You have made `$" + IntToText(visits) + " `0Visits `0today. ");
  }
  NewLines(s, 1);
  ShowLine(s, "      `0This IGM is usable `!" + IntToText(c.Config.MaxVisitsPerDay) +
                  " `%times per Day.");
  NewLines(s, 1);
  MorePrompt(s);
}

void ShowGreeting(Casino& c) {
  Screen& s = c.screen;
  NewLines(s, 1);
  ShowCentred(s, std::string(" `$") + CasinoName + "`0" + ProgramVersion + "`#.");
  NewLines(s, 1);
  ShowMakerLines(s);
  NewLines(s, 1);
  // The name comes from TARN's file, so its control bytes are blanked before they can reach the
  // caller's terminal.
  ShowLine(s, "    `%Greetings, `$" + WithControlBytesBlanked(c.Host.Player.Name) + "`0!");
}
