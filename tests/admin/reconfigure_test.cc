// TGCASINO CONFIG on a scripted console: every question offering what
// CASINO.DAT holds, the save question, and the missing or damaged file.
#include <gtest/gtest.h>

#include "tests/admin/admin_world.h"

namespace {

using namespace keys;

// A world whose home directory already holds a complete CASINO.DAT, so CONFIG gets past its check
// for the file. Tests that need other contents overwrite the file before running the command.
struct ConfigWorld : AdminWorld {
  ConfigWorld() {
    WriteBytes(Home + "CASINO.DAT", Installed());
  }
  // The nine lines in file order: TARN directory, IGM directory, sysop's name, sysop's TARN name,
  // BBS name, visits per day, jackpot winner, jackpot, kids sold per day. CONFIG asks about the
  // last six; the first three have no question. Tests compare the file with this text to prove
  // that nothing was saved.
  std::string Installed() const {
    return CrLf({Tarn, Home, "Sam Sysop", "SYSOP SAM", "The Sample Board", "7", "LUCKY LOU",
                 "87654", "320"});
  }
};

TEST(Config, EveryQuestionAnsweredAndSaved) {
  ConfigWorld w;
  // The first Enter accepts the opening question, then each answer is text plus Enter, "y" saves
  // and the last Enter closes the success window. Typed text takes the place of the offered value:
  // "15" is saved as 15, not as 715. The command word is in small letters here and in capitals
  // elsewhere; both must work.
  int code = w.Run("config", {Enter, "new handle", Enter, "New Board", Enter, "15", Enter, "bob",
                              Enter, "5000", Enter, "300", Enter, "y", Enter});
  EXPECT_EQ(code, 0) << ::testing::PrintToString(w.ErrorLines);
  // No key may be left over: a question that was skipped would leave some of the script unread.
  EXPECT_EQ(w.sc->KeysLeft(), 0u);
  // Each question opened on the file's own value.
  ExpectShownInOrder(w.sc->KeyWaits(),
                     {" TGCASINO Re-Configure: ", "Okay to reconfigure TARN Gambling Casino v2.30 IGM?",
                      "Sysop's TARN Name:", "SYSOP SAM", "BBS Name:", "The Sample Board",
                      "Max Visits per Day allowed (MAX(20)", " 7 ",
                      "Name of previous Jackpot Winner:", "LUCKY LOU",
                      " Enter Number: ", "Amount of last Jackpot Won (Max(100,000)", "87654",
                      "Max Kids Sold per Day allowed (MAX(500)", "320",
                      " SAVING TGCASINO CONFIG: ",
                      "Do you wish to SAVE your changes to CASINO.DAT now?",
                      "Click on YES to UPDATE the file with new values.",
                      "Click on NO to CANCEL the Config update process.",
                      " TGCASINO CONFIG Success: ",
                      "TARN Gambling Casino IGM's Config File Update is completed.",
                      "The CASINO.DAT file was updated with new Config settings."});
  // The directories and the sysop's name as they were; typed names in
  // capitals, the BBS name as typed.
  EXPECT_EQ(w.HomeFile("CASINO.DAT"), CrLf({w.Tarn, w.Home, "Sam Sysop", "NEW HANDLE", "New Board",
                                            "15", "BOB", "5000", "300"}));
  w.ExpectNothingLeftBehind();
}

// The rename that puts the new CASINO.DAT in place fails at the save (the
// file system turned read-only under the sysop): the command ends on the
// error, with one line naming the file, also in the log; the file stays as
// it was, and neither a temporary file nor the lock is left.
TEST(Config, AFailedRenameAtTheSaveLeavesTheOldFileWhole) {
  ConfigWorld w;
  // The failure is tied to the rename of CASINO.DAT, so the questions and the writing before it
  // run as usual and the command fails at the last step of the save.
  w.disk.Fail(DiskCall::Rename, "CASINO.DAT", EROFS);
  // The handle is changed so that a save that got through would show in the file; with every
  // answer left as offered, the comparison with Installed() could not tell the two apart.
  int code = w.Run("CONFIG", {Enter, "new handle", Enter, Enter, Enter, Enter, Enter, Enter,
                              "y", Enter});
  const std::string said = "cannot write " + w.Home + "CASINO.DAT: Read-only file system";
  EXPECT_EQ(code, EROFS);
  // The console line carries the program's name in front, the log entry the bare text; both are
  // built from the same string to keep them in step.
  EXPECT_EQ(w.ErrorLines, std::vector<std::string>{"TGCASINO: " + said});
  EXPECT_EQ(ModuleLogTexts(w.Home), std::vector<std::string>{said});
  // Proves that the planted failure was really met, and met once: the command does not try the
  // rename again.
  EXPECT_EQ(w.disk.Failures().size(), 1u);
  EXPECT_EQ(w.HomeFile("CASINO.DAT"), w.Installed());
  w.ExpectNothingLeftBehind();
}

TEST(Config, NoAtTheSaveLeavesTheFileAsItWas) {
  // Escape at the save question must count as No, unlike Escape at a value question, which keeps
  // the offered value and goes on.
  for (const std::string& answer : {std::string("n"), std::string(Esc)}) {
    ConfigWorld w;
    // Every value is changed first, so an unwanted save could not go unnoticed. The last Enter
    // closes the Cancelled window, which is why that window is the last key wait checked below.
    int code = w.Run("CONFIG", {Enter, "X", Enter, "Y", Enter, "1", Enter, "Z", Enter, "1", Enter,
                                "1", Enter, answer, Enter});
    // Declining the save is a normal end, not an error.
    EXPECT_EQ(code, 0);
    EXPECT_EQ(w.sc->KeysLeft(), 0u);
    EXPECT_NE(w.sc->KeyWaits().back().find("Your CASINO.DAT file was NOT updated, as requested."),
              std::string::npos);
    EXPECT_NE(w.sc->KeyWaits().back().find(" TGCASINO CONFIG Cancelled: "), std::string::npos);
    EXPECT_EQ(w.HomeFile("CASINO.DAT"), w.Installed());
  }
}

TEST(Config, EscapeEverywhereKeepsWhatTheFileHeld) {
  ConfigWorld w;
  // A jackpot the slot machine has built up past the question's range, and
  // a BBS name longer than the question takes.
  const std::string longBoard = std::string(50, 'B') + "EYOND";
  // The name is 55 characters, 50 times B and "EYOND". The question holds 50, so Escape saves the
  // cut name, while the jackpot of 250000 comes through whole although it is above the question's
  // limit of 100000.
  WriteBytes(w.Home + "CASINO.DAT", CrLf({w.Tarn, w.Home, "Sam", "SAM", longBoard, "7", "LOU",
                                          "250000", "320"}));
  // After the opening Enter, four Escapes pass the TARN name, the BBS name, the visits and the
  // winner. The Escape after the jackpot's is for the kids question.
  int code = w.Run("CONFIG", {Enter, Esc, Esc, Esc, Esc,
                              Enter,  // the jackpot as it stands is refused ...
                              Esc,    // ... and kept by Escape
                              Esc, "y", Enter});
  EXPECT_EQ(code, 0) << ::testing::PrintToString(w.ErrorLines);
  EXPECT_EQ(w.sc->KeysLeft(), 0u);
  ExpectShownInOrder(w.sc->KeyWaits(), {"Amount of last Jackpot Won", "250000",
                                        "The number must be from 1 to 100000.", " SAVING TGCASINO"});
  EXPECT_EQ(w.HomeFile("CASINO.DAT"),
            CrLf({w.Tarn, w.Home, "Sam", "SAM", std::string(50, 'B'), "7", "LOU", "250000", "320"}));
}

// Visits go on while the sysop answers: a jackpot and a winner the sysop
// left as offered are saved as the file holds them by then, so the coins
// fed meanwhile stay; ones the sysop changed are saved as answered.
TEST(Config, AJackpotLeftAsOfferedKeepsTheCoinsFedMeanwhile) {
  // The keys for the two questions that a visit can change behind the sysop's back, and the values
  // the file must hold in the end.
  struct Case {
    const char* what;
    std::vector<std::string> winnerKeys, jackpotKeys;
    std::string winner, jackpot;
  };
  // The offered jackpot is 87654 and the meanwhile file holds 88154, which is 87654 + 500. Enter
  // on an untouched value must count as unchanged just like Escape; if it counted as an answer,
  // the save would put 87654 back and lose the 500.
  const Case cases[] = {
      {"both left as offered", {Esc}, {Esc}, "MEANWHILE MAY", "88154"},
      {"both confirmed unchanged", {Enter}, {Enter}, "MEANWHILE MAY", "88154"},
      {"both changed", {"bob", Enter}, {"5000", Enter}, "BOB", "5000"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    ConfigWorld w;
    // The console is set up by hand instead of through Run, because the file has to change between
    // two keys of the script.
    w.sc = std::make_unique<ScriptedConsole>(w.clock, true);
    // Accepts the opening question and leaves the TARN name, the BBS name and the visits as
    // offered; the winner's and the jackpot's keys come next, then one Escape for the kids.
    w.sc->Type({Enter, Esc, Esc, Esc});
    for (const std::string& key : k.winnerKeys) w.sc->Type({key});
    for (const std::string& key : k.jackpotKeys) w.sc->Type({key});
    w.sc->Type({Esc});
    // A visit hits the jackpot and another feeds it 500 while the save
    // question waits.
    w.sc->Then([&] {
      // Apart from the winner and the jackpot, the lines equal Installed(), so a difference in the
      // final file can come from these two alone.
      WriteBytes(w.Home + "CASINO.DAT", CrLf({w.Tarn, w.Home, "Sam Sysop", "SYSOP SAM",
                                              "The Sample Board", "7", "MEANWHILE MAY", "88154",
                                              "320"}));
    });
    w.sc->Type({"y", Enter});
    ProgramOutcome outcome =
        RunToEnd(w.c, [&] { RunSysopCommand(w.c, w.sc->console(), {"CONFIG"}); });
    EXPECT_EQ(outcome.ExitCode, 0) << ::testing::PrintToString(outcome.ErrorLines);
    EXPECT_EQ(w.sc->KeysLeft(), 0u);
    EXPECT_EQ(w.HomeFile("CASINO.DAT"),
              CrLf({w.Tarn, w.Home, "Sam Sysop", "SYSOP SAM", "The Sample Board", "7", k.winner,
                    k.jackpot, "320"}));
    w.ExpectNothingLeftBehind();
  }
}

TEST(Config, AKidsLimitAboveFiveHundredIsBroughtDownWithANotice) {
  ConfigWorld w;
  WriteBytes(w.Home + "CASINO.DAT", CrLf({w.Tarn, w.Home, "Sam", "SAM", "B", "7", "LOU", "1", "600"}));
  // Six Escapes answer the six questions. The kids limit of 600 is kept by the last one and then
  // lowered to 500, so one more Enter is needed to close the notice before the save question.
  int code = w.Run("CONFIG", {Enter, Esc, Esc, Esc, Esc, Esc, Esc, Enter, "y", Enter});
  EXPECT_EQ(code, 0);
  ExpectShownInOrder(w.sc->KeyWaits(), {"Max Kids Sold per Day", " Notice: ",
                                        "Max Kids Sold allowed per day is 500.", " SAVING"});
  EXPECT_EQ(w.HomeFile("CASINO.DAT"),
            CrLf({w.Tarn, w.Home, "Sam", "SAM", "B", "7", "LOU", "1", "500"}));
}

TEST(Config, TheFileBesideTheProgramNamesTheOneShownAndSaved) {
  ConfigWorld w;
  const std::string igm = w.root.str() + "igm/";
  std::filesystem::create_directories(igm);
  // The second line sends CONFIG on to the CASINO.DAT in that directory. The other values are
  // fillers that differ from the real file's, so "REAL" and "Real Board" on the screen show which
  // file was read.
  const std::string pointer = CrLf({w.Tarn, igm, "P", "P", "P", "1", "P", "1", "1"});
  WriteBytes(w.Home + "CASINO.DAT", pointer);
  WriteBytes(igm + "CASINO.DAT", CrLf({w.Tarn, igm, "Real", "REAL", "Real Board", "9", "R",
                                       "444", "44"}));
  int code = w.Run("CONFIG", {Enter, Esc, Esc, Esc, Esc, Esc, Esc, "y", Enter});
  EXPECT_EQ(code, 0);
  ExpectShownInOrder(w.sc->KeyWaits(), {"REAL", "Real Board"});
  // The file beside the program must stay byte for byte as it was: saving the real settings over
  // it would make two copies that drift apart.
  EXPECT_EQ(w.HomeFile("CASINO.DAT"), pointer);
  EXPECT_EQ(ReadBytes(igm + "CASINO.DAT"),
            CrLf({w.Tarn, igm, "Real", "REAL", "Real Board", "9", "R", "444", "44"}));
}

TEST(Config, AMissingConfigurationIsToldForThreeSecondsAndEndsTheCommand) {
  {
    AdminWorld w;
    // The dialogs report a missing file in a window and end with 0; the same condition with
    // options on the command line ends with 1.
    EXPECT_EQ(w.Run("CONFIG", {Enter, Enter}), 0);
    ExpectShownInOrder(w.sc->KeyWaits(),
                       {" TGCASINO CONFIG ERROR: ", "Unable to find CASINO.DAT! Have you installed yet?",
                        "Searched for:  " + w.Home + "CASINO.DAT"});
    // The three seconds are read off the test's own clock.
    EXPECT_EQ(w.clock.SleptMs(), 3000);
    EXPECT_FALSE(w.AtHome("CASINO.DAT"));
  }
  {
    AdminWorld w;
    // This directory is never created, so the first CASINO.DAT is found and the one it points to
    // is not, which leads to the second error window.
    const std::string gone = w.root.str() + "gone/";
    const std::string pointer = CrLf({w.Tarn, gone, "P", "P", "P", "1", "P", "1", "1"});
    WriteBytes(w.Home + "CASINO.DAT", pointer);
    // With the pause scaled to nothing, the message must still be shown but no time slept.
    w.c.screen.PausePercent = 0;
    EXPECT_EQ(w.Run("CONFIG", {Enter, Enter}), 0);
    ExpectShownInOrder(w.sc->KeyWaits(),
                       {" TGCASINO CONFIG ERROR #2: ",
                        "Unable to find " + gone + "CASINO.DAT!", "the IGM yet?"});
    EXPECT_EQ(w.clock.SleptMs(), 0) << "/P0";
    EXPECT_EQ(w.HomeFile("CASINO.DAT"), pointer);
  }
}

TEST(Config, ADamagedConfigurationEndsWithALineNamingItAndChangesNothing) {
  struct Case {
    const char* what;
    std::string bytes;
    // Left empty where the test does not fix the line number; the check then stops at the word
    // "line ".
    std::string line;  // the line the error names
  };
  std::string junk;
  // 37 and 256 share no factor, so the values run through all 256 bytes before repeating: 11, 48,
  // 85 and so on. The 600 bytes therefore include zeros, line ends and control bytes.
  for (int i = 0; i < 600; ++i) junk += static_cast<char>((i * 37 + 11) % 256);
  // Supplies directories for the table, which is built before the loop makes a world for each
  // case.
  AdminWorld probe;
  const Case cases[] = {
      {"binary junk", junk, ""},
      {"too few lines", CrLf({probe.Tarn, probe.Home, "Sam", "SAM", "Board"}), "line 6"},
      {"no jackpot number", CrLf({probe.Tarn, probe.Home, "S", "S", "B", "7", "W", "lots", "9"}),
       "line 8"},
      {"an empty number line takes the next line's text",
       CrLf({probe.Tarn, probe.Home, "S", "S", "B", "", "WINNER", "1", "9"}), "line 7"},
  };
  for (const Case& k : cases) {
    AdminWorld w;
    std::string bytes = k.bytes;
    // The probe's directories stand for this world's in the texts.
    for (size_t at; (at = bytes.find(probe.root.str())) != std::string::npos;)
      bytes.replace(at, probe.root.str().size(), w.root.str());
    WriteBytes(w.Home + "CASINO.DAT", bytes);
    int code = w.Run("CONFIG", {Enter, Enter, Enter, Enter, Enter, Enter, Enter, "y", Enter});
    // The exit code that goes with the "invalid numeric format" text checked below.
    EXPECT_EQ(code, 106) << k.what;
    ASSERT_EQ(w.ErrorLines.size(), 1u) << k.what;
    const std::string head = "TGCASINO: cannot read " + w.Home + "CASINO.DAT: " +
                             (*k.line.c_str() ? k.line : std::string("line "));
    const std::string tail = " holds no number (invalid numeric format)";
    EXPECT_EQ(w.ErrorLines[0].substr(0, head.size()), head) << k.what;
    EXPECT_EQ(w.ErrorLines[0].substr(w.ErrorLines[0].size() - tail.size()), tail) << k.what;
    // Compared with the text after the directories were swapped, which is what was written to this
    // world.
    EXPECT_EQ(w.HomeFile("CASINO.DAT"), bytes) << k.what;
    w.ExpectNothingLeftBehind();
  }
}

TEST(Config, NumbersAreReadAsATextStreamReadsThem) {
  ConfigWorld w;
  // A blank and more after a number, an empty line before one, the low 8
  // bits of the visits.
  WriteBytes(w.Home + "CASINO.DAT", CrLf({w.Tarn, w.Home, "S", "H", "B", "300 visits", "W",
                                          "", "  1234", "12"}));
  EXPECT_EQ(w.Run("CONFIG", {Enter, Esc, Esc, Esc, Esc, Esc, Esc, "y", Enter}), 0)
      << ::testing::PrintToString(w.ErrorLines);
  // 300 is saved as 44, since 300 - 256 = 44, and the word after it is dropped. The empty line
  // before the jackpot is skipped and its leading blanks go, so ten lines come back as nine.
  // Escape keeps 44 although the question itself takes at most 20.
  EXPECT_EQ(w.HomeFile("CASINO.DAT"), CrLf({w.Tarn, w.Home, "S", "H", "B", "44", "W", "1234", "12"}));
}

TEST(Config, CancelledChangesNothing) {
  ConfigWorld w;
  // One "c" at the opening question ends the command, with no Enter after it and no window left to
  // close.
  EXPECT_EQ(w.Run("CONFIG", {"c"}), 0);
  EXPECT_EQ(w.sc->KeysLeft(), 0u);
  EXPECT_EQ(w.HomeFile("CASINO.DAT"), w.Installed());
}

}  // namespace

namespace {

// CONFIG from a script: each option saves what the dialogs save when the
// same value is typed at its question and every other question is left as
// offered. Each case runs both on the same file.
TEST(ConfigFromAScript, EachOptionSavesWhatItsQuestionSaves) {
  // The questions in order: TARN name, BBS name, visits, winner, jackpot,
  // kids; an empty answer keeps what is offered.
  const struct {
    // The dialogs' result is the expected value, so "bob" must be saved in capitals by the option
    // too. The cases also cover both ways of giving a value, as the next argument and after an
    // equals sign, and limits such as 1 and 100000.
    std::vector<std::string> Options;
    std::vector<std::string> Answers;
  } cases[] = {
      {{"--sysop-tarn-name", "new handle"}, {"new handle", "", "", "", "", ""}},
      {{"--bbs", "Another Board"}, {"", "Another Board", "", "", "", ""}},
      {{"--visits", "20"}, {"", "", "20", "", "", ""}},
      {{"--winner", "bob"}, {"", "", "", "bob", "", ""}},
      {{"--jackpot", "5000"}, {"", "", "", "", "5000", ""}},
      {{"--kids", "1"}, {"", "", "", "", "", "1"}},
      {{"--sysop-tarn-name=x", "--bbs=B", "--visits=1", "--winner=w", "--jackpot=100000",
        "--kids=500"},
       {"x", "B", "1", "w", "100000", "500"}},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(::testing::PrintToString(k.Options));
    ConfigWorld w;
    // The dialogs' run changes the file, so the starting state is kept here and put back before
    // the scripted run.
    const auto before = w.Files();
    std::vector<std::string> keys = {Enter};
    for (const std::string& a : k.Answers) {
      // An empty answer sends Enter alone, which confirms the offered value.
      if (!a.empty()) keys.push_back(a);
      keys.push_back(Enter);
    }
    keys.insert(keys.end(), {"y", Enter});
    ASSERT_EQ(w.RunKeys("CONFIG", keys), 0) << ::testing::PrintToString(w.ErrorLines);
    ASSERT_EQ(w.sc->KeysLeft(), 0u);
    const std::string byDialogs = w.HomeFile("CASINO.DAT");
    // Guards the comparison below: if neither way saved anything, the two files would be equal and
    // the test would prove nothing.
    ASSERT_NE(byDialogs, w.Installed());
    w.PutBack(before);
    std::vector<std::string> args = {"config"};
    args.insert(args.end(), k.Options.begin(), k.Options.end());
    EXPECT_EQ(w.RunLine(args), 0) << ::testing::PrintToString(w.ErrorLines);
    EXPECT_EQ(w.HomeFile("CASINO.DAT"), byDialogs);
    EXPECT_EQ(w.Printed, w.Home + "CASINO.DAT: written\n");
    w.ExpectNothingLeftBehind();
  }
}

TEST(ConfigFromAScript, AValueNotGivenStaysAsTheFileHoldsIt) {
  ConfigWorld w;
  // Escape in the dialogs would cut this name to 50 characters. From a script the question is
  // never opened, so all 60 must survive.
  const std::string longBoard(60, 'b');
  WriteBytes(w.Home + "CASINO.DAT", CrLf({w.Tarn, w.Home, "Sam Sysop", "SYSOP SAM", longBoard, "7",
                                          "LUCKY LOU", "250000", "320"}));
  EXPECT_EQ(w.RunLine({"CONFIG", "--kids", "30"}), 0) << ::testing::PrintToString(w.ErrorLines);
  // A BBS name longer than its question and a jackpot above it are kept.
  EXPECT_EQ(w.HomeFile("CASINO.DAT"), CrLf({w.Tarn, w.Home, "Sam Sysop", "SYSOP SAM", longBoard,
                                            "7", "LUCKY LOU", "250000", "30"}));
}

TEST(ConfigFromAScript, ShowPrintsTheSettingsAndWritesNothing) {
  ConfigWorld w;
  const auto before = w.Files();
  EXPECT_EQ(w.RunLine({"CONFIG", "--show"}), 0) << ::testing::PrintToString(w.ErrorLines);
  EXPECT_EQ(w.Printed, "CASINO.DAT:        " + w.Home + "CASINO.DAT\n"
                       "TARN directory:    " + w.Tarn + "\n"
                       "IGM directory:     " + w.Home + "\n"
                       "Sysop's name:      Sam Sysop\n"
                       "Sysop's TARN name: SYSOP SAM\n"
                       "BBS name:          The Sample Board\n"
                       "Visits per day:    7\n"
                       "Jackpot winner:    LUCKY LOU\n"
                       "Jackpot:           87654\n"
                       "Kids sold per day: 320\n");
  // The whole set of files is compared, not just CASINO.DAT, so a stray file would show as well.
  EXPECT_EQ(w.Files(), before);
  // After a change, the settings as saved; a name's control bytes shown as
  // blanks.
  WriteBytes(w.Home + "CASINO.DAT", CrLf({w.Tarn, w.Home, "Sam\x1b[2JSysop", "SYSOP SAM", "B", "7",
                                          "LUCKY LOU", "87654", "320"}));
  // The change is saved first and the settings printed after it, so the list shows 9 and not the 7
  // the file held.
  EXPECT_EQ(w.RunLine({"CONFIG", "--visits", "9", "--show"}), 0);
  EXPECT_NE(w.Printed.find(w.Home + "CASINO.DAT: written\n"), std::string::npos) << w.Printed;
  EXPECT_NE(w.Printed.find("Visits per day:    9\n"), std::string::npos) << w.Printed;
  // The escape byte becomes one blank and the printable "[2J" after it stays, so a name from the
  // file cannot clear the screen it is printed on.
  EXPECT_NE(w.Printed.find("Sysop's name:      Sam [2JSysop\n"), std::string::npos) << w.Printed;
}

TEST(ConfigFromAScript, ABadValueIsOneLineAndExitCodeOneWithNothingWritten) {
  ConfigWorld w;
  const auto before = w.Files();
  // A good option does not rescue a bad one: "--visits 5" beside "--kids x" must save nothing.
  // "--sysop" is refused although "--sysop-tarn-name" begins with it, so names are not completed.
  // The value 99999999999 does not fit in 32 bits and must get the same range message as 100001.
  const struct {
    std::vector<std::string> Args;
    std::string Said;
  } cases[] = {
      {{"--sysop-tarn-name", std::string(21, 'h')}, "--sysop-tarn-name: at most 20 characters, not 21"},
      {{"--bbs", std::string(51, 'b')}, "--bbs: at most 50 characters, not 51"},
      {{"--bbs", "a\rb"}, "--bbs: a control character (code 13) is no part of a name"},
      {{"--visits", "0"}, "--visits: \"0\" is not a number from 1 to 20"},
      {{"--winner", std::string(21, 'w')}, "--winner: at most 20 characters, not 21"},
      {{"--jackpot", "100001"}, "--jackpot: \"100001\" is not a number from 1 to 100000"},
      {{"--jackpot", "99999999999"}, "--jackpot: \"99999999999\" is not a number from 1 to 100000"},
      {{"--kids", "-5"}, "--kids: \"-5\" is not a number from 1 to 500"},
      {{"--visits", "5", "--kids", "x"}, "--kids: \"x\" is not a number from 1 to 500"},
      {{"--sysop", "Sam"}, "--sysop: no such option of CONFIG; CONFIG --help lists them"},
      {{"--show=yes"}, "--show takes no value"},
      {{"--bbs"}, "--bbs needs a value"},
  };
  // All cases share one world and the snapshot taken before the first, so a change made by one
  // would also upset those after it.
  for (const auto& k : cases) w.ExpectRefused("CONFIG", k.Args, k.Said, before);
}

TEST(ConfigFromAScript, AMissingConfigurationIsOneLineAndExitCodeOne) {
  ConfigWorld w;
  std::filesystem::remove(w.Home + "CASINO.DAT");
  // Even reading the settings fails with 1 here, so a calling script can tell that there is no
  // configuration.
  EXPECT_EQ(w.RunLine({"CONFIG", "--show"}), 1);
  EXPECT_EQ(w.ErrorLines,
            std::vector<std::string>{"TGCASINO: Unable to find CASINO.DAT! Have you installed yet? "
                                     "Searched for:  " + w.Home + "CASINO.DAT"});
  // This time the file beside the program exists but names a directory that does not, so the
  // message must give the path it points to.
  WriteBytes(w.Home + "CASINO.DAT", CrLf({w.Tarn, w.root.str() + "gone/", "S", "H", "B", "7", "W",
                                          "1", "9"}));
  EXPECT_EQ(w.RunLine({"CONFIG", "--bbs", "B2"}), 1);
  EXPECT_EQ(w.ErrorLines, std::vector<std::string>{"TGCASINO: Unable to find " + w.root.str() +
                                                   "gone/CASINO.DAT! Have you installed the IGM yet?"});
}

TEST(ConfigFromAScript, RemoveHasNoScriptedForm) {
  ConfigWorld w;
  const auto before = w.Files();
  // Refused before anything is deleted, as the comparison of the files below shows; the message
  // names the option it was given.
  EXPECT_EQ(w.RunLine({"REMOVE", "--yes"}), 1);
  EXPECT_EQ(w.ErrorLines,
            std::vector<std::string>{"TGCASINO: REMOVE takes no --yes: it runs at the console only"});
  EXPECT_EQ(w.Files(), before);
  // Help is the exception: it is answered from the command line and ends with 0.
  EXPECT_EQ(w.RunLine({"REMOVE", "--help"}), 0);
  EXPECT_NE(w.Printed.find("usage: TGCASINO REMOVE"), std::string::npos);
}

}  // namespace
