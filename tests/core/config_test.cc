// CASINO.DAT at visit start: the repairs, their notices, the rewrites and
// the lock-file clean-up, checked on the virtual screen and on the bytes.
#include "casino/core/config.h"
#include "common/files.h"
#include "common/format.h"
#include "common/locks.h"
#include "common/owners.h"
#include "common/paths.h"
#include "common/records.h"
#include "tests/support/fakes.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Ends the last line with CR LF too, so {"a", "b"} becomes "a\r\nb\r\n" and an empty list becomes
// no bytes at all. A rewritten CASINO.DAT is compared with this byte for byte.
std::string CrLf(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& line : lines) bytes += line + "\r\n";
  return bytes;
}

// Searches again from one byte past each match, so overlapping matches count: "aa" is found twice
// in "aaa". The markers counted here, such as "<MORE>" and "NOTICE:", cannot overlap themselves,
// so for them this is the plain number of times they were shown.
int CountOf(const std::string& text, const std::string& part) {
  int n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// The tests compare the whole list, so a repair logged twice or a line nobody expected fails as
// surely as a missing one.
std::vector<std::string> LogTexts(const TestCasino& t) { return ModuleLogTexts(t.module.str()); }

// GoogleTest builds a new fixture for each test, so directories, screen, keys and log start fresh.
// Table tests that declare their own TestCasino t inside the loop hide this member and get the
// same fresh start for each row; those that use the member must reset what the previous row left.
struct ConfigTest : ::testing::Test {
  TestCasino t;
  std::string configPath() { return t.module.file("CASINO.DAT"); }
  // A file as INSTALL writes it, for this test's directories.
  std::vector<std::string> installed() {
    // The tests change lines by index, so the order matters: 0 host directory, 1 module directory,
    // 2 sysop name, 3 sysop handle, 4 board name, 5 visits per day, 6 jackpot winner, 7 jackpot, 8
    // children per day.
    return {t.host.str(), t.module.str(), "Edna Sysop", "Ednarella", "The Board",
            "10", "Ralf", "5000", "250"};
  }
  void writeConfig(const std::vector<std::string>& lines) { WriteBytes(configPath(), CrLf(lines)); }
  // Counts the pauses since the transcript was last cleared, so a test that loads repeatedly on
  // one fixture has to clear it first.
  int morePrompts() { return CountOf(t.door.transcript, "<MORE>"); }
};

TEST_F(ConfigTest, FiveLineFileIsCompletedAndRewrittenWithNineLines) {
  std::vector<std::string> lines = installed();
  // Keeps indexes 0 to 4 and drops the visits, the winner, the jackpot and the children, which the
  // load then has to fill in.
  lines.resize(5);
  writeConfig(lines);
  // One key for each of the two pauses; the check that keys is empty at the end shows that both
  // were read.
  t.door.Type("  ");

  LoadConfig(t.c);

  EXPECT_EQ(ReadBytes(configPath()),
            CrLf({t.host.str(), t.module.str(), "Edna Sysop", "Ednarella", "The Board", "10",
                  "** No Winner yet", "0", "250"}));
  EXPECT_EQ(t.c.Config.MaxVisitsPerDay, 10);
  EXPECT_EQ(t.c.Config.JackpotWinner, "** No Winner yet");
  EXPECT_EQ(t.c.Config.JackpotAmount, 0);
  EXPECT_EQ(t.c.Config.MaxKidsPerDay, 250);
  EXPECT_FALSE(t.c.ConfigDirty);
  EXPECT_NE(t.door.transcript.find(
                "\n  NOTICE:  Reset Invalid Kids Sold/Day Limit config value to 250.\n"),
            std::string::npos)
      << t.door.transcript;
  // One pause after the repairs, one after the rewrite.
  EXPECT_EQ(morePrompts(), 2);
  // Each repair of the damaged file is logged for the sysop.
  const std::string path = configPath() + ": ";
  // Four lines were missing but three repairs are logged: a missing jackpot simply reads as 0 and
  // is not reported as damage.
  EXPECT_EQ(LogTexts(t), (std::vector<std::string>{
                             path + "the visits per day was 0, set to 10",
                             path + "the jackpot winner was empty, set to \"** No Winner yet\"",
                             path + "the children per day was 0, set to 250"}));
  EXPECT_TRUE(t.door.keys.empty());
  // CASINO.DAX is the lock of CASINO.DAT; one left here would stand in the way of the next node
  // that wants the file.
  EXPECT_FALSE(FileExists(SystemFileSystem(), t.module.file("CASINO.DAX")));
}

TEST_F(ConfigTest, UnchangedInstalledFileIsNeitherRepairedNorRewritten) {
  // LF line ends: a rewrite would show as CR LF.
  std::string bytes;
  for (const std::string& line : installed()) bytes += line + "\n";
  WriteBytes(configPath(), bytes);

  LoadConfig(t.c);

  EXPECT_EQ(ReadBytes(configPath()), bytes);
  // An undamaged load still prints one newline, so the expected transcript is not empty.
  EXPECT_EQ(t.door.transcript, "\n");
  EXPECT_EQ(morePrompts(), 0);
  EXPECT_FALSE(t.c.ConfigDirty);
  EXPECT_EQ(t.c.Config.SysopHandle, "Ednarella");
  EXPECT_EQ(t.c.Config.JackpotAmount, 5000);
  EXPECT_TRUE(LogTexts(t).empty());
}

TEST_F(ConfigTest, NumberLinesArePulledIntoRange) {
  struct Case {
    // The three number lines as text, exactly as they stand in the file, so that empty and
    // half-numeric input can be tried as well.
    std::string visits, jackpot, kids;
    int wantVisits, wantJackpot, wantKids;
    std::string notice;  // "" when none is shown
    bool rewritten;
    std::string log;     // the repair's line in TGCASINO.LOG after the path, "" for none
  };
  // Of the three numbers, the children's limit is the one whose repair is shown to the player;
  // repairs of the visits and the jackpot go to the log without a NOTICE.
  const std::string kids250 = "NOTICE:  Reset Invalid Kids Sold/Day Limit config value to 250.";
  const std::string kids500 = "NOTICE:  Reset Invalid Kids Sold/Day Limit config value to 500.";
  // The visits are reduced to one byte before the range check: "300" becomes 300 & 255 = 44, which
  // is over 20 and is set to 20, while "276" becomes 20, passes, and leaves the file alone.
  // Numbers are read up to the first character that is no digit, so "7x" is 7 and "12abc" is 12,
  // again without a rewrite. A children's limit below 1 becomes 250, but one above 500 becomes
  // 500.
  const std::vector<Case> cases = {
      {"300", "5000", "250", 20, 5000, 250, "", true, "the visits per day was 44, set to 20"},
      {"0", "5000", "250", 10, 5000, 250, "", true, "the visits per day was 0, set to 10"},
      {"21", "5000", "250", 20, 5000, 250, "", true, "the visits per day was 21, set to 20"},
      {"276", "5000", "250", 20, 5000, 250, "", false, ""},  // 276 & 255 == 20
      {"7x", "5000", "12abc", 7, 5000, 12, "", false, ""},
      {"10", "", "250", 10, 0, 250, "", true, ""},  // an empty jackpot is no damage
      {"10", "-40", "250", 10, 0, 250, "", true, "the jackpot was -40, set to 0"},
      {"10", "5000", "501", 10, 5000, 500, kids500, true, "the children per day was 501, set to 500"},
      {"10", "5000", "-3", 10, 5000, 250, kids250, true, "the children per day was -3, set to 250"},
      {"10", "5000", "0", 10, 5000, 250, kids250, true, "the children per day was 0, set to 250"},
      {"10", "5000", "500", 10, 5000, 500, "", false, ""},
  };
  for (const Case& k : cases) {
    // A casino for each row: the log and the transcript are checked whole, and lines from an
    // earlier row would spoil both.
    TestCasino t;
    std::vector<std::string> lines = {t.host.str(), t.module.str(), "Edna Sysop", "Ednarella",
                                      "The Board", k.visits, "Ralf", k.jackpot, k.kids};
    // LF line ends, so that a rewrite shows even when no value changed.
    std::string original;
    for (const std::string& line : lines) original += line + "\n";
    WriteBytes(t.module.file("CASINO.DAT"), original);
    // Enough for a row with a repair pause and a rewrite pause; rows that repair nothing leave the
    // keys unread, which is not checked here.
    t.door.Type("  ");

    LoadConfig(t.c);

    SCOPED_TRACE("visits=" + k.visits + " jackpot=" + k.jackpot + " kids=" + k.kids);
    EXPECT_EQ(t.c.Config.MaxVisitsPerDay, k.wantVisits);
    EXPECT_EQ(t.c.Config.JackpotAmount, k.wantJackpot);
    EXPECT_EQ(t.c.Config.MaxKidsPerDay, k.wantKids);
    EXPECT_EQ(CountOf(t.door.transcript, "NOTICE:"), k.notice.empty() ? 0 : 1);
    if (!k.notice.empty()) {
      EXPECT_NE(t.door.transcript.find(k.notice), std::string::npos);
    }
    // A rewrite stores the values in use as plain decimals, so the row with an empty jackpot
    // expects "0" on that line. Where no rewrite is due, these edits go unused and the original
    // bytes, "7x" included, must still be there.
    lines[5] = std::to_string(k.wantVisits);
    lines[7] = std::to_string(k.wantJackpot);
    lines[8] = std::to_string(k.wantKids);
    EXPECT_EQ(ReadBytes(t.module.file("CASINO.DAT")), k.rewritten ? CrLf(lines) : original);
    std::vector<std::string> logged;
    // The row with the empty jackpot has no log text although its file is rewritten, so a rewrite
    // alone does not imply a log line.
    if (!k.log.empty()) logged.push_back(t.module.file("CASINO.DAT") + ": " + k.log);
    EXPECT_EQ(LogTexts(t), logged);
  }
}

TEST_F(ConfigTest, EmptyTextsGetTheirDefaults) {
  // The two directory lines are empty as well; they are filled from the directories the visit
  // really runs in, while the texts get their "** " defaults.
  writeConfig({"", "", "", "", "", "10", "", "5000", "250"});
  t.door.Type("  ");

  LoadConfig(t.c);

  EXPECT_EQ(ReadBytes(configPath()),
            CrLf({t.host.str(), t.module.str(), "** Unknown Sysop Name", "** Unknown Handle",
                  "** Unknown BBS Name", "10", "** No Winner yet", "5000", "250"}));
  // An empty directory line is a repair and not a move, so the ERROR screens for moved directories
  // stay away.
  EXPECT_EQ(CountOf(t.door.transcript, "ERROR:"), 0);
}

TEST_F(ConfigTest, MovedModuleDirectoryIsReplacedByTheHomeDirectory) {
  std::vector<std::string> lines = installed();
  lines[1] = "/srv/old/tgcasino/";
  writeConfig(lines);
  // A single key is enough, since the other lines are sound and the one pause comes from the
  // directory correction.
  t.door.Type(" ");

  LoadConfig(t.c);

  lines[1] = t.module.str();
  EXPECT_EQ(ReadBytes(configPath()), CrLf(lines));
  EXPECT_EQ(t.c.Config.ModuleDirectory, t.c.HomeDirectory);
  EXPECT_NE(t.door.transcript.find("\n\n  ERROR:  Invalid IGM Directory Path detected in "
                                   "CASINO.DAT.\n  IGM Path reset to:  " +
                                   t.module.str() +
                                   "\n  IGM Config File rewritten to use corrected IGM Path.\n\n"),
            std::string::npos)
      << t.door.transcript;
  EXPECT_EQ(CountOf(t.door.transcript, "TARN Path"), 0);
  EXPECT_EQ(morePrompts(), 1);
  EXPECT_TRUE(t.door.keys.empty());
}

TEST_F(ConfigTest, BothDirectoriesMovedAreCorrectedWithOnePauseEach) {
  std::vector<std::string> lines = installed();
  lines[0] = "/srv/old/tarn/";
  lines[1] = "/srv/old/tgcasino/";
  writeConfig(lines);
  // Each corrected directory has its own message and its own pause, unlike value repairs, which
  // share one.
  t.door.Type("  ");

  LoadConfig(t.c);

  lines[0] = t.host.str();
  lines[1] = t.module.str();
  EXPECT_EQ(ReadBytes(configPath()), CrLf(lines));
  EXPECT_NE(t.door.transcript.find("  TARN Path reset to:  " + t.host.str() + "\n"),
            std::string::npos);
  EXPECT_NE(t.door.transcript.find("  IGM Config File rewritten to use corrected TARN Path."),
            std::string::npos);
  EXPECT_EQ(morePrompts(), 2);
}

TEST_F(ConfigTest, DirectoriesDifferingOnlyInLetterCaseAreKept) {
  std::vector<std::string> lines = installed();
  // On a case-sensitive file system the capitals normally lead nowhere, so these lines pass
  // because the text is compared without regard to case, not because the paths reach the
  // directories. No key is typed, as no pause is expected.
  lines[0] = UpperCase(t.host.str());
  lines[1] = UpperCase(t.module.str());
  writeConfig(lines);

  LoadConfig(t.c);

  EXPECT_EQ(ReadBytes(configPath()), CrLf(lines));
  EXPECT_EQ(CountOf(t.door.transcript, "ERROR:"), 0);
}

// The sysop's spellings of the directories the file names: through a
// symbolic link, relative to the working directory, with "." and "..", or
// without the trailing "/". None is a move: no ERROR line, the file as it was.
TEST_F(ConfigTest, ASpellingOfTheSameDirectoriesIsNoMove) {
  namespace fs = std::filesystem;
  // Holds the two symbolic links, outside the host and module directories, so that neither gets an
  // entry it would not have in a real visit.
  TempDir links;
  fs::create_directory_symlink(t.host.path(), links.file("tarn"));
  fs::create_directory_symlink(t.module.path(), links.file("casino"));
  // Depends on the working directory of the test run, which therefore has to stay the same until
  // the load has resolved the path.
  std::string relativeHost = fs::relative(t.host.path(), fs::current_path()).string();
  // Cuts the last character, relying on str() ending in "/".
  std::string noSlash = t.host.str().substr(0, t.host.str().size() - 1);
  struct Case {
    // Either the directory given on the command line or the ones stored in the file are spelled
    // unusually in a row, never both, so a failure tells which side was not resolved.
    const char* what;
    std::string givenHost;     // the /G directory
    std::string storedHost;    // line 1 of CASINO.DAT
    std::string storedModule;  // line 2
  } cases[] = {
      {"/G through a link", links.file("tarn"), t.host.str(), t.module.str()},
      {"/G relative", relativeHost, t.host.str(), t.module.str()},
      {"/G with . and ..", t.host.str() + "./../" + t.host.path().filename().string() + "/",
       t.host.str(), t.module.str()},
      {"stored through links", t.host.str(), links.file("tarn/"), links.file("casino/")},
      {"stored relative", t.host.str(), relativeHost + "/", t.module.str()},
      {"stored without the slash", t.host.str(), noSlash, t.module.str()},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    std::vector<std::string> lines = installed();
    lines[0] = k.storedHost;
    lines[1] = k.storedModule;
    writeConfig(lines);
    // Compared afterwards byte for byte: even a rewrite that merely tidied the sysop's spelling
    // would fail the test.
    std::string before = ReadBytes(configPath());
    // All rows share the fixture, so an ERROR shown in one row would otherwise be counted again in
    // the next.
    t.door.transcript.clear();
    // The rows give this path with and without a closing "/", so it goes through AddBackslash
    // before the load compares it.
    t.c.Host.HostDirectory = AddBackslash(k.givenHost);

    LoadConfig(t.c);

    EXPECT_EQ(CountOf(t.door.transcript, "ERROR:"), 0) << t.door.transcript;
    EXPECT_EQ(ReadBytes(configPath()), before);
    EXPECT_FALSE(t.c.ConfigDirty);
  }
}

// A real move is still repaired, and so is an empty line; the file gets an
// absolute path even when the sysop gave a relative one, so it holds from
// any directory. Only the move is an ERROR (the empty line is a repair).
TEST_F(ConfigTest, ARepairedTarnDirectoryGivenRelativeIsStoredAbsolute) {
  namespace fs = std::filesystem;
  struct Case {
    const char* stored;
    // The moved directory pauses once, with its message. The empty line pauses twice, after the
    // repair and after the rewrite.
    const char* keys;  // the pauses: the move's, or the repair's two
    int errors;
  } cases[] = {{"/srv/old/tarn/", " ", 1}, {"", "  ", 0}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.stored);
    std::vector<std::string> lines = installed();
    lines[0] = k.stored;
    writeConfig(lines);
    // Set again for each row, so that both start from the relative spelling whatever the load
    // before did with it.
    t.c.Host.HostDirectory =
        AddBackslash(fs::relative(t.host.path(), fs::current_path()).string());
    t.door.transcript.clear();
    t.door.Type(k.keys);

    LoadConfig(t.c);

    // str() is the absolute path, though the load was given a relative one; storing the relative
    // text would break the file for a visit started elsewhere.
    lines[0] = t.host.str();
    EXPECT_EQ(ReadBytes(configPath()), CrLf(lines));
    // A key left over would mean that a pause was missing.
    EXPECT_TRUE(t.door.keys.empty());
    EXPECT_EQ(CountOf(t.door.transcript, "  ERROR:  Invalid TARN Directory Path detected in "),
              k.errors);
    EXPECT_EQ(CountOf(t.door.transcript, "  TARN Path reset to:  " + t.host.str() + "\n"),
              k.errors)
        << t.door.transcript;
  }
}

