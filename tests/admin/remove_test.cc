// TGCASINO REMOVE on a scripted console: the module's lines out of
// 3RDPARTY.DAT with the copies kept, the notice in TARN's news, and the
// clean-up of the data files as the sysop answers.
#include <gtest/gtest.h>

#include <cstring>

#include "tests/admin/admin_world.h"

namespace {

using namespace keys;

// Compared byte for byte with the end of LOGNOW.TXT, so the spelling, the backquote codes and the
// blanks all count.
const std::string kRemovalNotice = CrLf(
    {" ", "  `@Bad News!! `!The `0TARN Gambling Casino `$was destroyed by a hurricane today.",
     "  `#A large bunch of gamblers were very depressed afterwardsd.",
     "          `2-`0=`2-`0=`2-`0=`2-`0=`2-`0=`2-`0=`2-  `2-`0=`2-`0=`2-`0=`2-`0=`2-`0=`2-`0=`2-"});

const char* const kDataFiles[] = {"TGCPLAY.DAT", "TGCBACK.DAT", "TGCTIME.DAT", "TGCUSAGE.TXT"};

// Builds the state after an installation afresh for each test. 3RDPARTY.DAT is not written here:
// the tests supply the list they need, and the missing-list test depends on its absence.
struct RemoveWorld : AdminWorld {
  RemoveWorld() {
    // The first two lines are TARN's directory and the casino's own. Tests of a missing or damaged
    // configuration delete or overwrite this file after construction.
    WriteBytes(Home + "CASINO.DAT", CrLf({Tarn, Home, "Sam", "SAM", "Board", "7", "W", "1", "9"}));
    WriteBytes(Tarn + "LOGNOW.TXT", "`2  The Daily Happenings....\r\n");
    WriteBytes(Home + "TGCEDIT.CFG", CrLf({Home}));
    for (const char* f : kDataFiles) WriteBytes(Home + f, f);
  }
  // The module's entry as INSTALL writes it.
  std::vector<std::string> Entry() const {
    // An entry is two lines, the command and the title, and both must go together. The path after
    // /G has no closing separator, so the last character of Tarn is cut: "/t/tarn/" would give
    // "/G/t/tarn".
    return {Home + "TGCASINO /N* /G" + Tarn.substr(0, Tarn.size() - 1), "`!TARN Gambling Casino`0 v2.30"};
  }
  // The first stage's three dialogs answered, then the clean-up's keys.
  int Remove(std::initializer_list<std::string> cleanUp) {
    // The first Enter accepts the question whether to remove at all. Runs that show fewer or more
    // dialogs in the first stage cannot use this helper and pass their whole key list to RunKeys.
    std::vector<std::string> keys = {Enter, Enter, Enter};
    keys.insert(keys.end(), cleanUp.begin(), cleanUp.end());
    return RunKeys("REMOVE", keys);
  }
};

// Flattens the groups in the order given, so a test can build the list before the removal and the
// list expected after it from the same named pieces.
std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> all;
  for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

// The entry stands in the list twice, with foreign lines before, between and after, so a removal
// that stopped at the first match or disturbed the order would show up.
TEST(Remove, TheCasinosLinesGoAndEveryOtherLineStaysInOrder) {
  RemoveWorld w;
  const std::vector<std::string> before = {";comment", "C:\\DOORS\\FIRST.EXE /N*", "`9First"};
  const std::vector<std::string> between = {"/bbs/second /N*", "`3Second"};
  const std::vector<std::string> after = {"/bbs/third /N*", "`2Third", ";the end"};
  const std::string old = CrLf(Join({before, w.Entry(), between, w.Entry(), after}));
  WriteBytes(w.Tarn + "3RDPARTY.DAT", old);
  WriteBytes(w.Tarn + "3RDPARTY.ZKI", "from the install");
  // A leftover temporary list must not leak into the new one; its text would appear in
  // 3RDPARTY.DAT if the old file were appended to.
  WriteBytes(w.Tarn + "3RDPARTY.xyz", "left by a stopped removal");

  // "y" skips the deletion of the data files and Enter answers the advisory that follows.
  EXPECT_EQ(w.Remove({"y", Enter}), 0) << ::testing::PrintToString(w.ErrorLines);
  EXPECT_EQ(w.sc->KeysLeft(), 0u);
  EXPECT_EQ(w.TarnFile("3RDPARTY.DAT"), CrLf(Join({before, between, after})));
  // Both copies hold the list as it was before the change, the two casino entries included.
  EXPECT_EQ(w.TarnFile("3RDPARTY.ZKR"), old);
  EXPECT_EQ(w.TarnFile("3RDPARTY.BAK"), old);
  EXPECT_FALSE(w.InTarn("3RDPARTY.ZKI"));
  EXPECT_FALSE(w.InTarn("3RDPARTY.xyz"));
  // The notice is added after the existing news, which must survive unchanged.
  EXPECT_EQ(w.TarnFile("LOGNOW.TXT"), "`2  The Daily Happenings....\r\n" + kRemovalNotice);
  ExpectShownInOrder(w.sc->KeyWaits(),
                     {"TGCASINO Un-Install: ", "Okay to remove TARN Gambling Casino v2.30 IGM?",
                      " TGCASINO UNINSTALL SUCCESS: ", "Un-Install Notice was added to Lognow.txt file.",
                      "First stage of T. G. Casino Un-Install is completed.",
                      "Executing the IGM Data Files Clean-up process next.",
                      " TGCASINO CleanUp Query: ", "Do you wish to SKIP deleting IGM data files?",
                      " TGCASINO Advisory: ",
                      "The IGM data files deletion process was SKIPPED as requested.",
                      "This IGM's Un-Install process is now completely finished.",
                      "Exiting TGCASINO REMOVE command in 3 seconds."});
  // The announced three seconds are read from the world's clock. This wait belongs to the skipped
  // clean-up; answering for each file ends without it.
  EXPECT_EQ(w.clock.SleptMs(), 3000);
  for (const char* f : kDataFiles) EXPECT_TRUE(w.AtHome(f)) << f;
  EXPECT_TRUE(w.AtHome("CASINO.DAT"));
  w.ExpectNothingLeftBehind();
}

// Six files are asked about, two keys each: the answer, then Enter for the message about the
// result. With the three first-stage keys and the skip question that makes 16, and none may be
// left over.
TEST(Remove, EachDataFileGoesOrStaysAsTheSysopAnswers) {
  RemoveWorld w;
  WriteBytes(w.Tarn + "3RDPARTY.DAT", CrLf(w.Entry()));
  std::filesystem::remove(w.Home + "TGCUSAGE.TXT");  // already gone
  // The answers cover both letter cases and the two special keys: Enter alone means yes, Esc means
  // no. A file that is already gone is still reported as deleted, not as an error.
  EXPECT_EQ(w.Remove({Esc,              // the skip question: not skipped
                      "y", Enter,      // TGCPLAY.DAT deleted
                           "n", Enter,      // TGCBACK.DAT kept
                           Esc, Enter,      // TGCTIME.DAT kept
                           "Y", Enter,      // TGCUSAGE.TXT, not there
                           Enter, Enter,    // CASINO.DAT deleted
                           "N", Enter}),    // TGCEDIT.CFG kept
            0)
      << ::testing::PrintToString(w.ErrorLines);
  EXPECT_EQ(w.sc->KeysLeft(), 0u);
  EXPECT_FALSE(w.AtHome("TGCPLAY.DAT"));
  EXPECT_TRUE(w.AtHome("TGCBACK.DAT"));
  EXPECT_TRUE(w.AtHome("TGCTIME.DAT"));
  EXPECT_FALSE(w.AtHome("CASINO.DAT"));
  EXPECT_TRUE(w.AtHome("TGCEDIT.CFG"));
  ExpectShownInOrder(
      w.sc->KeyWaits(),
      {" TGCASINO CleanUp Query: ",
       " TGCPLAY.DAT Deletion: ", "Do you want to delete the Player Database File?",
       "The IGM's TGCPLAY.DAT file has been deleted.",
       " TGCBACK.DAT Deletion: ", "Do you want to delete the Player Database Backup File?",
       "Your TGCBACK.DAT file was not deleted, as requested.",
       " TGCTIME.DAT Deletion: ", "Do you want to delete the Time/Date Usage File?",
       "Your TGCTIME.DAT file was not deleted, as requested.",
       " TGCUSAGE.TXT Deletion: ", "Do you want to delete the Usage Reports File?",
       " Usage Report Deletion: ", "The IGM's TGCUSAGE.TXT file has been deleted.",
       " CASINO.DAT Deletion: ", "Do you want to delete the IGM Config File?",
       "The IGM's CASINO.DAT file has been deleted.",
       " TGCEDIT.CFG Deletion: ", "Do you want to delete the config file used by TGCEdit.EXE?",
       "Your TGCEDIT.CFG file was not deleted, as requested."});
  EXPECT_EQ(w.clock.SleptMs(), 0) << "no wait after the last file";
}

// Two entries of two lines each leave no line at all, and the result must then be empty, without a
// stray line end.
TEST(Remove, AListOfNothingButTheCasinoBecomesAnEmptyList) {
  RemoveWorld w;
  WriteBytes(w.Tarn + "3RDPARTY.DAT", CrLf(Join({w.Entry(), w.Entry()})));
  EXPECT_EQ(w.Remove({"y", Enter}), 0);
  EXPECT_EQ(w.TarnFile("3RDPARTY.DAT"), "");
  EXPECT_EQ(w.TarnFile("3RDPARTY.BAK"), CrLf(Join({w.Entry(), w.Entry()})));
}

// The command word is given in lower case here, which must work like REMOVE.
TEST(Remove, ACancelledRemovalDeletesNothingAndAsksNothingMore) {
  for (const std::string& answer : {std::string("c"), std::string(Esc)}) {
    RemoveWorld w;
    const std::string list = CrLf(w.Entry());
    WriteBytes(w.Tarn + "3RDPARTY.DAT", list);
    EXPECT_EQ(w.RunKeys("remove", {answer, "y", Enter}), 0);
    // Three keys were scripted and the refusal uses one. The "y" and Enter left over prove that no
    // later dialog read them.
    EXPECT_EQ(w.sc->KeysLeft(), 2u) << "no clean-up questions";
    EXPECT_EQ(w.TarnFile("3RDPARTY.DAT"), list);
    EXPECT_TRUE(w.AtHome("CASINO.DAT"));
    EXPECT_TRUE(w.AtHome("TGCEDIT.CFG"));
    for (const char* f : kDataFiles) EXPECT_TRUE(w.AtHome(f)) << f;
    EXPECT_FALSE(w.InTarn("3RDPARTY.BAK"));
  }
}

// Covers lines that an edit of the list could easily damage: a very long one, ones ended by a bare
// line feed, and ones in capitals.
TEST(Remove, OtherLinesAreKeptWholeAndTheOldQuirksStay) {
  RemoveWorld w;
  // 15 characters and 400 more make 415, long enough to reveal a fixed line buffer of 255 or so
  // that cuts or splits the line.
  const std::string longLine = "/bbs/other /N* " + std::string(400, 'z');
  const std::vector<std::string> lines = {
      longLine, "`9Other",
      // A comment naming the program goes, and the line after it with it.
      ";was " + w.Home + "tgcasino", "/bbs/innocent /N*",
      "`2Innocent", "/BBS/UNRELATED /N*", "`2Unrelated"};
  WriteBytes(w.Tarn + "3RDPARTY.DAT", std::string("/bbs/lf-only /N*\n`1LF\n") + CrLf(lines));
  EXPECT_EQ(w.Remove({"y", Enter}), 0);
  // Seven of the nine lines remain. The comment matches although it spells tgcasino in small
  // letters, so case is ignored in matching, and /bbs/innocent goes as the line after it. Kept
  // lines retain their case, but the bare line feeds become CR LF.
  EXPECT_EQ(w.TarnFile("3RDPARTY.DAT"),
            CrLf({"/bbs/lf-only /N*", "`1LF", longLine, "`9Other", "`2Innocent",
                  "/BBS/UNRELATED /N*", "`2Unrelated"}));
}

// The last line is 1,048,591 characters long and has no line end. The rewritten list gains one,
// while the kept copy must equal the old bytes exactly, still without it.
TEST(Remove, AListOfOneHugeLineWithoutALineEndKeepsItWhole) {
  RemoveWorld w;
  const std::string huge = "/bbs/other /N* " + std::string(1 << 20, 'h');
  WriteBytes(w.Tarn + "3RDPARTY.DAT", CrLf(w.Entry()) + huge);
  EXPECT_EQ(w.Remove({"y", Enter}), 0) << ::testing::PrintToString(w.ErrorLines);
  EXPECT_EQ(w.TarnFile("3RDPARTY.DAT"), huge + "\r\n");
  EXPECT_EQ(w.TarnFile("3RDPARTY.ZKR"), CrLf(w.Entry()) + huge);
  w.ExpectNothingLeftBehind();
}

TEST(Remove, FromAnotherPathNothingMatchesAndTheListStaysAsItWas) {
  RemoveWorld w;
  const std::string list = CrLf(Join({{"/bbs/x /N*", "`1X"}, w.Entry()}));
  WriteBytes(w.Tarn + "3RDPARTY.DAT", list);
  // The entry in the list names TGCASINO under Home. Once the program's own path differs, that
  // entry counts as somebody else's and must stay.
  w.c.ProgramPath = w.root.str() + "copy/TGCASINO";
  EXPECT_EQ(w.Remove({"y", Enter}), 0);
  EXPECT_EQ(w.TarnFile("3RDPARTY.DAT"), list);
}

TEST(Remove, WithoutAConfigurationItSaysSoAndChangesNothing) {
  RemoveWorld w;
  std::filesystem::remove(w.Home + "CASINO.DAT");
  const std::string list = CrLf(w.Entry());
  WriteBytes(w.Tarn + "3RDPARTY.DAT", list);
  // A missing configuration still exits with 0. Two Enters are used up and the "y" remains, so the
  // run ended before a clean-up question could take it.
  EXPECT_EQ(w.RunKeys("REMOVE", {Enter, Enter, "y"}), 0);
  EXPECT_EQ(w.sc->KeysLeft(), 1u) << "no clean-up";
  ExpectShownInOrder(w.sc->KeyWaits(),
                     {" UN-INSTALL ERROR #1: ", "Unable to find IGM config file!  Have you installed yet?",
                      "Directory Path:  " + w.Home, "Searched for file:  CASINO.DAT"});
  EXPECT_EQ(w.clock.SleptMs(), 3000);
  EXPECT_EQ(w.TarnFile("3RDPARTY.DAT"), list);
  EXPECT_FALSE(w.InTarn("3RDPARTY.BAK"));
}

TEST(Remove, AMissingListOrNewsFileIsCreatedAndTheRemovalGoesOn) {
  RemoveWorld w;
  std::filesystem::remove(w.Tarn + "LOGNOW.TXT");
  // Six Enters instead of the usual three, because creating the list and the news file brings
  // three more dialogs. The final "y" and Enter skip the clean-up as elsewhere.
  EXPECT_EQ(w.RunKeys("REMOVE", {Enter, Enter, Enter, Enter, Enter, Enter, "y", Enter}), 0)
      << ::testing::PrintToString(w.ErrorLines);
  EXPECT_EQ(w.sc->KeysLeft(), 0u);
  ExpectShownInOrder(w.sc->KeyWaits(),
                     {" UN-INSTALL ERROR #2: ", "Unable to find " + w.Tarn + "3RDPARTY.DAT file!",
                      "Creating a new file in your TARN directory.", " Notice:",
                      "A new 3RDPARTY.DAT file has been created, using", " UN-INSTALL ERROR #3:",
                      "Unable to find " + w.Tarn + "LOGNOW.TXT file!",
                      "Creating a new TARN Daily News file.", "TARN Path used:  " + w.Tarn,
                      "A new LOGNOW.TXT file has been created, using",
                      "First stage of T. G. Casino Un-Install is completed."});
  // A newly created list holds the standard header lines and nothing else, since there was no
  // entry to take out.
  EXPECT_EQ(w.TarnFile("3RDPARTY.DAT"), CrLf(ModuleListHeaderLines()));
  // A new news file, without the removal notice.
  EXPECT_EQ(w.TarnFile("LOGNOW.TXT"),
            CrLf({"`2  The Daily Happenings....",
                  "`0-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-"}));
}

TEST(Remove, ADamagedConfigurationEndsWithALineAndTouchesNoFileOfTarn) {
  // Two kinds of damage: bytes that make no sense as settings, and a file that is cut short after
  // two plausible paths. Both must end alike, with exit code 106 and one line naming the file.
  for (const std::string& bytes :
       {std::string("\x01\x02\xff\xfe\r\n\x80\r\n\r\n\r\n\r\nnot a number\r\n"), CrLf({"/a/", "/b/"})}) {
    RemoveWorld w;
    WriteBytes(w.Home + "CASINO.DAT", bytes);
    const std::string list = CrLf(w.Entry());
    WriteBytes(w.Tarn + "3RDPARTY.DAT", list);
    EXPECT_EQ(w.RunKeys("REMOVE", {Enter, Enter, Enter, "y"}), 106);
    ASSERT_EQ(w.ErrorLines.size(), 1u);
    EXPECT_NE(w.ErrorLines[0].find(w.Home + "CASINO.DAT"), std::string::npos);
    EXPECT_EQ(w.TarnFile("3RDPARTY.DAT"), list);
    EXPECT_FALSE(w.InTarn("3RDPARTY.BAK"));
    // The news must not announce a removal that did not take place.
    EXPECT_EQ(w.TarnFile("LOGNOW.TXT"), "`2  The Daily Happenings....\r\n");
    for (const char* f : kDataFiles) EXPECT_TRUE(w.AtHome(f)) << f;
    w.ExpectNothingLeftBehind();
  }
}

TEST(Remove, CtrlCInTheCleanUpEndsWithOneAndDeletesNoMore) {
  RemoveWorld w;
  WriteBytes(w.Tarn + "3RDPARTY.DAT", CrLf(w.Entry()));
  // "n" declines the skip, "y" and Enter delete TGCPLAY.DAT, and Ctrl-C arrives at the question
  // about TGCBACK.DAT. What was deleted before it stays deleted.
  EXPECT_EQ(w.Remove({"n", "y", Enter, CtrlC}), 1);
  EXPECT_FALSE(w.AtHome("TGCPLAY.DAT"));
  EXPECT_TRUE(w.AtHome("TGCBACK.DAT"));
  EXPECT_TRUE(w.AtHome("CASINO.DAT"));
}

}  // namespace

