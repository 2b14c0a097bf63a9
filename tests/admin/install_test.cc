// TGCASINO INSTALL on a scripted console: the dialogs in their order, the
// directories asked again until they hold the programs, and the files it
// writes, byte for byte.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>

#include "platform/system/ascii.h"
#include "tests/admin/admin_world.h"

namespace {

using namespace keys;

// The answers of an install from nothing, the TARN directory given once.
struct Answers {
  std::string tarn, igm;
  std::string version = "y";
};

// The second line of the entry when version data is included. Without it the line stops after
// "Casino", with neither the "`0" nor the number. The version is spelled out here, so a new
// ProgramVersion needs a change here too.
const char* const kEntryName = "`!TARN Gambling Casino`0 v2.30";

// The list a first install leaves: the five header lines, the command line and the name line. The
// command line takes the TARN directory without its final "/", so for /tmp/x/casino/ and
// /tmp/x/tarn/ it is "/tmp/x/casino/TGCASINO /N* /G/tmp/x/tarn".
std::string ExpectedList(const AdminWorld& w, const std::string& name = kEntryName) {
  std::string bytes;
  for (const std::string& l : ModuleListHeaderLines()) bytes += l + "\r\n";
  return bytes + w.Home + "TGCASINO /N* /G" + w.Tarn.substr(0, w.Tarn.size() - 1) + "\r\n" +
         name + "\r\n";
}

// The four lines INSTALL adds to the day's news, the first holding a single blank. They are
// compared byte for byte, colour codes and leading blanks included.
const std::string kOpeningNews = CrLf(
    {" ", "  `$The `@TARN Gambling Casino `$opened outside town today.",
     "  `%Come have fun playing `#Blackjack, `0Roulette, `%or `!Slot Machines.",
     "          `2-`0=`2-`0=`2-`0=`2-`0=`2-`0=`2-`0=`2-  `2-`0=`2-`0=`2-`0=`2-`0=`2-`0=`2-`0=`2-"});

// The two lines that begin a LOGNOW.TXT made by INSTALL. In a file that is already there only
// kOpeningNews is added, so the tests that prepare a news file write this header themselves.
const std::string kNewsHeader = CrLf(
    {"`2  The Daily Happenings....",
     "`0-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-"});

// The longest way through the dialogs: 3RDPARTY.DAT, LOGNOW.TXT and TGCEDIT.CFG are all missing,
// and each costs two more Enters, one for the error that tells of it and one for the notice that
// it was created.
TEST(Install, FromNothingTellsOfEachMissingFileAndWritesEveryFile) {
  AdminWorld w;
  int code = w.Run("install", {Enter,
                               w.Tarn, Enter,            // TARN directory
                               Enter,                    // no 3RDPARTY.DAT
                               Enter,                    // its notice
                               "y",                      // version data
                               Enter,                    // included
                               w.Home, Enter,            // IGM directory
                               "Sam Sysop", Enter,
                               "sysop sam", Enter,       // typed small, stored in capitals
                               "The Sample Board", Enter,
                               "12", Enter,
                               "250", Enter,
                               Enter, Enter,             // no LOGNOW.TXT, its notice
                               Enter, Enter,             // no TGCEDIT.CFG, its notice
                               Enter});                  // success
  EXPECT_EQ(code, 0) << ::testing::PrintToString(w.ErrorLines);
  // With the exit code this fixes the number of dialogs: one dialog fewer would leave a key
  // unread.
  EXPECT_EQ(w.sc->KeysLeft(), 0u);
  const std::string tarnPath = w.Tarn;
  // The search goes forward only and stays on a screen that matched, so several texts of one
  // dialog can be listed one after the other, while a text that showed only before the previous
  // match fails.
  ExpectShownInOrder(
      w.sc->KeyWaits(),
      {" TGCASINO Install: ", "Okay to install TARN Gambling Casino v2.30 IGM?",
       "Enter path to TARN directory:",
       " TGCASINO Install Error:", "Unable to find " + tarnPath + "3RDPARTY.DAT file!",
       "Creating a new file in your TARN directory.", "TARN Path used:  " + tarnPath,
       " Notice:", "A new 3RDPARTY.DAT file has been created, using",
       "this file:  " + tarnPath + "3RDPARTY.DAT",
       " Version Data Usage: ", "Include version data in the 3RDPARTY.DAT IGM entry line?",
       "Version data was included in 3RDPARTY.DAT IGM entry lines.",
       "Enter path to IGM directory:", "Sysop's First/Last Name:",
       "Sysop's TARN Name:", "BBS Name:", " Enter Number ", "Max Visits per Day allowed (MAX(20)",
       "Max Kids Sold per Day allowed (MAX(500)",
       "Unable to find " + tarnPath + "LOGNOW.TXT file!", " Notice:",
       "A new LOGNOW.TXT file has been created, using",
       "Unable to find " + w.Home + "TGCEDIT.CFG file!",
       "Creating the Player Database Editor's Config File.", "Path used:  " + w.Home,
       "A new TGCEDIT.CFG file has been created, using", " TGCASINO INSTALL SUCCESS: ",
       "TARN Gambling Casino IGM Install Completed"});

  EXPECT_EQ(w.TarnFile("3RDPARTY.DAT"), ExpectedList(w));
  // Nine lines, read by position. The seventh and eighth are not asked for: an install writes "No
  // winner yet" and 100000 there, between the visits (12) and the kids (250).
  EXPECT_EQ(w.HomeFile("CASINO.DAT"),
            CrLf({w.Tarn, w.Home, "Sam Sysop", "SYSOP SAM", "The Sample Board", "12",
                  "No winner yet", "100000", "250"}));
  EXPECT_EQ(w.TarnFile("LOGNOW.TXT"), kNewsHeader + kOpeningNews);
  EXPECT_EQ(w.HomeFile("TGCEDIT.CFG"), CrLf({w.Home}));
  // The copy taken before the entry went in: the new list's header.
  std::string header;
  for (const std::string& l : ModuleListHeaderLines()) header += l + "\r\n";
  EXPECT_EQ(w.TarnFile("3RDPARTY.ZKI"), header);
  w.ExpectNothingLeftBehind();
}

// Which directories the two path questions accept. The three files INSTALL would otherwise create
// are put there first, so no notice comes between the questions and the keys stay in step.
TEST(Install, DirectoriesWithoutTheProgramsAreAskedForAgain) {
  AdminWorld w;
  // The TARN directory holds "tarn", no .EXE; the module runs under a name
  // of its own, with no TGCASINO beside it.
  std::filesystem::remove(w.Tarn + "TARN.EXE");
  // This file is enough for the TARN directory to be accepted below: the program is found without
  // its .EXE and in small letters.
  WriteBytes(w.Tarn + "tarn", "");
  std::filesystem::remove(w.Home + "TGCASINO");
  WriteBytes(w.Home + "casino-door", "");
  // The IGM directory is accepted because the running program lies in it, though no TGCASINO does.
  // The entry must then name casino-door, the file TARN has to start.
  w.c.ProgramPath = w.Home + "casino-door";
  // The name alone is not enough: a directory called TARN.EXE is no program, and the question has
  // to come back.
  std::filesystem::create_directories(w.root.str() + "empty/TARN.EXE");  // a directory
  WriteBytes(w.Tarn + "3RDPARTY.DAT", CrLf(ModuleListHeaderLines()));
  WriteBytes(w.Tarn + "LOGNOW.TXT", kNewsHeader);
  WriteBytes(w.Home + "TGCEDIT.CFG", CrLf({w.Home}));

  // A refused directory takes three chunks: the path, Enter, and Enter again to close the error.
  // The five Escapes near the end answer the three names and the two numbers.
  int code = w.Run("INSTALL", {Enter,
                               w.root.str() + "nowhere", Enter, Enter,  // no such directory
                               w.root.str() + "empty", Enter, Enter,    // TARN.EXE is a directory
                               w.Tarn, Enter,
                               "n", Enter,
                               w.Tarn, Enter, Enter,                   // not the module's
                               w.Home.substr(0, w.Home.size() - 1), Enter,  // no final "/"
                               Esc, Esc, Esc, Esc, Esc,                // names empty, defaults
                               Enter});
  EXPECT_EQ(code, 0) << ::testing::PrintToString(w.ErrorLines);
  EXPECT_EQ(w.sc->KeysLeft(), 0u);
  const std::string tarnAgain = "Enter path to TARN directory:";
  const std::string igmAgain = "Enter path to IGM directory:";
  // The question's text is listed again after each error, so it has to show on the error's screen
  // or a later one. The first showing cannot satisfy the later places in the list.
  ExpectShownInOrder(w.sc->KeyWaits(),
                     {tarnAgain, "TARN.EXE does not exist in that directory.",
                      "You MUST use a directory path that contains the TARN game files!", tarnAgain,
                      "TARN.EXE does not exist in that directory.", tarnAgain,
                      "Version data was omitted from 3RDPARTY.DAT IGM entry lines.", igmAgain,
                      " TGCASINO Install Error:", "TGCASINO.EXE does not exist in that directory.",
                      "You MUST use a directory path that contains that file.", igmAgain,
                      " TGCASINO INSTALL SUCCESS: "});
  std::string list = w.TarnFile("3RDPARTY.DAT");
  // After "n" the name line ends right behind "Casino", so the CR LF in the searched text proves
  // that no version follows. The command line has the program's real file name.
  EXPECT_NE(list.find(w.Home + "casino-door /N* /G" + w.Tarn.substr(0, w.Tarn.size() - 1) +
                      "\r\n`!TARN Gambling Casino\r\n"),
            std::string::npos)
      << list;
  // Escape leaves the three names as empty lines, which keep their places in the file, and the
  // numbers at 10 visits and 100 kids.
  EXPECT_EQ(w.HomeFile("CASINO.DAT"),
            CrLf({w.Tarn, w.Home, "", "", "", "10", "No winner yet", "100000", "100"}));
  // The header was there already and is not written a second time; only the opening is added.
  EXPECT_EQ(w.TarnFile("LOGNOW.TXT"), kNewsHeader + kOpeningNews);
}

// TARN starts the module from a directory of its own choosing, so a path such as "../tarn" must be
// made absolute before it is written to either file.
TEST(Install, ARelativeDirectoryIsStoredAsTheAbsoluteOneItNames) {
  AdminWorld w;
  std::filesystem::path before = std::filesystem::current_path();
  // From here "../tarn" names w.Tarn and "." names w.Home. The working directory belongs to the
  // whole process.
  std::filesystem::current_path(w.Home);
  int code = w.Run("INSTALL", {Enter, "../tarn", Enter, Enter, Enter, "y", Enter, ".", Enter,
                               "A", Enter, "B", Enter, "C", Enter, Enter, Enter, Enter, Enter,
                               Enter, Enter, Enter});
  // Put back before the checks, so that neither they nor the tests after this one run from inside
  // this test's directory.
  std::filesystem::current_path(before);
  EXPECT_EQ(code, 0) << ::testing::PrintToString(w.ErrorLines);
  // Compares the first two lines only; the 4 is the two CR LF pairs that end them.
  EXPECT_EQ(w.HomeFile("CASINO.DAT").substr(0, w.Tarn.size() + w.Home.size() + 4),
            CrLf({w.Tarn, w.Home}));
  EXPECT_NE(w.TarnFile("3RDPARTY.DAT").find(" /N* /G" + w.Tarn.substr(0, w.Tarn.size() - 1) + "\r\n"),
            std::string::npos);
}

// INSTALL does not look for an earlier entry of its own: a second run adds the same two lines
// again. The news gets a second opening too, while TGCEDIT.CFG is kept and CASINO.DAT replaced.
TEST(Install, ASecondInstallAddsASecondEntryAndLeavesTheEditorsFile) {
  AdminWorld w;
  const std::string list = ExpectedList(w);
  WriteBytes(w.Tarn + "3RDPARTY.DAT", list);
  WriteBytes(w.Tarn + "LOGNOW.TXT", kNewsHeader + kOpeningNews);
  // Names a directory that is not this install's, so a rewritten file would show at once.
  WriteBytes(w.Home + "TGCEDIT.CFG", CrLf({"/elsewhere/"}));
  WriteBytes(w.Home + "CASINO.DAT", CrLf({w.Tarn, w.Home, "Old", "OLD", "Old Board", "5",
                                          "WINNER", "250000", "50"}));
  int code = w.Run("INSTALL", {Enter, w.Tarn, Enter, "y", Enter, w.Home, Enter, "Sam", Enter,
                               "sam", Enter, "Board", Enter, "3", Enter, "7", Enter, Enter});
  EXPECT_EQ(code, 0) << ::testing::PrintToString(w.ErrorLines);
  EXPECT_EQ(w.sc->KeysLeft(), 0u);
  // The first place w.Home occurs is the start of the command line, so the part added is the
  // entry's two lines without the header.
  EXPECT_EQ(w.TarnFile("3RDPARTY.DAT"), list + list.substr(list.find(w.Home)));
  // The copy is of the list as this run found it, with one entry, and not as it left it.
  EXPECT_EQ(w.TarnFile("3RDPARTY.ZKI"), list);
  EXPECT_EQ(w.TarnFile("LOGNOW.TXT"), kNewsHeader + kOpeningNews + kOpeningNews);
  EXPECT_EQ(w.HomeFile("TGCEDIT.CFG"), CrLf({"/elsewhere/"}));
  // The same CASINO.DAT, replaced whole by the new one.
  EXPECT_EQ(w.HomeFile("CASINO.DAT"),
            CrLf({w.Tarn, w.Home, "Sam", "SAM", "Board", "3", "No winner yet", "100000", "7"}));
  w.ExpectNothingLeftBehind();
}

TEST(Install, AnotherIgmDirectoryTakesTheConfigurationAndTheOneBesideTheProgramGoes) {
  AdminWorld w;
  const std::string other = w.root.str() + "other/";
  std::filesystem::create_directories(other);
  // An empty file with this name makes the other directory acceptable, though the running program
  // is not in it.
  WriteBytes(other + "TGCASINO.EXE", "");
  WriteBytes(w.Home + "CASINO.DAT", "old\r\n");
  // Empty files count as present: INSTALL adds to them or leaves them, and shows no notice that
  // would use up a key. The list therefore also gets no header.
  WriteBytes(w.Tarn + "3RDPARTY.DAT", "");
  WriteBytes(w.Tarn + "LOGNOW.TXT", "");
  WriteBytes(w.Home + "TGCEDIT.CFG", "");
  // After the board's name, two Enters accept the numbers offered, 10 and 100, and the last one
  // closes the success dialog.
  int code = w.Run("INSTALL", {Enter, w.Tarn, Enter, "n", Enter, other, Enter, "S", Enter, "H",
                               Enter, "B", Enter, Enter, Enter, Enter});
  EXPECT_EQ(code, 0) << ::testing::PrintToString(w.ErrorLines);
  EXPECT_FALSE(w.AtHome("CASINO.DAT"));
  EXPECT_EQ(ReadBytes(other + "CASINO.DAT"),
            CrLf({w.Tarn, other, "S", "H", "B", "10", "No winner yet", "100000", "100"}));
}

// Both "c" and Escape at the first question are a planned end with exit code 0, unlike Ctrl-C,
// which gives 1.
TEST(Install, CancelledChangesNothing) {
  for (const std::string& answer : {std::string("c"), std::string(Esc)}) {
    AdminWorld w;
    WriteBytes(w.Home + "CASINO.DAT", "old\r\n");
    EXPECT_EQ(w.Run("INSTALL", {answer}), 0);
    EXPECT_EQ(w.HomeFile("CASINO.DAT"), "old\r\n");
    // Counts the entries of the directory. AdminWorld puts TARN.EXE there, so a count of 1 means
    // that no list, copy, news file or lock was added.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(w.Tarn),
                            std::filesystem::directory_iterator()),
              1) << "only TARN.EXE";
  }
}