TEST_F(ConfigTest, RepairsRideOnTheDirectoryRewrite) {
  std::vector<std::string> lines = installed();
  lines[1] = "/srv/old/tgcasino/";
  lines[7] = "0";
  writeConfig(lines);
  t.door.Type("  ");

  LoadConfig(t.c);

  lines[1] = t.module.str();
  EXPECT_EQ(ReadBytes(configPath()), CrLf(lines));
  // The repair's pause and the directory's; nothing left for a third.
  EXPECT_EQ(morePrompts(), 2);
  EXPECT_FALSE(t.c.ConfigDirty);
}

TEST_F(ConfigTest, SysopIsRecognisedThroughColourCodesAndLetterCase) {
  struct Case {
    std::string hostName;
    bool sysop;
  };
  for (const Case& k : std::vector<Case>{{"`%EDNA`!rella", true}, {"ednarella", true},
                                         {"Ednarell", false}, {"Ednarella2", false}}) {
    TestCasino t;
    std::vector<std::string> lines = {t.host.str(), t.module.str(), "Edna Sysop", "Ednarella",
                                      "The Board", "10", "Ralf", "5000", "250"};
    WriteBytes(t.module.file("CASINO.DAT"), CrLf(lines));
    // Has to be set before the load, which decides IsSysopVisit from it.
    t.c.Host.Player.Name = k.hostName;
    LoadConfig(t.c);
    EXPECT_EQ(t.c.Flags.IsSysopVisit, k.sysop) << k.hostName;
    EXPECT_FALSE(t.c.Flags.IsDevelopmentBoard);
  }
}

