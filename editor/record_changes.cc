#include "editor/record_changes.h"

#include <cstdint>
#include <type_traits>

#include "common/output.h"
#include "common/screen.h"
#include "common/tally.h"
#include "editor/record_access.h"
#include "editor/record_screen.h"
#include "platform/dialogs/dialogs.h"

namespace {

// Both the limit of the field 3 question and the ceiling the reset rules enforce, so the two stay
// in step.
constexpr int32_t MostHostRecordNumber = 160;

// One prompt for a numeric field. Maximum must fit the type SetNumber casts to: 160 and 20 fit
// uint8_t, 16,000 fits int16_t, and 2,000,000,000 fits int32_t, whose largest value is
// 2,147,483,647.
struct NumberQuestion {
  const char* Label;
  const char* Title;
  int32_t Maximum;  // the minimum is 0
};

// Fields 3 to 9.
constexpr NumberQuestion Questions[7] = {
    {"Enter player's TARN Player # (0-160)?", " TARN Player Number Change ", MostHostRecordNumber},
    {"Enter Visits Today (0-20)?", " Visits Today Change", 20},
    {"Enter # of Kids Sold (0-500)?", " Kids Sold Today Change", 500},
    {"Enter # of Gems (0-5,000)?", " Gems Change ", 5000},
    {"Enter Defense Points (0-16,000)?", " Defense Change ", 16000},
    {"Enter Strength Points (0-16,000)?", " Strength Change ", 16000},
    {"Enter Gold Coins (0 - 2 Billion)?", " Gold Coins Change", GoldCeiling},
};

// Widens the field to int32_t, so one prompt and one comparison serve all the numeric fields. Its
// cases must match those of SetNumber.
int32_t NumberOf(const CasinoPlayer& p, int field) {
  switch (field) {
    case 3: return p.HostRecordNumber;
    case 4: return p.VisitsToday;
    case 5: return p.KidsSold;
    case 6: return p.GemsReceived;
    case 7: return p.DefenceGained;
    case 8: return p.StrengthGained;
    case 9: return p.GoldWonLost;
  }
  return 0;
}

// The answer is within the question's range, so it fits the field.
void SetNumber(CasinoPlayer& p, int field, int32_t value) {
  switch (field) {
    case 3: p.HostRecordNumber = static_cast<uint8_t>(value); break;
    case 4: p.VisitsToday = static_cast<uint8_t>(value); break;
    case 5: p.KidsSold = static_cast<int16_t>(value); break;
    case 6: p.GemsReceived = static_cast<int16_t>(value); break;
    case 7: p.DefenceGained = static_cast<int16_t>(value); break;
    case 8: p.StrengthGained = static_cast<int16_t>(value); break;
    case 9: p.GoldWonLost = value; break;
  }
}

// What became of a question. NotSaved also means that TellNotSaved has already redrawn the screen,
// so callers must not draw again for it.
enum class Asked { Unchanged, Saved, NotSaved };

// Says why a change was not written, then shows the record the book holds
// now at that place.
void TellNotSaved(Editor& e, RecordChange outcome) {
  // Shown counting from 1. Widening before the addition keeps the largest uint32_t from wrapping
  // to 0.
  std::string number = std::to_string(uint64_t{e.CurrentRecordNumber} + 1);
  ShowMessage(*e.console, " Record Not Saved: ",
              outcome == RecordChange::Gone
                  ? "Record " + number + " is no longer in the day book: a new day's book|"
                    "has been started since it was shown.||Nothing was changed."
                  : "Record " + number + " now holds another player: the day book has|"
                    "changed since it was shown.||Nothing was changed.");
  // For a record that is gone, the load moves the current number back to the last record; for a
  // replaced one it reads the new player's record. If the book is now empty, this call ends the
  // program.
  LoadAndDrawRecord(e);
}

Asked Outcome(Editor& e, RecordChange change) {
  if (change == RecordChange::Saved) return Asked::Saved;
  TellNotSaved(e, change);
  return Asked::NotSaved;
}

// Asks the field's question with its value as the default and changes the
// record in the file. An answer that keeps the value shown (Escape among
// them) writes nothing, so a figure a visit changed meanwhile is not put
// back.
Asked AskAndSave(Editor& e, int field) {
  // A reference, not a copy: once ChangeCurrentRecord has run, it shows the new contents.
  const CasinoPlayer& shown = e.CurrentRecord;
  if (field == 1 || field == 2) {
    std::string text =
        field == 1
            ? PromptString(*e.console, "Enter REAL name for player", " Player Real Name Change ",
                           shown.RealName, 50, false)
            : PromptString(*e.console, "Enter TARN Name for player", " Player Tarn Name Change ",
                           shown.PlayerName, 20, false);
    if (text == (field == 1 ? shown.RealName : shown.PlayerName)) return Asked::Unchanged;
    // Renaming works although records are matched by real name, because the match is made before
    // the callback runs. Changing Ann to Anna compares the file's Ann with the shown Ann, and only
    // then stores Anna.
    return Outcome(e, ChangeCurrentRecord(e, [&](CasinoPlayer& p) {
                     (field == 1 ? p.RealName : p.PlayerName) = text;
                   }));
  }
  // Field 3 uses entry 0 and field 9 entry 6. Any field outside 1 to 9 would index past the table.
  const NumberQuestion& q = Questions[field - 3];
  int32_t value =
      PromptNumber(*e.console, q.Label, q.Title, NumberOf(shown, field), 0, q.Maximum);
  if (value == NumberOf(shown, field)) return Asked::Unchanged;
  // Only the asked field is set on the freshly read record. If the screen shows 10 gems, a visit
  // has since written 30 and the user edits Visits Today, the 30 stays in the file.
  return Outcome(e, ChangeCurrentRecord(e, [&](CasinoPlayer& p) { SetNumber(p, field, value); }));
}

// Compares display text rather than raw values, since the question is whether anything visible has
// gone out of date. The edited field is left out because it is expected to differ.
bool OthersAsShown(const CasinoPlayer& shown, const CasinoPlayer& now, int field) {
  for (int other = 1; other <= 9; ++other)
    if (other != field && FormatField(shown, other) != FormatField(now, other)) return false;
  return true;
}

}  // namespace

