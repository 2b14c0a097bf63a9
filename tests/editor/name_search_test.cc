// The search by name (key X) and the reset of a player's figures (key *),
// as the sysop sees them, and the day book beyond 256 players.
#include <gtest/gtest.h>

#include "common/format.h"
#include "tests/editor/editor_harness.h"

namespace {

using namespace keys;

std::vector<CasinoPlayer> SearchBook() {
  return {
      Player("`%John `@Smith", "Gareth the Bold", 0, 1, 0, 0, 0, 0, 0),
      Player("Mary Jones", "Ysolde", 1, 1, 0, 0, 0, 0, 0),
      Player("Peter `!Jonesy", "Pip", 2, 1, 0, 0, 0, 0, 0),
      Player("Anna Bell", "`$Jonas", 3, 1, 0, 0, 0, 0, 0),
  };
}

std::vector<CasinoPlayer> BigBook(int players) {
  std::vector<CasinoPlayer> book;
  for (int i = 1; i <= players; ++i)
    book.push_back(Player("Real " + std::to_string(i), "Name " + std::to_string(i),
                          static_cast<uint8_t>(i % 160), 1, 0, 0, 0, 0, i));
  return book;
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
    std::string asked;
    std::vector<std::string> offered;
    run.sc.Type({"]", "x"});  // the search starts at record 1 whatever is shown
    run.sc.Then([&] { asked = DialogText(run); });
    run.sc.Type({k.typed, Enter});
    for (const char* a = k.answers; *a; ++a) {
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
    uint32_t number = static_cast<uint32_t>(std::stoul(shown.substr(shown.find(": ") + 2)));
    EXPECT_NE(gold.find("Gold Coins: " + FormatGrouped(static_cast<int32_t>(number))),
              std::string::npos) << gold;
    EXPECT_EQ(world.Record(number - 1).GoldWonLost, 17) << k.shown;
    world.PutBook(BigBook(300));
  }
}

}  // namespace