TEST_F(ConfigTest, DevelopmentBoardIsKnownByItsName) {
  std::vector<std::string> lines = installed();
  // The board name alone sets the flag here; the directories are ordinary test directories.
  lines[4] = "Harbor keep";
  writeConfig(lines);

  LoadConfig(t.c);

  EXPECT_TRUE(t.c.Flags.IsDevelopmentBoard);
  EXPECT_EQ(t.c.Config.SysopName, "Edna Sysop");  // only the maker's directories rename
}

TEST(DevelopmentDirectoryTest, MatchesTheListInAnyLetterCase) {
  EXPECT_TRUE(IsDevelopmentDirectory("/home/bbs/harborkeep/tarn/tgcasino/"));
  EXPECT_TRUE(IsDevelopmentDirectory("/HOME/BBS/HarborKeep/TARN/TGCASINO/"));
  EXPECT_TRUE(IsDevelopmentDirectory("/home/corvane/src/tgcasino/"));
  // The closing "/" is part of the listed path: the same directory without it is no match, so
  // callers must pass the path with its slash.
  EXPECT_FALSE(IsDevelopmentDirectory("/home/bbs/harborkeep/tarn/tgcasino"));
  EXPECT_FALSE(IsDevelopmentDirectory("/home/bbs/tarn/tgcasino/"));
  EXPECT_FALSE(IsDevelopmentDirectory(""));
}