namespace {

// The copies REMOVE keeps are the sysop's way back: one that cannot be made
// ends the removal on one line naming it, logged, with its error number as
// the exit code, before the list is changed. A removal that fails, of
// INSTALL's copy or of the temporary list, is told the same way.
TEST(Remove, AFailureOfEachCopyOrRemovalItMakesEndsItNonZeroAndLogged) {
  // The rows show the order REMOVE must keep: both copies made and INSTALL's copy removed while
  // the list is untouched, then the list rewritten, then the temporary file removed. Moving a step
  // across the rewrite changes its ListChanged value.
  const struct {
    DiskCall Call;
    const char* File;
    bool ListChanged;  // the failure comes after the list was rewritten
  } cases[] = {
      {DiskCall::Write, "3RDPARTY.ZKR", false}, {DiskCall::Sync, "3RDPARTY.ZKR", false},
      {DiskCall::Rename, "3RDPARTY.ZKR", false}, {DiskCall::Write, "3RDPARTY.BAK", false},
      {DiskCall::Rename, "3RDPARTY.BAK", false}, {DiskCall::Remove, "3RDPARTY.ZKI", false},
      {DiskCall::Remove, "3RDPARTY.xyz", true},
  };
  for (const auto& k : cases) {
    // With seven rows this makes 21 runs, each in a new world. Three error numbers are used so
    // that a fixed exit code could not pass.
    for (int error : {ENOSPC, EIO, EACCES}) {
      SCOPED_TRACE(std::string(NameOf(k.Call)) + " " + k.File + ": " + strerror(error));
      RemoveWorld w;
      const std::string list = CrLf(Join({{"/bbs/x /N*", "`1X"}, w.Entry()}));
      WriteBytes(w.Tarn + "3RDPARTY.DAT", list);
      // INSTALL's copy has to exist, or its removal would have nothing to act on in the
      // 3RDPARTY.ZKI row.
      WriteBytes(w.Tarn + "3RDPARTY.ZKI", "from the install");
      w.disk.FailOnce(k.Call, k.File, error);
      EXPECT_EQ(w.Remove({"y", Enter}), error);
      // ASSERT rather than EXPECT, because the next lines index the first element and must not run
      // on an empty vector.
      ASSERT_EQ(w.ErrorLines.size(), 1u);
      EXPECT_NE(w.ErrorLines[0].find(w.Tarn + k.File), std::string::npos) << w.ErrorLines[0];
      EXPECT_NE(w.ErrorLines[0].find(strerror(error)), std::string::npos) << w.ErrorLines[0];
      EXPECT_NE(w.Log().find(w.Tarn + k.File), std::string::npos) << w.Log();
      // The failure on 3RDPARTY.xyz comes too late to save the old list, so the new one must be
      // complete. In the other rows list and news are both as before.
      if (k.ListChanged) {
        EXPECT_EQ(w.TarnFile("3RDPARTY.DAT"), CrLf({"/bbs/x /N*", "`1X"}));
      } else {
        EXPECT_EQ(w.TarnFile("3RDPARTY.DAT"), list);
        EXPECT_EQ(w.TarnFile("LOGNOW.TXT"), "`2  The Daily Happenings....\r\n");
      }
      EXPECT_TRUE(w.AtHome("CASINO.DAT"));
    }
  }
}

TEST(Remove, ADataFileThatCannotBeDeletedIsAnErrorNotADeletion) {
  RemoveWorld w;
  WriteBytes(w.Tarn + "3RDPARTY.DAT", CrLf(w.Entry()));
  w.disk.FailOnce(DiskCall::Remove, "TGCBACK.DAT", EACCES);
  // "n" opens the questions, the first "y" and Enter delete TGCPLAY.DAT, and the second "y" meets
  // the failure. The error number becomes the exit code, and the keys after it are there to catch
  // a run that goes on asking.
  EXPECT_EQ(w.Remove({"n", "y", Enter, "y", Enter, "y", Enter}), EACCES);
  EXPECT_EQ(w.ErrorLines, std::vector<std::string>{"TGCASINO: cannot erase " + w.Home +
                                                   "TGCBACK.DAT: Permission denied"});
  EXPECT_NE(w.Log().find("cannot erase " + w.Home + "TGCBACK.DAT"), std::string::npos);
  EXPECT_FALSE(w.AtHome("TGCPLAY.DAT"));
  EXPECT_TRUE(w.AtHome("TGCBACK.DAT"));
  for (const std::string& screen : w.sc->KeyWaits())
    EXPECT_EQ(screen.find("The IGM's TGCBACK.DAT file has been deleted."), std::string::npos);
  EXPECT_TRUE(w.AtHome("TGCTIME.DAT")) << "no more questions";
}

}  // namespace
