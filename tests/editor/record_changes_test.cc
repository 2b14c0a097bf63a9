// Changing one field: each question with its default, range and refusal,
// the file changed at once in that field of that record alone, the value
// updated in place, and the player-number guard.
#include <gtest/gtest.h>

#include "tests/editor/editor_harness.h"

namespace {

using namespace keys;

// The first record as a file may hold it: bytes after the TARN name's
// length that are no part of the name.
std::string StoredFirstRecord() {
  std::string bytes = EncodeCasinoPlayer(ThreePlayers()[0]);
  // The TARN name field starts at byte 51 with a length byte, and the 13 letters of "Bart the
  // Bold" fill bytes 52 to 64. The marks go into bytes 65 to 71, just short of the player number
  // at 72. An edit that loses them fails the byte comparisons of the tests.
  for (size_t i = 51 + 1 + 13; i < 72; ++i) bytes[i] = '#';
  return bytes;
}

// The same three players as in ThreePlayers, but with the marked bytes in the first record. The
// base is built first, so File can already be used in the constructor.
struct ChangeWorld : EditorWorld {
  ChangeWorld() {
    std::vector<CasinoPlayer> book = ThreePlayers();
    WriteBytes(File("TGCPLAY.DAT"),
               StoredFirstRecord() + EncodeCasinoPlayer(book[1]) + EncodeCasinoPlayer(book[2]));
  }
};

std::string Screenful(EditorRun& run) { return run.ScreenText(); }

TEST(FieldChange, EachQuestionRefusesWhatIsOutOfRangeAndChangesOnlyItsField) {
  struct Case {
    char key;
    const char* label;
    const char* title;
    const char* shown;     // the default in the field (the end of a long one), codes as written
    const char* refused;   // typed first and refused; "" for the names
    const char* refusal;   // what the dialog says then
    const char* typed;
    // Counted from the start of the first record, which is also the start of the file, so the
    // offset can be used on the whole file's bytes.
    size_t offset;         // where the field lies in the record
    // Numbers lie low byte first: 499 is f3 01, which is 243 + 256. A name is its length byte and
    // its letters, so the 27 letters typed for the TARN name are cut to 20, with 0x14 in front.
    // Values with a zero byte are given their length, because a plain literal would end at that
    // byte.
    std::string bytes;     // what it holds afterwards
  } cases[] = {
      {'1', "Enter REAL name for player", " Player Real Name Change ", "`!Featherstonehaugh-Smythe", "",
       "", "Robert Roe", 0,
       "\x0aRobert Roe"},
      {'2', "Enter TARN Name for player", " Player Tarn Name Change ", "Bart the Bold", "", "",
       "Bobby the Twenty-Characters", 51, "\x14" "Bobby the Twenty-Cha"},
      {'4', "Enter Visits Today (0-20)?", " Visits Today Change", "2", "21",
       "The number must be from 0 to 20.", "20", 73, "\x14"},
      {'5', "Enter # of Kids Sold (0-500)?", " Kids Sold Today Change", "7", "501",
       "The number must be from 0 to 500.", "499", 74, "\xf3\x01"},
      {'6', "Enter # of Gems (0-5,000)?", " Gems Change ", "1234", "5001",
       "The number must be from 0 to 5000.", "4321", 76, "\xe1\x10"},
      {'7', "Enter Defense Points (0-16,000)?", " Defense Change ", "16000", "16001",
       "The number must be from 0 to 16000.", "15999", 78, "\x7f\x3e"},
      {'8', "Enter Strength Points (0-16,000)?", " Strength Change ", "250", "-1",
       "The number must be from 0 to 16000.", "1", 80, std::string("\x01\x00", 2)},
      {'9', "Enter Gold Coins (0 - 2 Billion)?", " Gold Coins Change", "1234567", "2000000001",
       "The number must be from 0 to 2000000000.", "2000000000", 82, std::string("\x00\x94\x35\x77", 4)},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string("field ") + k.key);
    ChangeWorld world;
    const std::string before = world.Bytes();
    EditorRun run(world);
    std::string asked, refusedScreen;
    run.sc.Type({std::string(1, k.key)});
    // Type and Then only queue steps, and Run plays them in order. This one therefore sees the
    // question open, with its default still untouched.
    run.sc.Then([&] { asked = Screenful(run); });
    // The two names have no range to break, so their empty text skips the refusal.
    if (*k.refused) {
      run.sc.Type({k.refused, Enter});
      run.sc.Then([&] {
        refusedScreen = Screenful(run);
        EXPECT_EQ(world.Bytes(), before) << "nothing written while the dialog is open";
      });
    }
    // Typing replaces what the field holds and does not add to it: after the refused 21, the 20
    // typed here is taken as 20.
    run.sc.Type({k.typed, Enter});
    std::string atOnce;
    // Read before the q is typed, so a change held back until the end would show up as a
    // difference from the final bytes.
    run.sc.Then([&] { atOnce = world.Bytes(); });
    run.sc.Type({"q", Enter});
    EXPECT_EQ(run.Run(), 0) << run.ScreenText();
    EXPECT_NE(asked.find(k.label), std::string::npos) << asked;
    EXPECT_NE(asked.find(k.title), std::string::npos) << asked;
    // The field, two rows under the label, offers the value the record holds.
    size_t label = asked.find(k.label);
    ASSERT_NE(label, std::string::npos) << asked;
    // The inner find gives the end of the label's row and the outer one the end of the row below
    // it, so one more is the start of the second row under the label.
    size_t fieldRow = asked.find('\n', asked.find('\n', label) + 1) + 1;
    std::string field = asked.substr(fieldRow, asked.find('\n', fieldRow) - fieldRow);
    // The spaces on both sides keep a short default such as 2 from matching inside a longer
    // number.
    EXPECT_NE(field.find(std::string(" ") + k.shown + " "), std::string::npos) << asked;
    if (*k.refused) {
      EXPECT_NE(refusedScreen.find(k.refusal), std::string::npos) << refusedScreen;
    }
    const std::string after = world.Bytes();
    EXPECT_EQ(atOnce, after) << "written as soon as the answer was given, not at Q";
    ASSERT_EQ(after.size(), before.size());
    // An empty expectation would match at any offset and prove nothing.
    ASSERT_FALSE(k.bytes.empty());
    EXPECT_EQ(after.substr(k.offset, k.bytes.size()), k.bytes);
    std::string rest = after;
    // With the old bytes put back over the field, the file must equal the one from before, so a
    // stray write anywhere else is found. For the shorter real name this also means that the bytes
    // after its 10 letters keep what the old name left there.
    rest.replace(k.offset, k.bytes.size(), before.substr(k.offset, k.bytes.size()));
    EXPECT_EQ(rest, before) << "only the field's bytes changed";
  }
}