TEST_F(ConfigTest, MissingFileShowsTheAlertAndEndsTheProgram) {
  t.door.Type(" ");
  // Caught by hand because both the exit code and the message of the exception are checked. Should
  // LoadConfig return instead, FAIL ends the test at once.
  try {
    LoadConfig(t.c);
    FAIL() << "LoadConfig returned without its file";
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(end.ExitCode, ENOENT) << "a visit that never ran is no success";
    EXPECT_EQ(end.FatalMessage, "cannot find " + configPath() + ": the visit is refused");
  }
  EXPECT_NE(t.door.transcript.find("TARN Gambling Casino:  Missing Config File Alert: \n\n"
                                   "  The IGM was unable to find the CASINO.DAT IGM config file!\n\n"
                                   "    Searched for:  " +
                                   configPath() + "\n"),
            std::string::npos)
      << t.door.transcript;
  EXPECT_NE(t.door.transcript.find("  Exiting TGCASINO.EXE program now.\n\n"), std::string::npos);
  EXPECT_EQ(morePrompts(), 1);
  // The closing pause is taken from the test's clock, so the test can check its 2.5 seconds
  // without sitting through them.
  EXPECT_EQ(t.clock.SleptMs(), 2500);
  EXPECT_EQ(t.door.closingScreens, 1);
  // A refused visit neither creates a default CASINO.DAT nor leaves its lock behind, even though
  // it ends by an exception.
  EXPECT_FALSE(FileExists(SystemFileSystem(), configPath()));
  EXPECT_FALSE(FileExists(SystemFileSystem(), t.module.file("CASINO.DAX")));
}

