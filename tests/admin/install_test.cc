// TGCASINO INSTALL on a scripted console: the dialogs in their order, the
// directories asked again until they hold the programs, and the files it
// writes, byte for byte.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "tests/admin/admin_world.h"

namespace {

using namespace keys;

// The answers of an install from nothing, the TARN directory given once.
struct Answers {
  std::string tarn, igm;
  std::string version = "y";
};

const char* const kEntryName = "`!TARN Gambling Casino`0 v2.30";

std::string ExpectedList(const AdminWorld& w, const std::string& name = kEntryName) {
  std::string bytes;
  for (const std::string& l : ModuleListHeaderLines()) bytes += l + "\r\n";
  return bytes + w.Home + "TGCASINO /N* /G" + w.Tarn.substr(0, w.Tarn.size() - 1) + "\r\n" +
         name + "\r\n";
}

const std::string kOpeningNews = CrLf(
    {" ", "  `$The `@TARN Gambling Casino `$opened outside town today.",
     "  `%Come have fun playing `#Blackjack, `0Roulette, `%or `!Slot Machines.",
     "          `2-`0=`2-`0=`2-`0=`2-`0=`2-`0=`2-`0=`2-  `2-`0=`2-`0=`2-`0=`2-`0=`2-`0=`2-`0=`2-"});

const std::string kNewsHeader = CrLf(
    {"`2  The Daily Happenings....",
     "`0-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-"});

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
  EXPECT_EQ(w.sc->KeysLeft(), 0u);
  const std::string tarnPath = w.Tarn;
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

TEST(Install, DirectoriesWithoutTheProgramsAreAskedForAgain) {
  AdminWorld w;
  // The TARN directory holds "tarn", no .EXE; the module runs under a name
  // of its own, with no TGCASINO beside it.
  std::filesystem::remove(w.Tarn + "TARN.EXE");
  WriteBytes(w.Tarn + "tarn", "");
  std::filesystem::remove(w.Home + "TGCASINO");
  WriteBytes(w.Home + "casino-door", "");
  w.c.ProgramPath = w.Home + "casino-door";
  std::filesystem::create_directories(w.root.str() + "empty/TARN.EXE");  // a directory
  WriteBytes(w.Tarn + "3RDPARTY.DAT", CrLf(ModuleListHeaderLines()));
  WriteBytes(w.Tarn + "LOGNOW.TXT", kNewsHeader);
  WriteBytes(w.Home + "TGCEDIT.CFG", CrLf({w.Home}));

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
  ExpectShownInOrder(w.sc->KeyWaits(),
                     {tarnAgain, "TARN.EXE does not exist in that directory.",
                      "You MUST use a directory path that contains the TARN game files!", tarnAgain,
                      "TARN.EXE does not exist in that directory.", tarnAgain,
                      "Version data was omitted from 3RDPARTY.DAT IGM entry lines.", igmAgain,
                      " TGCASINO Install Error:", "TGCASINO.EXE does not exist in that directory.",
                      "You MUST use a directory path that contains that file.", igmAgain,
                      " TGCASINO INSTALL SUCCESS: "});
  std::string list = w.TarnFile("3RDPARTY.DAT");
  EXPECT_NE(list.find(w.Home + "casino-door /N* /G" + w.Tarn.substr(0, w.Tarn.size() - 1) +
                      "\r\n`!TARN Gambling Casino\r\n"),
            std::string::npos)
      << list;
  EXPECT_EQ(w.HomeFile("CASINO.DAT"),
            CrLf({w.Tarn, w.Home, "", "", "", "10", "No winner yet", "100000", "100"}));
  EXPECT_EQ(w.TarnFile("LOGNOW.TXT"), kNewsHeader + kOpeningNews);
}

TEST(Install, ARelativeDirectoryIsStoredAsTheAbsoluteOneItNames) {
  AdminWorld w;
  std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(w.Home);
  int code = w.Run("INSTALL", {Enter, "../tarn", Enter, Enter, Enter, "y", Enter, ".", Enter,
                               "A", Enter, "B", Enter, "C", Enter, Enter, Enter, Enter, Enter,
                               Enter, Enter, Enter});
  std::filesystem::current_path(before);
  EXPECT_EQ(code, 0) << ::testing::PrintToString(w.ErrorLines);
  EXPECT_EQ(w.HomeFile("CASINO.DAT").substr(0, w.Tarn.size() + w.Home.size() + 4),
            CrLf({w.Tarn, w.Home}));
  EXPECT_NE(w.TarnFile("3RDPARTY.DAT").find(" /N* /G" + w.Tarn.substr(0, w.Tarn.size() - 1) + "\r\n"),
            std::string::npos);
}

TEST(Install, ASecondInstallAddsASecondEntryAndLeavesTheEditorsFile) {
  AdminWorld w;
  const std::string list = ExpectedList(w);
  WriteBytes(w.Tarn + "3RDPARTY.DAT", list);
  WriteBytes(w.Tarn + "LOGNOW.TXT", kNewsHeader + kOpeningNews);
  WriteBytes(w.Home + "TGCEDIT.CFG", CrLf({"/elsewhere/"}));
  WriteBytes(w.Home + "CASINO.DAT", CrLf({w.Tarn, w.Home, "Old", "OLD", "Old Board", "5",
                                          "WINNER", "250000", "50"}));
  int code = w.Run("INSTALL", {Enter, w.Tarn, Enter, "y", Enter, w.Home, Enter, "Sam", Enter,
                               "sam", Enter, "Board", Enter, "3", Enter, "7", Enter, Enter});
  EXPECT_EQ(code, 0) << ::testing::PrintToString(w.ErrorLines);
  EXPECT_EQ(w.sc->KeysLeft(), 0u);
  EXPECT_EQ(w.TarnFile("3RDPARTY.DAT"), list + list.substr(list.find(w.Home)));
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
  WriteBytes(other + "TGCASINO.EXE", "");
  WriteBytes(w.Home + "CASINO.DAT", "old\r\n");
  WriteBytes(w.Tarn + "3RDPARTY.DAT", "");
  WriteBytes(w.Tarn + "LOGNOW.TXT", "");
  WriteBytes(w.Home + "TGCEDIT.CFG", "");
  int code = w.Run("INSTALL", {Enter, w.Tarn, Enter, "n", Enter, other, Enter, "S", Enter, "H",
                               Enter, "B", Enter, Enter, Enter, Enter});
  EXPECT_EQ(code, 0) << ::testing::PrintToString(w.ErrorLines);
  EXPECT_FALSE(w.AtHome("CASINO.DAT"));
  EXPECT_EQ(ReadBytes(other + "CASINO.DAT"),
            CrLf({w.Tarn, other, "S", "H", "B", "10", "No winner yet", "100000", "100"}));
}

TEST(Install, CancelledChangesNothing) {
  for (const std::string& answer : {std::string("c"), std::string(Esc)}) {
    AdminWorld w;
    WriteBytes(w.Home + "CASINO.DAT", "old\r\n");
    EXPECT_EQ(w.Run("INSTALL", {answer}), 0);
    EXPECT_EQ(w.HomeFile("CASINO.DAT"), "old\r\n");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(w.Tarn),
                            std::filesystem::directory_iterator()),
              1) << "only TARN.EXE";
  }
}

