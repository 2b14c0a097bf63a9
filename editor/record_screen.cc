#include "editor/record_screen.h"

#include <algorithm>

#include "common/files.h"
#include "common/format.h"
#include "common/markup.h"
#include "common/output.h"
#include "common/screen.h"
#include "editor/editor_config.h"
#include "editor/record_access.h"
#include "platform/system/ascii.h"
#include "platform/system/program_end.h"

namespace {

// Field 3 is changed only under /DEBUG, and then the screen is redrawn.
constexpr FieldPlace Places[9] = {
    {"`#(`%1`#) `!Real Name    `%: ", 3, 22, 4, 50},
    {"`#(`%2`#) `!TARN Name    `%: ", 3, 22, 5, 20},
    {"`#(`%3`#) `!Player #`%: ", 45, 59, 5, 0},
    {"`#(`%4`#) `!Visits Today `%: ", 3, 22, 6, 5},
    {"`#(`%5`#) `!Kids Sold     `%: ", 38, 58, 6, 6},
    {"`#(`%6`#) `!Gems Received`%: ", 3, 22, 7, 6},
    {"`#(`%7`#) `!Defense Points`%: ", 38, 58, 7, 6},
    {"`#(`%8`#) `!Strength Pts `%: ", 3, 22, 8, 6},
    {"`#(`%9`#) `!Gold Coins`%: ", 36, 52, 8, 12},
};

// For small counts, without digit grouping. Zero is shown as the word None in another colour.
std::string Counted(int32_t n) { return n == 0 ? "`#None" : "`$" + IntToText(n); }
std::string Grouped(int32_t n) { return n == 0 ? "`#None" : "`$" + FormatGrouped(n); }

}  // namespace

// A number out of range is pulled to the nearest field, so 0 gives field 1 and 12 gives field 9,
// and the table is never read outside its bounds.
const FieldPlace& PlaceOf(int field) { return Places[std::clamp(field, 1, 9) - 1]; }

std::string FormatField(const Editor& e, int field) { return FormatField(e.CurrentRecord, field); }

// The result carries colour codes, so its length is not its width on screen; strip the markup
// before measuring it.
std::string FormatField(const CasinoPlayer& p, int field) {
  switch (field) {
    // Names come from the day book as any node wrote it.
    case 1: return "`!" + WithControlBytesBlanked(p.RealName);
    case 2: return "`$" + WithControlBytesBlanked(p.PlayerName);
    case 3: return "`@" + IntToText(p.HostRecordNumber);
    case 4: return Counted(p.VisitsToday);
    case 5: return Counted(p.KidsSold);
    case 6: return Grouped(p.GemsReceived);
    case 7: return Grouped(p.DefenceGained);
    case 8: return Grouped(p.StrengthGained);
    case 9: return Grouped(p.GoldWonLost);
  }
  // Reached only for a field outside 1 to 9, which yields an empty text.
  return {};
}

void ShowAt(Editor& e, uint8_t column, uint8_t row, std::string_view text) {
  MoveCursor(e.screen, column, row);
  ShowText(e.screen, text);
}

void DrawRecordScreen(Editor& e) {
  Screen& s = e.screen;
  ClearScreen(s);
  ShowCentred(s, std::string("`%** `$TARN Gambling Casino `0Player Database Editor `!") +
                     EditorVersion + " `%**");
  // The total is read from the file at each draw, under its own lock, so it can be newer than the
  // record shown beside it.
  ShowCentred(s, "`@TGCPLAY.DAT `%Record Number: `$" +
                     std::to_string(uint64_t{e.CurrentRecordNumber} + 1) + " `%of `@" +
                     std::to_string(CountRecords(e)));
  ShowLine(s, " ");
  // Fields pair up as 2 and 3, 4 and 5, 6 and 7, 8 and 9. The order matters because the right-hand
  // field ends the line.
  for (int field = 1; field <= 9; ++field) {
    const FieldPlace& place = PlaceOf(field);
    MoveCursor(s, place.LabelColumn, place.Row);
    // The left-hand field of a row is followed by the right-hand one; field
    // 1 stands alone on its row.
    bool endsRow = field == 1 || field % 2 == 1;
    std::string text = place.Label + FormatField(e, field);
    endsRow ? ShowLine(s, text) : ShowText(s, text);
  }
  ShowLine(s, " ");
  ShowAt(e, 3, 10, "`2(`0X`2) `%Search by Name");
  MoveCursor(s, 40, 10);
  ShowLine(s, "`2(`0]`2) `%Advance One Record");
  ShowAt(e, 3, 11, "`2(`0[`2) `%Back Up One Record");
  MoveCursor(s, 40, 11);
  ShowLine(s, "`2(`0*`2) `%Reset Player Stats");
  ShowLine(s, " ");
  // Drawn last, which leaves the cursor behind the key prompt.
  ShowAt(e, 3, 13, "`$    Input key to change, or `%Q `$to Quit and Save.");
}

void ShowFieldInPlace(Editor& e, int field, const std::string& oldText) {
  const FieldPlace& place = PlaceOf(field);
  // The table's widths fit the values the questions allow; a value the
  // module wrote (a negative figure, a wider number) may be longer, and is
  // blanked whole.
  size_t width = std::max<size_t>(place.BlankedWidth, StripMarkup(e.screen, oldText).size());
  // Without the blanks, a shorter value would leave the tail of the old one behind. An old text of
  // 15 visible characters in a field with a table width of 12 blanks 15 cells. The cursor is then
  // moved back, since writing the blanks advanced it.
  ShowAt(e, place.ValueColumn, place.Row, std::string(width, ' '));
  ShowAt(e, place.ValueColumn, place.Row, FormatField(e, field));
}

void LoadAndDrawRecord(Editor& e) {
  // EndOnEmptyDayBook does not return, so the draw below always has a loaded record.
  if (!LoadCurrentRecord(e)) EndOnEmptyDayBook(e);
  DrawRecordScreen(e);
}

void EndOnEmptyDayBook(Editor& e) {
  Screen& s = e.screen;
  ClearScreen(s);
  ShowLine(s, " ");
  ShowLine(s, "  `@NOTICE:  `0TGCEDIT `!found no player records in the `@TARN Gambling Casino's ");
  ShowLine(s, "  `#TGCPLAY.DAT `!file: no player has been recorded there today, so ");
  ShowLine(s, "  `!there is nothing to edit yet.");
  ShowLine(s, " ");
  ShowLine(s, "  `0TGCEDIT `!read this file: ");
  ShowLine(s, "    `$" + WithControlBytesBlanked(ResolveName(*e.disk, DatabasePath(e))));
  ShowLine(s, " ");
  ShowLine(s, "  `!Terminating `0TGCEDIT `!after 3 seconds delay.  ");
  WaitSeconds(e, 3);
  throw ProgramEnd{0};
}