TEST_F(ConfigTest, SaveConfigWritesTheNineLinesAndClearsTheFlag) {
  // Filled in the order of the file's lines. The jackpot of -7 is written as it stands: pulling
  // values into range belongs to LoadConfig, not to the save.
  t.c.Config = {"/tarn/", "/tarn/casino/", "Sy", "Op", "Board", 12, "Winner", -7, 300};
  t.c.ConfigDirty = true;

  SaveConfig(t.c);

  EXPECT_EQ(ReadBytes(configPath()),
            CrLf({"/tarn/", "/tarn/casino/", "Sy", "Op", "Board", "12", "Winner", "-7", "300"}));
  EXPECT_FALSE(t.c.ConfigDirty);
  EXPECT_FALSE(FileExists(SystemFileSystem(), t.module.file("CASINO.DAX")));
}

// The jackpot at exit: this visit loaded 5,000 and leaves it at 5,150
// (six coins fed), whatever else happened to CASINO.DAT meanwhile.
TEST_F(ConfigTest, SaveJackpotAddsThisVisitsChangeToWhatTheFileHoldsNow) {
  // What is saved is the file's jackpot plus the difference between the jackpot now and the one
  // loaded. With 200 fed by another node that is 5200 + (5150 - 5000) = 5350; writing this visit's
  // 5150 would lose the other node's coins.
  struct Case {
    const char* label;
    bool won;                                  // this visit hit the jackpot
    std::vector<std::string> fileAtExit;       // empty: the file is gone
    std::vector<std::string> expected;
  };
  const std::vector<std::string> base = installed();
  // Copies the installed lines and replaces those named by their zero-based index, so a row lists
  // just what differs: {7, "5150"} is the jackpot line.
  auto with = [&](std::initializer_list<std::pair<size_t, std::string>> changes) {
    std::vector<std::string> lines = base;
    for (const auto& [line, text] : changes) lines[line] = text;
    return lines;
  };
  // The winner's name is replaced only if this visit won, so Gwen stays when it did not. A jackpot
  // of -40 counts as 0 before the 150 is added. 2147483600 + 150 would pass the largest 32-bit
  // value, so the sum stops at 2147483647 instead of wrapping to a negative jackpot.
  const std::vector<Case> cases = {
      {"nobody else", false, base, with({{7, "5150"}})},
      {"another node fed 200", false, with({{7, "5200"}}), with({{7, "5350"}})},
      {"another node won meanwhile", false, with({{6, "Gwen"}, {7, "90000"}}),
       with({{6, "Gwen"}, {7, "90150"}})},
      {"this visit won", true, with({{7, "5200"}}), with({{6, "Johnny"}, {7, "5350"}})},
      {"the sysop changed other lines", false,
       with({{2, "New Sysop"}, {5, "7"}, {8, "300"}}),
       with({{2, "New Sysop"}, {5, "7"}, {7, "5150"}, {8, "300"}})},
      {"a name longer than its field is kept whole", false,
       with({{2, std::string(70, 'n')}}), with({{2, std::string(70, 'n')}, {7, "5150"}})},
      {"a negative jackpot counts as none", false, with({{7, "-40"}}), with({{7, "150"}})},
      {"the sum stops at the 32-bit limit", false, with({{7, "2147483600"}}),
       with({{7, "2147483647"}})},
      {"a line after the nine is kept", false, [&] { auto l = base; l.push_back("extra"); return l; }(),
       [&] { auto l = with({{7, "5150"}}); l.push_back("extra"); return l; }()},
      {"cut to five lines: the rest from this visit's copy", false,
       std::vector<std::string>(base.begin(), base.begin() + 5), with({{7, "5150"}})},
      {"gone: written anew from this visit's copy", false, {}, with({{7, "5150"}})},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.label);
    TestCasino t;
    t.c.Host.Player.Name = "Johnny";
    std::vector<std::string> start = base;
    WriteBytes(t.module.file("CASINO.DAT"), CrLf(start));
    t.c.Config = ParseCasinoConfig(start);
    // Must be noted before the 150 is added: the change to save is measured from here, and taken
    // afterwards it would be 0.
    t.c.JackpotLoaded = t.c.Config.JackpotAmount;
    t.c.Config.JackpotAmount += 150;
    if (k.won) {
      t.c.Config.JackpotWinner = "Johnny";
      // The flag, together with the name, marks the win; the rows without it must leave the file's
      // winner as it is.
      t.c.JackpotWon = true;
    }
    t.c.ConfigDirty = true;
    // An empty list means that the file is removed. Writing it through CrLf would instead leave a
    // file of no bytes, which is a different case.
    if (k.fileAtExit.empty()) {
      std::filesystem::remove(t.module.file("CASINO.DAT"));
    } else {
      WriteBytes(t.module.file("CASINO.DAT"), CrLf(k.fileAtExit));
    }

    SaveJackpot(t.c);

    EXPECT_EQ(ReadBytes(t.module.file("CASINO.DAT")), CrLf(k.expected));
    EXPECT_FALSE(t.c.ConfigDirty);
    EXPECT_FALSE(FileExists(SystemFileSystem(), t.module.file("CASINO.DAX")));
    // Saving uses up the change, which is what keeps a second save from adding it again.
    EXPECT_FALSE(JackpotChanged(t.c));
    // Saved twice, the change is added once and the winner named once: a
    // win on another node in between stands.
    std::vector<std::string> later = k.expected;
    // In the row this visit won, the file now names Gwen instead of Johnny, so a second save that
    // still remembered the win would show at once.
    later[6] = "Gwen";
    WriteBytes(t.module.file("CASINO.DAT"), CrLf(later));
    SaveJackpot(t.c);
    EXPECT_EQ(ReadBytes(t.module.file("CASINO.DAT")), CrLf(later));
  }
}