TEST(Install, CtrlCEndsItWithOneAndKeepsTheOldConfiguration) {
  AdminWorld w;
  WriteBytes(w.Home + "CASINO.DAT", "old\r\n");
  WriteBytes(w.Tarn + "3RDPARTY.DAT", "");
  // Ctrl-C comes after "Sam" without an Enter between, so it is read inside the name field.
  int code = w.Run("INSTALL", {Enter, w.Tarn, Enter, "y", Enter, w.Home, Enter, "Sam", CtrlC});
  EXPECT_EQ(code, 1);
  // The sysop chose this end, so exit code 1 comes without an error line.
  EXPECT_TRUE(w.ErrorLines.empty());
  // The Ctrl-C came while the sysop's name was asked: the configuration
  // beside the program as it was, no entry yet, and nothing more written.
  EXPECT_EQ(w.HomeFile("CASINO.DAT"), "old\r\n");
  EXPECT_EQ(w.TarnFile("3RDPARTY.DAT"), "");
  EXPECT_FALSE(w.InTarn("LOGNOW.TXT"));
  EXPECT_FALSE(w.AtHome("TGCEDIT.CFG"));
  w.ExpectNothingLeftBehind();
}

// A list that ends without CR LF must get one before the entry, or the command line would become
// part of the other module's line. The line must also come through at its full length.
TEST(Install, AListWhoseLastLineHasNoLineEndKeepsItWhole) {
  AdminWorld w;
  // 17 characters and then 100,000 more: a reader with a fixed line length would cut it, and the
  // comparison below would show that.
  const std::string huge = "C:\\OTHER\\IGM.EXE " + std::string(100'000, 'x');
  WriteBytes(w.Tarn + "3RDPARTY.DAT", huge);  // one line, no line end
  WriteBytes(w.Tarn + "LOGNOW.TXT", kNewsHeader);
  WriteBytes(w.Home + "TGCEDIT.CFG", "");
  int code = w.Run("INSTALL", {Enter, w.Tarn, Enter, "y", Enter, w.Home, Enter, Enter, Enter,
                               Enter, Enter, Enter, Enter});
  EXPECT_EQ(code, 0) << ::testing::PrintToString(w.ErrorLines);
  EXPECT_EQ(w.TarnFile("3RDPARTY.DAT"),
            huge + "\r\n" + w.Home + "TGCASINO /N* /G" + w.Tarn.substr(0, w.Tarn.size() - 1) +
                "\r\n" + kEntryName + "\r\n");
  // The copy keeps the list exactly as found, without the line end that was added to the list
  // itself.
  EXPECT_EQ(w.TarnFile("3RDPARTY.ZKI"), huge);
}

}  // namespace

