// The record screen as a terminal shows it: every field at its columns and
// rows and colours, and the paging through the day book.
#include <gtest/gtest.h>

#include "common/screen.h"
#include "tests/editor/editor_harness.h"

namespace {

using namespace keys;

// No key is queued, so Run returns 1 once the script is used up and the screen stays as it was
// first drawn. Rows and columns count from 1. The text comparison fixes the layout, and the colour
// checks below then sample one character from each coloured part.
TEST(RecordScreen, ShowsTheFirstRecordAtItsColumnsRowsAndColours) {
  EditorWorld world;
  world.PutBook(ThreePlayers());
  EditorRun run(world);
  ASSERT_EQ(run.Run(), 1) << "the keys ran out on the record screen";
  EXPECT_EQ(run.Rows(1, 13), (std::vector<std::string>{
      "            ** TARN Gambling Casino Player Database Editor v1.10 **",
      "                       TGCPLAY.DAT Record Number: 1 of 3",
      "",
      "  (1) Real Name    : Bartholomew Quentin Featherstonehaugh-Smythe",
      "  (2) TARN Name    : Bart the Bold          (3) Player #: 3",
      "  (4) Visits Today : 2               (5) Kids Sold     : 7",
      "  (6) Gems Received: 1,234           (7) Defense Points: 16,000",
      "  (8) Strength Pts : 250           (9) Gold Coins: 1,234,567",
      "",
      "  (X) Search by Name                   (]) Advance One Record",
      "  ([) Back Up One Record               (*) Reset Player Stats",
      "",
      "      Input key to change, or Q to Quit and Save.",
  })) << run.ScreenText();
  Terminal& t = run.Screen();
  // Label colours: the brackets LightMagenta, the digit White, the name
  // LightCyan, the colon White.
  EXPECT_EQ(t.Foreground(3, 4), LightMagenta);
  // Row 4 begins with two blanks, so "(" stands at column 3, the digit at 4, the label's first
  // letter at 7 and the colon at 20. The value starts at column 22 after one more blank.
  EXPECT_EQ(t.Foreground(4, 4), White);
  EXPECT_EQ(t.Foreground(7, 4), LightCyan);
  EXPECT_EQ(t.Foreground(20, 4), White);
  // The real name's own colour codes: White, LightRed, LightCyan.
  EXPECT_EQ(t.Foreground(22, 4), White);
  // The stored codes take up no columns. "Bartholomew" fills 22 to 32, so the second name starts
  // at 34; its seven letters and a blank put the third at 42.
  EXPECT_EQ(t.Foreground(34, 4), LightRed);
  EXPECT_EQ(t.Foreground(42, 4), LightCyan);
  EXPECT_EQ(t.Foreground(22, 5), Yellow) << "TARN name";
  EXPECT_EQ(t.Foreground(59, 5), LightRed) << "player number";
  // Each pair is the first character of a figure. The right-hand value starts at 58 in rows 6 and
  // 7, but at 52 in row 8, where the label is shorter and starts further left.
  for (auto [column, row] : {std::pair{22, 6}, {58, 6}, {22, 7}, {58, 7}, {22, 8}, {52, 8}})
    EXPECT_EQ(t.Foreground(column, row), Yellow) << column << "," << row;
  EXPECT_EQ(t.Foreground(13, 1), White);
  EXPECT_EQ(t.Foreground(16, 1), Yellow);
  EXPECT_EQ(t.Foreground(37, 1), LightGreen);
  EXPECT_EQ(t.Foreground(60, 1), LightCyan);
  EXPECT_EQ(t.Foreground(24, 2), LightRed);
  EXPECT_EQ(t.Foreground(51, 2), Yellow) << "the record number";
  EXPECT_EQ(t.Foreground(56, 2), LightRed) << "the count";
  EXPECT_EQ(t.Foreground(3, 10), Green);
  EXPECT_EQ(t.Foreground(4, 10), LightGreen);
  EXPECT_EQ(t.Foreground(7, 10), White);
  EXPECT_EQ(t.Foreground(7, 13), Yellow);
  EXPECT_EQ(t.Foreground(31, 13), White) << "the Q";
  EXPECT_EQ(t.Foreground(33, 13), Yellow);
  for (int c = 1; c <= 80; ++c) ASSERT_EQ(t.Background(c, 4), Black) << c;
}

// The second record holds nothing but zeros in its figures and the third holds a loss, so the two
// runs cover both special displays.
TEST(RecordScreen, ZerosShowNoneAndALossShowsItsSign) {
  EditorWorld world;
  world.PutBook(ThreePlayers());
  EditorRun run(world);
  run.sc.Type({"]"});
  ASSERT_EQ(run.Run(), 1);
  EXPECT_EQ(run.Rows(2, 8), (std::vector<std::string>{
      "                       TGCPLAY.DAT Record Number: 2 of 3",
      "",
      "  (1) Real Name    : Mary Jones",
      "  (2) TARN Name    : Ysolde                 (3) Player #: 0",
      "  (4) Visits Today : None            (5) Kids Sold     : None",
      "  (6) Gems Received: None            (7) Defense Points: None",
      "  (8) Strength Pts : None          (9) Gold Coins: None",
  })) << run.ScreenText();
  Terminal& t = run.Screen();
  EXPECT_EQ(t.Foreground(22, 6), LightMagenta) << "None";
  EXPECT_EQ(t.Foreground(52, 8), LightMagenta);
  EXPECT_EQ(t.Foreground(59, 5), LightRed) << "the player number 0 is a number";

  // A new run starts at record 1 again, so a single step back wraps round to record 3. The first
  // run left the day book as it was.
  EditorRun last(world);
  last.sc.Type({"["});
  ASSERT_EQ(last.Run(), 1);
  EXPECT_EQ(last.Row(2), "                       TGCPLAY.DAT Record Number: 3 of 3");
  EXPECT_EQ(last.Row(8), "  (8) Strength Pts : 9             (9) Gold Coins: -1,500");
  // A loss has the same colour as a gain; LightMagenta belongs to "None".
  EXPECT_EQ(last.Screen().Foreground(52, 8), Yellow);
}

TEST(RecordScreen, ControlBytesOfADamagedNameShowAsBlanks) {
  // Names as a damaged or hostile day book may hold them: a tab, a line
  // end, a bell and an escape sequence would move the cursor off the
  // layout and reach the terminal.
  EditorWorld world;
  // Each control byte becomes exactly one blank: the escape gives one before "[2J", and the
  // carriage return and line feed give two before "Bee". Because the length is kept, the "(3)"
  // label still starts at column 45.
  world.PutBook({Player("Ann\x1b[2J\r\nBee", "Tab\tbed\x07", 1, 1, 0, 0, 0, 0, 0)});
  EditorRun run(world);
  ASSERT_EQ(run.Run(), 1);
  EXPECT_EQ(run.Rows(4, 6), (std::vector<std::string>{
      "  (1) Real Name    : Ann [2J  Bee",
      "  (2) TARN Name    : Tab bed                (3) Player #: 1",
      "  (4) Visits Today : 1               (5) Kids Sold     : None",
  })) << run.ScreenText();
  const std::string& out = run.sc.Output();
  // The raw output is searched because the terminal would act on such bytes and not show them. ESC
  // is looked for together with the name's letters, since the screen's own colour sequences also
  // begin with it.
  for (const char* raw : {"Ann\x1b", "\r\nBee", "\t", "\x07"})
    EXPECT_EQ(out.find(raw), std::string::npos) << ::testing::PrintToString(std::string(raw));
  EXPECT_EQ(world.Record(0).RealName, "Ann\x1b[2J\r\nBee") << "the record as it was";
}

TEST(RecordScreen, PagingWrapsBothWays) {
  struct Case {
    size_t records;
    const char* keys;
    const char* shown;
  } cases[] = {
      {3, "]", "2 of 3"},  {3, "]]", "3 of 3"}, {3, "]]]", "1 of 3"}, {3, "[", "3 of 3"},
      {3, "[[", "2 of 3"}, {3, "[[[", "1 of 3"}, {3, "][", "1 of 3"}, {1, "]", "1 of 1"},
      {1, "[", "1 of 1"},  {1, "]][", "1 of 1"},
  };
  for (const Case& k : cases) {
    EditorWorld world;
    std::vector<CasinoPlayer> book = ThreePlayers();
    // The book starts with three records, so the resize either leaves it alone or cuts it to the
    // first one. With one record, each step in either direction must land on that record again.
    book.resize(k.records);
    world.PutBook(book);
    EditorRun run(world);
    // Every character of the case is queued as its own key: "]]]" on three records goes 1, 2, 3
    // and back to 1.
    for (const char* key = k.keys; *key; ++key) run.sc.Type({std::string(1, *key)});
    ASSERT_EQ(run.Run(), 1);
    EXPECT_EQ(run.Row(2), std::string("                       TGCPLAY.DAT Record Number: ") + k.shown)
        << k.records << " records, keys " << k.keys;
  }
}

TEST(RecordScreen, KeysWorkInEitherCaseAndOthersAreIgnored) {
  EditorWorld world;
  world.PutBook(ThreePlayers());
  EditorRun run(world);
  // Letters and keys outside the menu do nothing; x opens the search, whose
  // Escape comes back to the screen; q ends.
  run.sc.Type({"a", "0", "Z", "\\r", "x", Esc, Esc, "q", Enter});
  EXPECT_EQ(run.Run(), 0);
  // An empty queue together with the result 0 shows that no earlier key ended the run. The file
  // must then hold the same three records, byte for byte, after quitting.
  EXPECT_EQ(run.sc.KeysLeft(), 0u);
  EXPECT_EQ(world.Bytes(), EncodeCasinoPlayer(ThreePlayers()[0]) + EncodeCasinoPlayer(ThreePlayers()[1]) +
                               EncodeCasinoPlayer(ThreePlayers()[2]));
}

}  // namespace