TEST(FieldChange, EscapeKeepsTheValueAndWritesNothing) {
  // Key 3 is left out because without debug it opens no question that Esc could leave.
  for (char key : std::string("12456789")) {
    ChangeWorld world;
    const std::string before = world.Bytes();
    EditorRun run(world);
    std::vector<std::string> shown;
    run.sc.Type({std::string(1, key), "123", Esc});
    run.sc.Then([&] { shown = run.Rows(1, 13); });
    run.sc.Type({"q", Enter});
    EXPECT_EQ(run.Run(), 0);
    EXPECT_EQ(world.Bytes(), before) << key;
    // A second editor on the unchanged file gives the screen to compare with. It gets no keys, so
    // its Run ends with 1 and its first screen stays up.
    EditorRun fresh(world);
    EXPECT_EQ(fresh.Run(), 1);
    EXPECT_EQ(shown, fresh.Rows(1, 13)) << key;
  }
}

TEST(FieldChange, ANegativeDefaultIsRefusedWhenConfirmedAndKeptOnEscape) {
  EditorWorld world;
  // As the only record, the player with the negative gold is the one shown at the start, and key 9
  // reaches it without paging.
  world.PutBook({ThreePlayers()[2]});  // gold -1,500
  EditorRun run(world);
  std::string refused;
  // Enter alone confirms the offered -1500, which is below the range. The dialog stays open after
  // the refusal, so the Esc further down is needed to leave it.
  run.sc.Type({"9", Enter});
  run.sc.Then([&] { refused = run.ScreenText(); });
  run.sc.Type({Esc, "q", Enter});
  EXPECT_EQ(run.Run(), 0);
  EXPECT_NE(refused.find("The number must be from 0 to 2000000000."), std::string::npos) << refused;
  EXPECT_EQ(world.Record(0).GoldWonLost, -1500);
}