namespace {

// One dialog of an install and the keys that answer it.
struct Step {
  const char* Dialog;  // a text it shows
  // Typed one string to a chunk, so a field's text and the Enter that ends it are two entries.
  std::vector<std::string> Keys;
};

// An install into a TARN directory that has a list but no news file, and a
// program directory without the editor's start file: every dialog there is.
std::vector<Step> FullInstall(const AdminWorld& w) {
  // Fifteen steps, whose positions matter: 0 to 2 are the questions up to the version, 3 is the
  // notice after it and 14 the success dialog. A new dialog must go in at its place here, and one
  // put before the version notice also moves firstAfterVersion in the next test.
  return {{"Okay to install", {Enter}},
          {"Enter path to TARN directory:", {w.Tarn, Enter}},
          {"Include version data", {"y"}},
          {"Version data was included", {Enter}},
          {"Enter path to IGM directory:", {w.Home, Enter}},
          {"Sysop's First/Last Name:", {"Sam Sysop", Enter}},
          {"Sysop's TARN Name:", {"sysop sam", Enter}},
          {"BBS Name:", {"The Sample Board", Enter}},
          {"Max Visits per Day allowed (MAX(20)", {"12", Enter}},
          {"Max Kids Sold per Day allowed (MAX(500)", {"250", Enter}},
          {"LOGNOW.TXT file!", {Enter}},
          {"A new LOGNOW.TXT file has been created", {Enter}},
          {"TGCEDIT.CFG file!", {Enter}},
          {"A new TGCEDIT.CFG file has been created", {Enter}},
          {"TARN Gambling Casino IGM Install Completed", {Enter}}};
}

// The keys of the steps before stop, without those of stop itself, so the program is left waiting
// at steps[stop]. With stop equal to steps.size() the whole install is answered.
std::vector<std::string> KeysUpTo(const std::vector<Step>& steps, size_t stop) {
  std::vector<std::string> keys;
  for (size_t i = 0; i < stop; ++i) keys.insert(keys.end(), steps[i].Keys.begin(), steps[i].Keys.end());
  return keys;
}

// Begins with a comment line that is not INSTALL's header, so a header added by mistake to a list
// already there would show.
const std::string kOtherModule = CrLf({";a list with another module", "/bbs/other /N*", "`2Other"});

// Breaks the install off at steps 3 to 13, each once by Ctrl-C and once by a signal, 22 runs in
// all. The list and CASINO.DAT must wait until the last question is answered, because after an
// early end nothing in them may point to a half-made install.
TEST(Install, CtrlCOrASignalAtAnyQuestionAfterTheVersionLeavesTheListAndNoConfiguration) {
  // The temporary world serves only to count the steps. The last step is left out because the
  // entry has been written by the time success is shown.
  const size_t firstAfterVersion = 3, success = FullInstall(AdminWorld()).size() - 1;
  for (bool signal : {false, true}) {
    for (size_t stop = firstAfterVersion; stop < success; ++stop) {
      AdminWorld w;
      const std::vector<Step> steps = FullInstall(w);
      SCOPED_TRACE(std::string(signal ? "a signal" : "Ctrl-C") + " at: " + steps[stop].Dialog);
      WriteBytes(w.Tarn + "3RDPARTY.DAT", kOtherModule);
      std::vector<std::string> keys = KeysUpTo(steps, stop);
      // The console is made here and not by RunKeys, since the Ctrl-C or the signal has to be
      // queued behind the keys before the program starts.
      w.sc = std::make_unique<ScriptedConsole>(w.clock, true);
      for (const std::string& k : keys) w.sc->Type({k});
      if (signal) w.sc->Signal(); else w.sc->Type({CtrlC});
      ProgramOutcome outcome =
          RunToEnd(w.c, [&] { RunSysopCommand(w.c, w.sc->console(), {"INSTALL"}); });
      EXPECT_EQ(outcome.ExitCode, 1);
      // Stops the run here if there was no wait at all, as back() on an empty vector is undefined.
      ASSERT_FALSE(w.sc->KeyWaits().empty());
      // Without this check a run that ended at an earlier dialog could pass for the one named in
      // the trace.
      EXPECT_NE(w.sc->KeyWaits().back().find(steps[stop].Dialog), std::string::npos)
          << "ended at the dialog meant";
      // LOGNOW.TXT and TGCEDIT.CFG are not checked: at the later steps INSTALL has already told of
      // creating them, and they may stay.
      EXPECT_EQ(w.TarnFile("3RDPARTY.DAT"), kOtherModule);
      EXPECT_FALSE(w.AtHome("CASINO.DAT"));
      w.ExpectNothingLeftBehind();
      // No dialog is left drawn above the shell's prompt.
      w.sc->Close();
      // Twenty-five line ends and nothing else: each row of the screen is blank.
      EXPECT_EQ(w.sc->ScreenText(), std::string(25, '\n'));
    }
  }
}

TEST(Install, EveryDialogOfTheFullInstallComesInItsOrder) {
  AdminWorld w;
  WriteBytes(w.Tarn + "3RDPARTY.DAT", kOtherModule);
  const std::vector<Step> steps = FullInstall(w);
  EXPECT_EQ(w.RunKeys("INSTALL", KeysUpTo(steps, steps.size())), 0)
      << ::testing::PrintToString(w.ErrorLines);
  // No key left over, so FullInstall has no step that the program does not show. The stepwise test
  // above relies on that.
  EXPECT_EQ(w.sc->KeysLeft(), 0u);
  std::vector<std::string> dialogs;
  for (const Step& s : steps) dialogs.push_back(s.Dialog);
  ExpectShownInOrder(w.sc->KeyWaits(), dialogs);
  // The entry follows the other module's lines directly, without INSTALL's header between them.
  EXPECT_EQ(w.TarnFile("3RDPARTY.DAT"), kOtherModule + w.Home + "TGCASINO /N* /G" +
                                            w.Tarn.substr(0, w.Tarn.size() - 1) + "\r\n" +
                                            kEntryName + "\r\n");
  EXPECT_EQ(w.TarnFile("3RDPARTY.ZKI"), kOtherModule);
}

// The entry's two lines go in one write: one that fails leaves the list
// whole, without a command line missing its name, and the install takes
// its CASINO.DAT back, the earlier one too.
TEST(Install, AFailedWriteOfTheEntryLeavesTheListWholeAndTheConfigurationAsItWas) {
  for (int error : {ENOSPC, EIO}) {
    // Taking CASINO.DAT back means two different things: without an earlier file the new one is
    // removed, with one the old bytes return. Both are tried with each error.
    for (bool earlierConfig : {false, true}) {
      SCOPED_TRACE(std::string(strerror(error)) + (earlierConfig ? ", a CASINO.DAT before" : ""));
      AdminWorld w;
      WriteBytes(w.Tarn + "3RDPARTY.DAT", kOtherModule);
      if (earlierConfig) WriteBytes(w.Home + "CASINO.DAT", "the earlier one\r\n");
      // Aimed at the last file of the install. CASINO.DAT has been written by then, which is why
      // it has to be taken back when this write fails.
      w.disk.FailOnce(DiskCall::Write, "3RDPARTY.DAT", error);
      const std::vector<Step> steps = FullInstall(w);
      // The exit code is the system's error number itself, so a script can tell a full disk from a
      // device error.
      EXPECT_EQ(w.RunKeys("INSTALL", KeysUpTo(steps, steps.size())), error);
      EXPECT_EQ(w.ErrorLines, std::vector<std::string>{"TGCASINO: cannot write " + w.Tarn +
                                                       "3RDPARTY.DAT: " + strerror(error)});
      // The failure goes to TGCASINO.LOG as well as to the error lines, so it can still be read
      // after the screen is gone.
      EXPECT_NE(w.Log().find("cannot write " + w.Tarn + "3RDPARTY.DAT"), std::string::npos);
      EXPECT_EQ(w.TarnFile("3RDPARTY.DAT"), kOtherModule);
      if (earlierConfig) {
        EXPECT_EQ(w.HomeFile("CASINO.DAT"), "the earlier one\r\n");
      } else {
        EXPECT_FALSE(w.AtHome("CASINO.DAT"));
      }
      // The last dialog waited at must not be the success one. Its Enter was queued with the other
      // keys, so the keys alone would not show the difference.
      EXPECT_EQ(w.sc->KeyWaits().back().find("Install Completed"), std::string::npos);
      w.ExpectNothingLeftBehind();
    }
  }
}

// INSTALL's copy of the list is the sysop's way back: one that cannot be
// made ends the install on its line, before the entry or CASINO.DAT.
TEST(Install, AFailedCopyOfTheListEndsItBeforeTheEntry) {
  // The three points at which making the copy can fail: writing its bytes, forcing them to disk
  // and giving it its name. None may leave a 3RDPARTY.ZKI, which would look like a good copy.
  for (DiskCall call : {DiskCall::Write, DiskCall::Sync, DiskCall::Rename}) {
    SCOPED_TRACE(NameOf(call));
    AdminWorld w;
    WriteBytes(w.Tarn + "3RDPARTY.DAT", kOtherModule);
    w.disk.FailOnce(call, "3RDPARTY.ZKI", EIO);
    const std::vector<Step> steps = FullInstall(w);
    EXPECT_EQ(w.RunKeys("INSTALL", KeysUpTo(steps, steps.size())), EIO);
    ASSERT_EQ(w.ErrorLines.size(), 1u);
    // Only the path is looked for: the line has to name the copy, and not the list it was made
    // from.
    EXPECT_NE(w.ErrorLines[0].find(w.Tarn + "3RDPARTY.ZKI"), std::string::npos) << w.ErrorLines[0];
    EXPECT_NE(w.Log().find("3RDPARTY.ZKI"), std::string::npos);
    EXPECT_EQ(w.TarnFile("3RDPARTY.DAT"), kOtherModule);
    EXPECT_FALSE(w.AtHome("CASINO.DAT"));
    EXPECT_FALSE(w.InTarn("3RDPARTY.ZKI"));
    w.ExpectNothingLeftBehind();
  }
}

// A program path TARN would split, or a shell read, makes no entry: the
// dialog names the path and the character, and nothing is written.
TEST(Install, AProgramPathTheEntryCannotHoldIsRefusedWithNothingWritten) {
  // Each pair is a directory for the program and the words the refusal must contain. In the third,
  // \t is a tab between "tab" and "here", which is reported by its code 9 because it cannot be
  // shown.
  for (const auto& [directory, said] :
       {std::pair<std::string, std::string>{"my casino/", "holds a blank"},
        {"c;touch x/", "holds \";\""},
        {"tab\there/", "holds a control character (code 9)"},
        {"$HOME/", "holds \"$\""}}) {
    SCOPED_TRACE(directory);
    AdminWorld w;
    const std::string home = w.root.str() + directory;
    std::filesystem::create_directories(home);
    // The program does exist in the directory, so the refusal is about the path's characters and
    // not about a missing file.
    WriteBytes(home + "TGCASINO", "");
    w.c.ProgramPath = home + "TGCASINO";
    w.c.HomeDirectory = home;
    const auto before = w.Files();
    EXPECT_EQ(w.Run("INSTALL", {Enter, Enter}), 1);
    // One Enter closes the refusal and the second stays unread. The refusal is also the first
    // dialog checked below, so it comes before "Okay to install".
    EXPECT_EQ(w.sc->KeysLeft(), 1u) << "no other question";
    ASSERT_FALSE(w.sc->KeyWaits().empty());
    const std::string& dialog = w.sc->KeyWaits().front();
    EXPECT_NE(dialog.find(" TGCASINO Install Error:"), std::string::npos) << dialog;
    EXPECT_NE(dialog.find(said), std::string::npos) << dialog;
    // The path is shown with its control bytes blanked, since a raw tab would move the terminal's
    // cursor and disturb the dialog.
    EXPECT_NE(dialog.find(WithControlBytesBlanked(home) + "TGCASINO"), std::string::npos) << dialog;
    EXPECT_NE(dialog.find("which TARN's entry cannot hold:"), std::string::npos) << dialog;
    ASSERT_EQ(w.ErrorLines.size(), 1u);
    EXPECT_NE(w.ErrorLines[0].find("TGCASINO: The program's path " +
                                   WithControlBytesBlanked(home) + "TGCASINO " + said),
              std::string::npos)
        << w.ErrorLines[0];
    EXPECT_EQ(w.Files(), before);
    // Files() covers w.Tarn and w.Home only. The program's directory is a third one here and needs
    // its own count.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(home),
                            std::filesystem::directory_iterator()),
              1) << "only the program";
    // From a script: the same refusal, as one line.
    const std::vector<std::string> dialogLine = w.ErrorLines;
    // RunLine replaces ErrorLines, so the dialogs' line was copied first. The TARN directory given
    // here is a good one, which leaves the program's path as the only reason to refuse.
    EXPECT_EQ(w.RunLine({"INSTALL", "--tarn-dir", w.Tarn, "--yes"}), 1);
    EXPECT_EQ(w.ErrorLines, dialogLine);
    EXPECT_EQ(w.Printed, "");
    EXPECT_EQ(w.Files(), before);
  }
}