TEST_F(ConfigTest, CleanLockFilesDeletesTheModulesLocksOnly) {
  for (const char* name : {"TGCPLAY.DAX", "TGCTIME.DAX", "TGCUSAGE.TXX"})
    LeaveStaleLock(t.module.file(name));
  WriteBytes(t.module.file("TGCPLAY.DAT"), "data");
  // Just as stale as the module's locks, but in the host's directory: that lock belongs to the
  // host and must be neither removed nor counted.
  LeaveStaleLock(t.host.file("PLAYER.DAX"));

  EXPECT_EQ(CleanLockFiles(t.c), 3);

  for (const char* name : {"TGCPLAY.DAX", "TGCTIME.DAX", "TGCUSAGE.TXX"})
    EXPECT_FALSE(FileExists(SystemFileSystem(), t.module.file(name))) << name;
  EXPECT_TRUE(FileExists(SystemFileSystem(), t.module.file("TGCPLAY.DAT")));
  EXPECT_TRUE(FileExists(SystemFileSystem(), t.host.file("PLAYER.DAX")));
  // Nothing is left to erase, so the count is 0 and not a repeat of the first.
  EXPECT_EQ(CleanLockFiles(t.c), 0);
  EXPECT_EQ(t.door.transcript, "");
}

TEST_F(ConfigTest, CleanLockFilesFindsEverySixInAnyLetterCase) {
  // The complete set of lock names the clean-up knows, two of them in small letters to show that
  // the names are looked up without regard to case.
  for (const char* name :
       {"casino.dax", "TGCBACK.DAX", "TGCPLAY.DAX", "tgctime.dax", "TGCUSAGE.TXX", "TGCEDIT.CFX"})
    LeaveStaleLock(t.module.file(name));
  EXPECT_EQ(CleanLockFiles(t.c), 6);
  EXPECT_EQ(CleanLockFiles(t.c), 0);
}