TEST(FieldChange, TheNewValueReplacesTheOldInPlace) {
  ChangeWorld world;
  EditorRun run(world);
  std::vector<std::string> before, after;
  size_t drawnAt = 0;
  run.sc.Then([&] {
    before = run.Rows(1, 13);
    // Marks how much had been sent to the terminal before the change. The search for the
    // clear-screen sequence starts here, so the first drawing of the screen does not count.
    drawnAt = run.sc.Output().size();
  });
  run.sc.Type({"9", "5", Enter});
  run.sc.Then([&] { after = run.Rows(1, 13); });
  run.sc.Type({"q", Enter});
  EXPECT_EQ(run.Run(), 0);
  ASSERT_EQ(after.size(), 13u);
  EXPECT_EQ(after[7], "  (8) Strength Pts : 250           (9) Gold Coins: 5");
  // Index 7 is row 8, the one row that may differ. With its old text put back, the comparison
  // covers the other twelve.
  after[7] = before[7];
  EXPECT_EQ(after, before) << "the rest of the screen as it was";
  EXPECT_EQ(run.sc.Output().find("\x1b[2J", drawnAt), std::string::npos) << "not redrawn";
  EXPECT_EQ(world.Record(0).GoldWonLost, 5);
}

TEST(FieldChange, AValueWiderThanItsBlankedWidthIsBlankedWhole) {
  // The module can store figures no question allows: a loss of two billion
  // is fourteen characters, more than the twelve blanked for gold.
  EditorWorld world;
  // The gold is shown as -1,999,999,999: ten digits, three commas and the sign make the fourteen
  // characters. The gems hold the lowest value of a signed 16-bit number.
  world.PutBook({Player("Loser", "Lou", 1, 1, 0, -32768, 0, 0, -1'999'999'999)});
  EditorRun run(world);
  std::string row7, row8;
  run.sc.Type({"9", "7", Enter, "6", "3", Enter});
  run.sc.Then([&] {
    row7 = run.Row(7);
    row8 = run.Row(8);
  });
  run.sc.Type({"q", Enter});
  EXPECT_EQ(run.Run(), 0);
  // Blanking only twelve characters would leave the last two digits of the old loss behind the 7.
  // The whole row is compared so that such a remainder shows.
  EXPECT_EQ(row8, "  (8) Strength Pts : None          (9) Gold Coins: 7");
  // Defense Points stand to the right in the same row, so this also checks that blanking the old
  // gems value does not eat into them.
  EXPECT_EQ(row7, "  (6) Gems Received: 3               (7) Defense Points: None");
}

TEST(PlayerNumber, IsDisplayOnlyWithoutDebug) {
  ChangeWorld world;
  const std::string before = world.Bytes();
  EditorRun run(world);
  std::vector<std::string> during;
  run.clock.OnSleep = [&](int64_t) {
    // The message is gone once the wait is over, so it has to be read from inside a sleep. Only
    // the first sleep fills the rows.
    if (during.empty()) during = run.Rows(16, 17);
  };
  run.sc.Type({"3"});
  run.sc.Then([&] {
    EXPECT_EQ(run.Row(16), "") << "the screen is drawn again";
    EXPECT_EQ(run.Row(5), "  (2) TARN Name    : Bart the Bold          (3) Player #: 3");
  });
  run.sc.Type({"q", Enter});
  EXPECT_EQ(run.Run(), 0);
  EXPECT_EQ(during, (std::vector<std::string>{
                        "  The TARN Player Number field is display-only.  I don't see",
                        "  a valid reason to allow it to be edited.  3-second delay.",
                    }));
  EXPECT_EQ(run.clock.inner.SleptMs(), 3000);
  EXPECT_EQ(world.Bytes(), before);
}

TEST(PlayerNumber, WithDebugIsAskedForWithCaution) {
  ChangeWorld world;
  const std::string before = world.Bytes();
  EditorRun run(world, true);
  std::vector<std::string> warned;
  int pauses = 0;
  run.clock.OnSleep = [&](int64_t) {
    // The caution joins the first message only in the second wait, so the rows are read late. This
    // relies on the first 3-second wait taking no more than 30 sleeps; with more, the 31st would
    // still belong to it and the caution would be missing.
    if (++pauses == 31) warned = run.Rows(16, 21);  // in the second wait
  };
  std::string asked, refused;
  run.sc.Type({"3"});
  run.sc.Then([&] { asked = run.ScreenText(); });
  // One above the highest number allowed, to meet the upper limit exactly.
  run.sc.Type({"161", Enter});
  run.sc.Then([&] { refused = run.ScreenText(); });
  run.sc.Type({"42", Enter});
  run.sc.Then([&] {
    EXPECT_EQ(run.Row(5), "  (2) TARN Name    : Bart the Bold          (3) Player #: 42");
    EXPECT_EQ(run.Row(18), "");
  });
  run.sc.Type({"q", Enter});
  EXPECT_EQ(run.Run(), 0);
  EXPECT_EQ(warned, (std::vector<std::string>{
                        "  The TARN Player Number field is display-only.  I don't see",
                        "  a valid reason to allow it to be edited.  3-second delay.",
                        "",
                        "  Usage of /DEBUG parameter was detected, so user is",
                        "  allowed to modify the Player Number field.  Do so with",
                        "  CAUTION because it is a VERY important database field.",
                    }));
  EXPECT_EQ(run.clock.inner.SleptMs(), 6000);
  EXPECT_NE(asked.find("Enter player's TARN Player # (0-160)?"), std::string::npos) << asked;
  EXPECT_NE(asked.find(" TARN Player Number Change "), std::string::npos);
  EXPECT_NE(refused.find("The number must be from 0 to 160."), std::string::npos) << refused;
  std::string after = world.Bytes();
  // The player number is the single byte at 72. Putting the old one back shows that nothing else
  // was written.
  EXPECT_EQ(after[72], 42);
  after[72] = before[72];
  EXPECT_EQ(after, before);
}

TEST(PlayerReset, ShowsAnAdvisoryForEachValueItChangesInOrder) {
  struct Case {
    CasinoPlayer before;
    // Only a value that really changes gets an advisory: 160 and the zeros of the first case give
    // none. A player number above 160 is lowered to 160 and the other figures go to zero, with
    // different words for those that were negative, except Visits Today.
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
    // The names in these cases have three letters, in bytes 52 to 54, so byte 60 lies inside the
    // name field but after the name.
    stored[60] = '#';  // a byte past the TARN name: kept
    WriteBytes(world.File("TGCPLAY.DAT"), stored);
    EditorRun run(world);
    std::string running;
    run.clock.OnSleep = [&](int64_t) {
      if (running.empty()) running = run.Row(24);
    };
    std::vector<std::string> shown;
    run.sc.Type({"*"});
    // There is one Enter for each expected advisory, and the text is taken before that Enter
    // closes it. With an advisory too many or too few, the keys after it would reach the wrong
    // place.
    for (size_t i = 0; i < k.advisories.size(); ++i) {
      run.sc.Then([&] {
        std::string screen = run.ScreenText();
        EXPECT_NE(screen.find("Advisory:"), std::string::npos) << screen;
        shown.push_back(DialogText(run));
      });
      run.sc.Type({Enter});
    }
    std::vector<std::string> after;
    // Index 0 is row 4, so the visits in row 6 are at index 2 and the gold in row 8 at index 4.
    run.sc.Then([&] { after = run.Rows(4, 8); });
    run.sc.Type({"q", Enter});
    EXPECT_EQ(run.Run(), 0);
    EXPECT_EQ(running, "      Running \"Reset Player's Stats\" process. 3-second delay.");
    std::vector<std::string> expected;
    // DialogText gives the line without its leading space and with a bar at its end, so " Reset
    // negative Gold field to Zero." is expected as "Reset negative Gold field to Zero.|".
    for (const std::string& a : k.advisories) expected.push_back(a.substr(1) + "|");
    EXPECT_EQ(shown, expected);

    CasinoPlayer reset = k.before;
    // Only a number above the limit changes: 200 and 255 become 160, while 5 stays 5.
    reset.HostRecordNumber = std::min<uint8_t>(reset.HostRecordNumber, 160);
    reset.VisitsToday = reset.KidsSold = reset.GemsReceived = reset.DefenceGained =
        reset.StrengthGained = 0;
    reset.GoldWonLost = 0;
    std::string expectedBytes = EncodeCasinoPlayer(reset);
    // The expected record is encoded anew from the player, which knows nothing of the marked byte,
    // so the mark is set again by hand.
    expectedBytes[60] = '#';
    EXPECT_EQ(world.Bytes(), expectedBytes);
    ASSERT_EQ(after.size(), 5u);
    EXPECT_NE(after[2].find("(4) Visits Today : None"), std::string::npos) << after[2];
    EXPECT_NE(after[4].find("(9) Gold Coins: None"), std::string::npos) << after[4];
  }
}

}  // namespace