void ChangeField(Editor& e, int field) {
  // A copy is needed here: AskAndSave replaces e.CurrentRecord, and the old values are still
  // wanted for the comparison and for blanking the old text.
  CasinoPlayer shown = e.CurrentRecord;
  // Unchanged leaves nothing to draw, and NotSaved has drawn the screen already.
  if (AskAndSave(e, field) != Asked::Saved) return;
  // A visit may have changed other figures of the record meanwhile: then
  // the whole screen shows what the file holds now.
  if (OthersAsShown(shown, e.CurrentRecord, field))
    ShowFieldInPlace(e, field, FormatField(shown, field));
  else
    DrawRecordScreen(e);
}

void GuardPlayerNumber(Editor& e) {
  Screen& s = e.screen;
  MoveCursor(s, 1, 16);
  ShowLine(s, "  `0The `$TARN Player Number `0field is display-only.  I don't see ");
  ShowLine(s, "  `0a valid reason to allow it to be edited.  3-second delay. ");
  WaitSeconds(e, 3);
  if (e.DebugFlag) {
    NewLines(s, 1);
    ShowLine(s, "  `0Usage of `!/DEBUG `0parameter was detected, so user is ");
    ShowLine(s, "  `0allowed to modify the Player Number field.  Do so with ");
    ShowLine(s, "  `@CAUTION `0because it is a `@VERY `0important database field.");
    WaitSeconds(e, 3);
    // Saved and Unchanged both go on to the redraw, which also clears the notice lines written
    // above.
    if (AskAndSave(e, 3) == Asked::NotSaved) return;  // drawn already
  }
  DrawRecordScreen(e);
}

// Works on the record alone, with no screen or file access, so it can run inside the locked
// change.
std::vector<std::string> ApplyResetRules(CasinoPlayer& p) {
  std::vector<std::string> advisories;
  // Each condition is worked out when its call is made, after the earlier rules have stored their
  // values. Gems of -5 match the negative rule and become 0, so the positive rule that follows
  // does not apply and one advisory is given. A player number of 200 becomes 160.
  auto rule = [&](bool applies, auto& value, int32_t to, const char* text) {
    if (!applies) return;
    value = static_cast<std::remove_reference_t<decltype(value)>>(to);
    advisories.push_back(text);
  };
  rule(p.HostRecordNumber > MostHostRecordNumber, p.HostRecordNumber, MostHostRecordNumber,
       " Resetting TARN Player # field to 160.");
  rule(p.VisitsToday != 0, p.VisitsToday, 0, " Resetting the Visits Today field to Zero.");
  rule(p.KidsSold < 0, p.KidsSold, 0, " Reset negative Kids Sold field to Zero.");
  rule(p.KidsSold > 0, p.KidsSold, 0, " Resetting the Kids Sold field to Zero.");
  rule(p.GemsReceived < 0, p.GemsReceived, 0, " Reset negative Gems field to Zero.");
  rule(p.GemsReceived > 0, p.GemsReceived, 0, " Resetting the Gems field to Zero.");
  rule(p.DefenceGained < 0, p.DefenceGained, 0, " Reset negative Defense Points field to Zero.");
  rule(p.DefenceGained > 0, p.DefenceGained, 0, " Resetting the Defense Points field to Zero.");
  rule(p.StrengthGained < 0, p.StrengthGained, 0, " Reset negative Strength Points field to Zero.");
  rule(p.StrengthGained > 0, p.StrengthGained, 0, " Resetting the Strength Points field to Zero.");
  rule(p.GoldWonLost < 0, p.GoldWonLost, 0, " Reset negative Gold field to Zero.");
  rule(p.GoldWonLost > 0, p.GoldWonLost, 0, " Resetting the Gold field to Zero.");
  return advisories;
}

void ResetPlayerStats(Editor& e) {
  MoveCursor(e.screen, 5, 24);
  ShowLine(e.screen, "  `0Running `!\"Reset Player's Stats\" `0process. 3-second delay.");
  WaitSeconds(e, 3);
  // The rules are applied to the record as the file holds it, in one step
  // under the lock; the advisories follow, once the lock is let go.
  std::vector<std::string> advisories;
  // The callback fills the list only when the record is still the shown player's; on Gone or
  // Replaced it never runs and the list stays empty.
  RecordChange change =
      ChangeCurrentRecord(e, [&](CasinoPlayer& p) { advisories = ApplyResetRules(p); });
  if (change != RecordChange::Saved) {
    // Redraws the screen itself, hence the return without a second draw.
    TellNotSaved(e, change);
    return;
  }
  for (const std::string& text : advisories) ShowMessage(*e.console, "Advisory:", text);
  DrawRecordScreen(e);
}