TEST_F(ConfigTest, CleanLockFilesCountsOnlyTheLocksItErased) {
  // A lock left behind that cannot be erased (here a directory) is neither
  // counted nor fatal; the visit goes on.
  std::filesystem::create_directory(t.module.file("TGCTIME.DAX"));
  // Made an hour old, access and modification time alike, so the clean-up does try to erase it; a
  // fresh entry could be spared for its age and the failed removal would go untested.
  timespec hourAgo{time(nullptr) - 3600, 0};
  timespec times[2] = {hourAgo, hourAgo};
  ASSERT_EQ(utimensat(AT_FDCWD, t.module.file("TGCTIME.DAX").c_str(), times, 0), 0);
  LeaveStaleLock(t.module.file("TGCPLAY.DAX"));
  EXPECT_EQ(CleanLockFiles(t.c), 1);
  EXPECT_TRUE(std::filesystem::exists(t.module.file("TGCTIME.DAX")));
  EXPECT_FALSE(FileExists(SystemFileSystem(), t.module.file("TGCPLAY.DAX")));
}

TEST_F(ConfigTest, CleanLockFilesLeavesALockANodeHoldsNow) {
  // Another node is inside TGCPLAY.DAT this moment; a stopped node left
  // CASINO.DAX behind.
  LockFile(t.clock, t.module.file("TGCPLAY.DAT"));
  LeaveStaleLock(t.module.file("CASINO.DAX"));

  EXPECT_EQ(CleanLockFiles(t.c), 1);
  EXPECT_TRUE(FileExists(SystemFileSystem(), t.module.file("TGCPLAY.DAX")));
  EXPECT_FALSE(FileExists(SystemFileSystem(), t.module.file("CASINO.DAX")));
}