TEST(Install, CtrlCEndsItWithOneAndKeepsTheOldConfiguration) {
  AdminWorld w;
  WriteBytes(w.Home + "CASINO.DAT", "old\r\n");
  WriteBytes(w.Tarn + "3RDPARTY.DAT", "");
  int code = w.Run("INSTALL", {Enter, w.Tarn, Enter, "y", Enter, w.Home, Enter, "Sam", CtrlC});
  EXPECT_EQ(code, 1);
  EXPECT_TRUE(w.ErrorLines.empty());
  // The Ctrl-C came while the sysop's name was asked: the configuration
  // beside the program as it was, no entry yet, and nothing more written.
  EXPECT_EQ(w.HomeFile("CASINO.DAT"), "old\r\n");
  EXPECT_EQ(w.TarnFile("3RDPARTY.DAT"), "");
  EXPECT_FALSE(w.InTarn("LOGNOW.TXT"));
  EXPECT_FALSE(w.AtHome("TGCEDIT.CFG"));
  w.ExpectNothingLeftBehind();
}

TEST(Install, AListWhoseLastLineHasNoLineEndKeepsItWhole) {
  AdminWorld w;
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
  EXPECT_EQ(w.TarnFile("3RDPARTY.ZKI"), huge);
}

}  // namespace