// A TARN directory TARN's entry cannot hold is refused inside the
// question, which asks again; nothing is written there.
TEST(Install, ATypedTarnDirectoryTheEntryCannotHoldIsAskedForAgain) {
  for (const auto& [directory, said] :
       {std::pair<std::string, std::string>{"my tarn", "holds a blank"},
        {"tarn;rm", "holds \";\""}}) {
    SCOPED_TRACE(directory);
    AdminWorld w;
    const std::string bad = w.root.str() + directory + "/";
    std::filesystem::create_directories(bad);
    // Makes the directory a proper TARN directory in all but its name, so that only the character
    // in its path can be the reason for the refusal.
    WriteBytes(bad + "TARN.EXE", "");
    WriteBytes(w.Tarn + "3RDPARTY.DAT", kOtherModule);
    const std::vector<Step> steps = FullInstall(w);
    // Okay, the refused path with its Enter, and one more Enter to close the error.
    std::vector<std::string> keys = {Enter, bad, Enter, Enter};  // refused, told
    std::vector<std::string> rest = KeysUpTo(steps, steps.size());
    // From the second step on the answers are those of a normal install. The first key is skipped
    // because the Enter for "Okay to install" is in the list already.
    keys.insert(keys.end(), rest.begin() + 1, rest.end());
    EXPECT_EQ(w.RunKeys("INSTALL", keys), 0) << ::testing::PrintToString(w.ErrorLines);
    EXPECT_EQ(w.sc->KeysLeft(), 0u);
    ExpectShownInOrder(w.sc->KeyWaits(),
                       {"Enter path to TARN directory:", " TGCASINO Install Error:",
                        "The directory", bad, said, "Enter path to TARN directory:",
                        "Include version data", "Install Completed"});
    // Neither a list, a copy nor a news file may be started in a directory before it has been
    // accepted.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(bad),
                            std::filesystem::directory_iterator()),
              1) << "only TARN.EXE in the refused directory";
    EXPECT_NE(w.TarnFile("3RDPARTY.DAT").find(" /N* /G" + w.Tarn.substr(0, w.Tarn.size() - 1) +
                                              "\r\n"),
              std::string::npos);
  }
}

}  // namespace