// A killed node's locks go at once, fresh as they are, and so do the
// temporary files it left in both directories; a live node's stay.
TEST_F(ConfigTest, CleanLockFilesRemovesWhatAKilledNodeLeftAtOnce) {
  const std::string dead = std::to_string(DeadPid());
  const std::string live = std::to_string(getpid());
  const std::string tag = HostTag(ThisHostName());
  // Written this moment, so its age cannot be what removes it: the owner's process number belongs
  // to this host and no longer runs.
  WriteBytes(t.module.file("TGCPLAY.DAX"), EncodeLockOwner({std::stoi(dead), ThisHostName()}));
  WriteBytes(t.module.file("CASINO.DAX"), EncodeLockOwner(ThisProcessOwner()));
  // The same dead process number under another host's name. A process there cannot be looked up
  // from here, so such a lock has to wait for its timeout.
  WriteBytes(t.module.file("TGCTIME.DAX"), EncodeLockOwner({std::stoi(dead), "elsewhere"}));
  // A temporary name is a dot, the target's name, the host's tag, the process number and a
  // counter. The second one is the temporary file of a temporary file, so the pattern stands in it
  // twice and the name begins with two dots.
  const std::vector<std::string> gone = {
      t.module.file(".CASINO.DAT." + tag + "." + dead + ".3"),
      t.module.file("..TGCBACK.DAT." + tag + "." + dead + ".0." + tag + "." + dead + ".1"),
      t.host.file(".INFO.1." + tag + "." + dead + ".0"),
      t.host.file(".OUT.4." + tag + "." + dead + ".1"),
  };
  // Two belong to this running process. The third has the dead number but another host's tag, so
  // the number says nothing about it here.
  const std::vector<std::string> kept = {
      t.module.file(".TGCUSAGE.TXT." + tag + "." + live + ".0"),
      t.host.file(".INFO.2." + tag + "." + live + ".0"),
      t.host.file(".INFO.3.elsewhere." + dead + ".0"),
  };
  for (const std::string& path : gone) WriteBytes(path, "half");
  for (const std::string& path : kept) WriteBytes(path, "half");

  // The lock TGCPLAY.DAX and the four temporary files make 5: the count covers both kinds and both
  // directories.
  EXPECT_EQ(CleanLockFiles(t.c), 1 + static_cast<int>(gone.size()));
  EXPECT_FALSE(FileExists(SystemFileSystem(), t.module.file("TGCPLAY.DAX")));
  EXPECT_TRUE(FileExists(SystemFileSystem(), t.module.file("CASINO.DAX"))) << "its owner runs";
  EXPECT_TRUE(FileExists(SystemFileSystem(), t.module.file("TGCTIME.DAX")))
      << "another host's, not yet timed out";
  for (const std::string& path : gone) EXPECT_FALSE(FileExists(SystemFileSystem(), path)) << path;
  for (const std::string& path : kept) EXPECT_TRUE(FileExists(SystemFileSystem(), path)) << path;
  // What was kept is kept again, and not counted.
  EXPECT_EQ(CleanLockFiles(t.c), 0);
}

}  // namespace
