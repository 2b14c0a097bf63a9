// The search by name (key X) and the reset of a player's figures (key *),
// as the sysop sees them, and the day book beyond 256 players.
#include <gtest/gtest.h>

#include "common/format.h"
#include "tests/editor/editor_harness.h"

namespace {

using namespace keys;

// The names overlap on purpose. "jone" is found in records 2 and 3 but not in "John" or "Jonas",
// and "o" is found in all four. Changing a name can therefore change the number of questions the
// searches below must answer.
std::vector<CasinoPlayer> SearchBook() {
  return {
      Player("`%John `@Smith", "Gareth the Bold", 0, 1, 0, 0, 0, 0, 0),
      Player("Mary Jones", "Ysolde", 1, 1, 0, 0, 0, 0, 0),
      Player("Peter `!Jonesy", "Pip", 2, 1, 0, 0, 0, 0, 0),
      Player("Anna Bell", "`$Jonas", 3, 1, 0, 0, 0, 0, 0),
  };
}

// The text of the dialog on the screen: its rows between the frame's edges
// that hold something, each followed by "|", without the buttons' row.
std::string DialogText(EditorRun& run) {
  std::vector<std::string> rows;
  for (int r = 1; r <= 25; ++r) {
    std::string row = run.Row(r);
    // The frame character takes three bytes in UTF-8, and these positions are byte offsets. With
    // left at 4 and right at 20, the text inside is the 13 bytes from 7 to 19.
    size_t left = row.find("║");
    size_t right = row.rfind("║");
    // A row with no frame character, or with a single one (both searches then give the same
    // position), holds no dialog text.
    if (left == std::string::npos || right == left) continue;
    std::string inside = row.substr(left + 3, right - left - 3);
    size_t first = inside.find_first_not_of(' ');
    if (first == std::string::npos) continue;
    rows.push_back(inside.substr(first, inside.find_last_not_of(' ') - first + 1));
  }
  // The last row kept is the one with the buttons. The check matters because pop_back on an empty
  // vector is undefined; with no dialog on the screen the result is an empty string.
  if (!rows.empty()) rows.pop_back();
  std::string text;
  for (const std::string& r : rows) text += r + "|";
  return text;
}

TEST(NameSearch, FindsPartsOfEitherNameInAnyCaseWithNoToTheFirstMatch) {
  struct Case {
    const char* typed;
    std::vector<std::string> offered;  // the questions, in order
    const char* answers;               // n or y to each
    const char* shown;                 // the record shown afterwards
  } cases[] = {
      // A part of a real name: Mary's record, then Peter's, whose real name
      // is matched and shown without its colour code.
      {"jOnE",
       {"Are you looking for:|Ysolde known as Mary Jones?|",
        "Are you looking for:|Pip known as Peter Jonesy?|"},
       "ny", "Record Number: 3 of 4"},
      // A part of a TARN name; the TARN name is shown as stored.
      {"BOLD", {"Are you looking for:|Gareth the Bold known as John Smith?|"}, "y",
       "Record Number: 1 of 4"},
      {"jonas", {"Are you looking for:|`$Jonas known as Anna Bell?|"}, "y",
       "Record Number: 4 of 4"},
      // The visible letters only: the codes between them do not count.
      {"john smith", {"Are you looking for:|Gareth the Bold known as John Smith?|"}, "y",
       "Record Number: 1 of 4"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.typed);
    EditorWorld world;
    world.PutBook(SearchBook());
    EditorRun run(world);
    // The callbacks queued with Then fill these strings while Run works through the script, so
    // they must be declared outside the callbacks and hold nothing useful until Run has returned.
    std::string asked;
    std::vector<std::string> offered;
    // Record 2 is on the screen when the search opens. For "jOnE" a search beginning after the
    // shown record would offer Pip before Ysolde, and the order of the questions would not match.
    run.sc.Type({"]", "x"});  // the search starts at record 1 whatever is shown
    run.sc.Then([&] { asked = DialogText(run); });
    run.sc.Type({k.typed, Enter});
    for (const char* a = k.answers; *a; ++a) {
      // The question is read before its answer is typed, because the answer replaces the dialog. A
      // "y" or "n" needs no Enter.
      run.sc.Then([&] { offered.push_back(DialogText(run)); });
      run.sc.Type({std::string(1, *a)});
    }
    std::string shown;
    run.sc.Then([&] { shown = run.Row(2); });
    run.sc.Type({"q", Enter});
    EXPECT_EQ(run.Run(), 0);
    EXPECT_EQ(asked, "Enter full or partial name:|") << run.ScreenText();
    EXPECT_EQ(offered, k.offered);
    EXPECT_NE(shown.find(k.shown), std::string::npos) << shown;
  }
}

// The counts show that a record is offered once even when both its names match: "o" is in "John"
// and in "Bold", yet four records give four questions. An empty answer matches no record, not
// every one.
TEST(NameSearch, WithoutAnAcceptedMatchSaysSoWithTheAnswerAsTyped) {
  struct Case {
    const char* typed;
    int offered;  // matches answered No
    const char* said;
  } cases[] = {
      {"Zed", 0, "No match found for Zed!|"},
      {"o", 4, "No match found for o!|"},
      {"", 0, "No match found for !|"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.typed);
    EditorWorld world;
    world.PutBook(SearchBook());
    EditorRun run(world);
    run.sc.Type({"x", k.typed, Enter});
    for (int i = 0; i < k.offered; ++i) run.sc.Type({"n"});
    std::string said, title, after;
    // The title is taken from the whole screen because it is not among the rows that DialogText
    // collects. Both must be read before the next Enter closes the message.
    run.sc.Then([&] {
      said = DialogText(run);
      title = run.ScreenText();
    });
    run.sc.Type({Enter});
    run.sc.Then([&] { after = run.Row(2); });
    run.sc.Type({"q", Enter});
    EXPECT_EQ(run.Run(), 0);
    EXPECT_EQ(said, k.said);
    EXPECT_NE(title.find(" Search Error! "), std::string::npos);
    EXPECT_NE(after.find("Record Number: 1 of 4"), std::string::npos) << "the record stays";
  }
}

// The cases cover a record with nothing to change, a single change, negative figures (which have
// their own wording) and positive ones. Player number 160 is the highest one kept; 200 and 255
// both become 160.
TEST(PlayerReset, ShowsAnAdvisoryForEachValueItChangesInOrder) {
  struct Case {
    CasinoPlayer before;
    std::vector<std::string> advisories;
  } cases[] = {
      {Player("Zero", "Zed", 160, 0, 0, 0, 0, 0, 0), {}},
      {Player("Kid", "Kip", 5, 0, 7, 0, 0, 0, 0), {" Resetting the Kids Sold field to Zero."}},
      {Player("Minus", "Min", 200, 3, -1, -2, -3, -4, -5),
       {" Resetting TARN Player # field to 160.", " Resetting the Visits Today field to Zero.",
        " Reset negative Kids Sold field to Zero.", " Reset negative Gems field to Zero.",
        " Reset negative Defense Points field to Zero.",
        " Reset negative Strength Points field to Zero.", " Reset negative Gold field to Zero."}},
      {Player("Plus", "Max", 255, 255, 1, 2, 3, 4, 5),
       {" Resetting TARN Player # field to 160.", " Resetting the Visits Today field to Zero.",
        " Resetting the Kids Sold field to Zero.", " Resetting the Gems field to Zero.",
        " Resetting the Defense Points field to Zero.",
        " Resetting the Strength Points field to Zero.", " Resetting the Gold field to Zero."}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.before.RealName);
    EditorWorld world;
    std::string stored = EncodeCasinoPlayer(k.before);
    // The TARN name's field has its length byte at offset 51 and its characters from 52. These
    // names have three letters, so offset 60 is inside the field but past the text, and the reset
    // must leave it alone.
    stored[60] = '#';  // a byte past the TARN name: kept
    WriteBytes(world.File("TGCPLAY.DAT"), stored);
    EditorRun run(world);
    std::string running;
    // The notice is read during the pause itself, through the test clock's hook. Only the first
    // non-empty row 24 is kept, so later sleeps cannot replace it.
    run.clock.OnSleep = [&](int64_t) {
      if (running.empty()) running = run.Row(24);
    };
    std::vector<std::string> shown;
    run.sc.Type({"*"});
    // Each advisory is captured and then closed with Enter, which brings up the next one. With an
    // empty list the loop adds nothing, and the quit keys directly follow the reset.
    for (size_t i = 0; i < k.advisories.size(); ++i) {
      run.sc.Then([&] {
        std::string screen = run.ScreenText();
        EXPECT_NE(screen.find("Advisory:"), std::string::npos) << screen;
        shown.push_back(DialogText(run));
      });
      run.sc.Type({Enter});
    }
    std::vector<std::string> after;
    run.sc.Then([&] { after = run.Rows(4, 8); });
    run.sc.Type({"q", Enter});
    EXPECT_EQ(run.Run(), 0);
    EXPECT_EQ(running, "      Running \"Reset Player's Stats\" process. 3-second delay.");
    std::vector<std::string> expected;
    // DialogText trims leading blanks and ends each row with "|", so the expected text loses its
    // first character, a blank, and gains the bar.
    for (const std::string& a : k.advisories) expected.push_back(a.substr(1) + "|");
    EXPECT_EQ(shown, expected);

    CasinoPlayer reset = k.before;
    reset.HostRecordNumber = std::min<uint8_t>(reset.HostRecordNumber, 160);
    reset.VisitsToday = reset.KidsSold = reset.GemsReceived = reset.DefenceGained =
        reset.StrengthGained = 0;
    reset.GoldWonLost = 0;
    std::string expectedBytes = EncodeCasinoPlayer(reset);
    // The encoder knows nothing of the extra byte, so it is put into the expected record as well.
    expectedBytes[60] = '#';
    EXPECT_EQ(world.Bytes(), expectedBytes);
    // Rows 4 to 8 were captured, so index 2 is row 6 and index 4 is row 8. The size is asserted
    // first because the indexing relies on it.
    ASSERT_EQ(after.size(), 5u);
    EXPECT_NE(after[2].find("(4) Visits Today : None"), std::string::npos) << after[2];
    EXPECT_NE(after[4].find("(9) Gold Coins: None"), std::string::npos) << after[4];
  }
}

// Each record's gold equals its number, which lets a test tell from the figures which record is
// really shown. The player number must fit in one byte, hence the remainder: record 290 gets 130.
std::vector<CasinoPlayer> BigBook(int players) {
  std::vector<CasinoPlayer> book;
  for (int i = 1; i <= players; ++i)
    book.push_back(Player("Real " + std::to_string(i), "Name " + std::to_string(i),
                          static_cast<uint8_t>(i % 160), 1, 0, 0, 0, 0, i));
  return book;
}

// The steps go past what a one-byte index can hold: 256 steps forward from record 1 must reach
// 257. Each case also edits the record it reached, so display and saving are checked against the
// same number.
TEST(LargeDayBook, MoreThan256RecordsArePagedAndSearchedWhole) {
  EditorWorld world;
  world.PutBook(BigBook(300));
  struct Case {
    std::vector<std::string> keys;
    const char* shown;
  } cases[] = {
      {{"["}, "Record Number: 300 of 300"},
      {{"[", "]"}, "Record Number: 1 of 300"},
      {std::vector<std::string>(256, "]"), "Record Number: 257 of 300"},
      {{"x", "name 290", Enter, "y"}, "Record Number: 290 of 300"},
  };
  for (const Case& k : cases) {
    EditorRun run(world);
    for (const std::string& key : k.keys) run.sc.Type({key});
    std::string shown, gold;
    run.sc.Then([&] {
      shown = run.Row(2);
      gold = run.Row(8);
    });
    run.sc.Type({"9", "17", Enter, "q", Enter});
    EXPECT_EQ(run.Run(), 0);
    EXPECT_NE(shown.find(k.shown), std::string::npos) << shown;
    // The number follows the first ": " in the row, and stoul stops at the blank after it: "Record
    // Number: 257 of 300" gives 257.
    uint32_t number = static_cast<uint32_t>(std::stoul(shown.substr(shown.find(": ") + 2)));
    EXPECT_NE(gold.find("Gold Coins: " + FormatGrouped(static_cast<int32_t>(number))),
              std::string::npos) << gold;
    // The screen counts records from 1 and Record from 0. Finding 17 here shows the edit was saved
    // to the record that was on the screen.
    EXPECT_EQ(world.Record(number - 1).GoldWonLost, 17) << k.shown;
    // The edit has changed the stored book, so it is written afresh to make gold equal the record
    // number again for the next case.
    world.PutBook(BigBook(300));
  }
}

}  // namespace