namespace {

// An install from a script writes what the dialogs write for the same
// answers, byte for byte: each case runs both on the same directories.
struct SameAnswers {
  const char* Case;
  std::vector<std::string> Options;
  // A function and not a list, because the keys hold the directories' paths, which are known only
  // once the case's AdminWorld exists. A lambda without captures converts to this pointer.
  std::vector<std::string> (*Keys)(const AdminWorld& w);
  bool WithList;  // 3RDPARTY.DAT, LOGNOW.TXT and TGCEDIT.CFG there before
};

std::vector<std::string> With(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> all;
  for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

// Keeps the two ways of installing equal: both start from the same files and must end with the
// same ones. An option added to one way only would show here as a difference, provided a case uses
// it.
TEST(InstallFromAScript, WritesWhatTheDialogsWriteForTheSameAnswers) {
  const SameAnswers cases[] = {
      {"every option, from nothing",
       {"--sysop", "Sam Sysop", "--sysop-tarn-name", "sysop sam", "--bbs", "The Sample Board",
        "--visits", "12", "--kids", "250", "--version-in-name", "--yes"},
       [](const AdminWorld& w) {
         // The Enters around the answers belong to the missing files: two after the TARN directory
         // for the list, and after "250" and its own Enter four for the news and the editor's
         // file, then one for success.
         return With({{Enter, w.Tarn, Enter, Enter, Enter, "y", Enter, w.Home, Enter,
                       "Sam Sysop", Enter, "sysop sam", Enter, "The Sample Board", Enter, "12",
                       Enter, "250", Enter, Enter, Enter, Enter, Enter, Enter}});
       },
       false},
      {"the defaults, beside a list",
       {"--yes"},
       [](const AdminWorld& w) {
         // "n" is the answer that matches leaving out --version-in-name, and the five Escapes
         // match leaving out the names and numbers.
         return With({{Enter, w.Tarn, Enter, "n", Enter, w.Home, Enter, Esc, Esc, Esc, Esc, Esc,
                       Enter}});
       },
       true},
      {"values given with =",
       {"--visits=20", "--kids=1", "--bbs=Board", "--yes", "/P0"},
       [](const AdminWorld& w) {
         // 20 is the highest number of visits and 1 the lowest number of kids, so the limits
         // themselves are accepted. The /P0 among the options sets only the pause and must not
         // change what is written.
         return With({{Enter, w.Tarn, Enter, "n", Enter, w.Home, Enter, Enter, Enter, "Board",
                       Enter, "20", Enter, "1", Enter, Enter}});
       },
       true},
  };
  for (const SameAnswers& k : cases) {
    SCOPED_TRACE(k.Case);
    AdminWorld w;
    if (k.WithList) {
      WriteBytes(w.Tarn + "3RDPARTY.DAT", kOtherModule);
      WriteBytes(w.Tarn + "LOGNOW.TXT", kNewsHeader);
      WriteBytes(w.Home + "TGCEDIT.CFG", CrLf({"/elsewhere/"}));
    }
    const auto before = w.Files();
    // An ASSERT, since the files of a failed run through the dialogs would be nothing to compare
    // with.
    ASSERT_EQ(w.RunKeys("INSTALL", k.Keys(w)), 0) << ::testing::PrintToString(w.ErrorLines);
    ASSERT_EQ(w.sc->KeysLeft(), 0u);
    const auto byDialogs = w.Files();
    // Removes what the first run created and restores what it changed. Otherwise the script would
    // add a second entry to the first one's list.
    w.PutBack(before);
    std::vector<std::string> args = {"install", "--tarn-dir", w.Tarn};
    args.insert(args.end(), k.Options.begin(), k.Options.end());
    EXPECT_EQ(w.RunLine(args), 0) << ::testing::PrintToString(w.ErrorLines);
    // Compares names and bytes over both directories, so a file too many fails as much as a
    // different one.
    EXPECT_EQ(w.Files(), byDialogs);
    w.ExpectNothingLeftBehind();
  }
}

TEST(InstallFromAScript, PrintsOneLinePerFileWritten) {
  AdminWorld w;
  // Replaced by the run: its old content does not matter, and the line printed says "written" as
  // it would for a new file.
  WriteBytes(w.Home + "CASINO.DAT", "beside the program\r\n");
  const std::string other = w.root.str() + "other/";
  // The module's directory is the program's own: here one whose CASINO.DAT
  // is replaced.
  EXPECT_EQ(w.RunLine({"INSTALL", "--yes", "--tarn-dir", w.Tarn.substr(0, w.Tarn.size() - 1)}), 0)
      << ::testing::PrintToString(w.ErrorLines);
  // The order is part of what is checked: the list comes last, after its copy and the
  // configuration. The copy is reported even though there was no 3RDPARTY.DAT before this run.
  EXPECT_EQ(w.Printed, w.Tarn + "LOGNOW.TXT: created, with the casino's opening\n" +
                           w.Home + "TGCEDIT.CFG: created, naming " + w.Home + "\n" +
                           w.Tarn + "3RDPARTY.ZKI: a copy of 3RDPARTY.DAT as it was\n" +
                           w.Home + "CASINO.DAT: written\n" +
                           w.Tarn + "3RDPARTY.DAT: created, with the casino's entry\n");
  EXPECT_TRUE(w.ErrorLines.empty());
  EXPECT_EQ(w.HomeFile("CASINO.DAT"),
            CrLf({w.Tarn, w.Home, "", "", "", "10", "No winner yet", "100000", "100"}));
  // A second run adds to the files there.
  EXPECT_EQ(w.RunLine({"INSTALL", "--tarn-dir", w.Tarn, "--yes"}), 0);
  // Four lines and not five: TGCEDIT.CFG exists now and is left alone, so nothing is said of it.
  // The other lines change from "created" to "added".
  EXPECT_EQ(w.Printed, w.Tarn + "LOGNOW.TXT: the casino's opening added\n" +
                           w.Tarn + "3RDPARTY.ZKI: a copy of 3RDPARTY.DAT as it was\n" +
                           w.Home + "CASINO.DAT: written\n" +
                           w.Tarn + "3RDPARTY.DAT: the casino's entry added\n");
}

// The end shared by both refusals of a TARN directory, the one for a blank and the one for a
// character a shell reads.
const std::string kWhyNot =
    ", which TARN's entry cannot hold: TARN splits its command line at blanks, and a shell reads "
    "the others. Use a path without one.";

// A table of command lines that must be refused before any file is touched. The limits are tried
// one step outside: 80 characters for 79, 21 for 20, 51 for 50, visits of 0 and 21 for 1 to 20,
// and kids of 501 for 1 to 500.
TEST(InstallFromAScript, ABadValueIsOneLineAndExitCodeOneWithNothingWritten) {
  AdminWorld w;
  const std::string blank = w.root.str() + "my tarn/", shell = w.root.str() + "tarn;x/";
  // Both directories hold a TARN.EXE, so "holds no TARN or TARN.EXE" cannot be the reason given
  // for them.
  for (const std::string& d : {blank, shell}) {
    std::filesystem::create_directories(d);
    WriteBytes(d + "TARN.EXE", "");
  }
  WriteBytes(w.Tarn + "3RDPARTY.DAT", kOtherModule);
  const auto before = w.Files();
  const std::string ok = w.Tarn;
  // Args leaves out the word INSTALL and Said the leading "TGCASINO: "; ExpectRefused adds both.
  const struct {
    std::vector<std::string> Args;
    std::string Said;
  } cases[] = {
      {{"--yes"}, "INSTALL needs --tarn-dir DIR, TARN's directory"},
      {{"--tarn-dir", w.root.str() + "nowhere", "--yes"},
       "--tarn-dir: " + w.root.str() + "nowhere/ holds no TARN or TARN.EXE"},
      {{"--tarn-dir", blank, "--yes"},
       "--tarn-dir: the directory " + blank + " holds a blank" + kWhyNot},
      {{"--tarn-dir", shell, "--yes"},
       "--tarn-dir: the directory " + shell + " holds \";\"" + kWhyNot},
      {{"--tarn-dir", ok, "--sysop", std::string(80, 's'), "--yes"},
       "--sysop: at most 79 characters, not 80"},
      {{"--tarn-dir", ok, "--sysop", "Sam\x1b]0;x\aSysop", "--yes"},
       "--sysop: a control character (code 27) is no part of a name"},
      {{"--tarn-dir", ok, "--sysop-tarn-name", std::string(21, 'h'), "--yes"},
       "--sysop-tarn-name: at most 20 characters, not 21"},
      {{"--tarn-dir", ok, "--bbs", std::string(51, 'b'), "--yes"},
       "--bbs: at most 50 characters, not 51"},
      {{"--tarn-dir", ok, "--visits", "0", "--yes"}, "--visits: \"0\" is not a number from 1 to 20"},
      {{"--tarn-dir", ok, "--visits", "21", "--yes"}, "--visits: \"21\" is not a number from 1 to 20"},
      {{"--tarn-dir", ok, "--visits", "ten", "--yes"}, "--visits: \"ten\" is not a number from 1 to 20"},
      {{"--tarn-dir", ok, "--kids", "501", "--yes"}, "--kids: \"501\" is not a number from 1 to 500"},
      {{"--tarn-dir", ok, "--kids", "", "--yes"}, "--kids: \"\" is not a number from 1 to 500"},
      {{"--tarn-dir", ok}, "INSTALL from a script needs --yes, the answer to \"Okay to install "
                           "TARN Gambling Casino v2.30 IGM?\""},
      {{"--tarn-dir", ok, "--yes=no"}, "--yes takes no value"},
      {{"--tarn-dir", ok, "--yes", "--bbs"}, "--bbs needs a value"},
      {{"--tarn-dir", ok, "--yes", "--board", "B"},
       "--board: no such option of INSTALL; INSTALL --help lists them"},
      {{"--tarn-dir", ok, "--yes", "--bbs", "My", "Board"},
       "Board: not an option of INSTALL (a value with blanks goes in quotes)"},
      {{"--tarn-dir", ok, "--yes", "/Pfast"},
       "/Pfast: the pause percentage must be a number of 0 or more, like /P50"},
  };
  // The snapshot was taken once, before the first case, so no refusal may leave a trace for a
  // later one. That includes TGCASINO.LOG: these refusals are not logged, unlike the failed writes
  // above.
  for (const auto& k : cases) w.ExpectRefused("INSTALL", k.Args, k.Said, before);
}

TEST(InstallFromAScript, HelpListsTheOptions) {
  AdminWorld w;
  // Help is given without --tarn-dir and --yes, which a real install from a script needs, and it
  // ends with exit code 0.
  EXPECT_EQ(w.RunLine({"INSTALL", "--help"}), 0);
  for (const char* option : {"--tarn-dir DIR", "--sysop NAME", "--sysop-tarn-name NAME",
                             "--bbs NAME", "--visits N", "--kids N", "--version-in-name", "--yes"})
    EXPECT_NE(w.Printed.find(option), std::string::npos) << option;
  // Only AdminWorld's TARN.EXE is there: asking for help installs nothing.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(w.Tarn),
                          std::filesystem::directory_iterator()),
            1);
}

}  // namespace
