#include "casino/host/host_files.h"
#include "common/files.h"
#include "common/text_files.h"
#include "platform/system/program_end.h"
#include "tests/host/host_fixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

std::string Crlf(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& line : lines) out += line + "\r\n";
  return out;
}

std::vector<std::string> InfoLines(const std::string& record) {
  return {record, "AB",    "RIP NO",   "FAIRY YES", "60",         "Kim Dale of the Long Valley Road",
          "Kim",  "Dale",  "0",        "33600",     "57600",      "TARNHOST",
          "Status: in town", "CLEAN MODE OFF"};
}

struct HostFiles : ::testing::Test {
  TestCasino t;
  HostFiles() { t.c.Host.Node = 1; }
  std::string InfoFile() { return t.host.file("INFO.1"); }
  std::string PlayerFile() { return t.host.file("PLAYER.DAT"); }
  // The INFO file read, and its values handed to the door as the program
  // opens it with them.
  void ReadInfoIntoDoor() {
    ReadNodeInfoFile(t.c);
    FillDoorSession(t.c.Host.Info, t.door.session);
  }
};

TEST_F(HostFiles, InfoLineSelectsTheRecordByItsLowEightBits) {
  struct Case {
    std::string line;
    int records;
    uint32_t firstByte;
  };
  // 300 keeps its low eight bits, 300 - 256 = 44, and record 44 starts at byte 44 * 236 = 10,384.
  // Records count from 0, so a file of 45 just reaches it.
  const std::vector<Case> cases = {{"7", 9, 1652}, {"300", 45, 44 * 236}};
  for (const Case& k : cases) {
    SCOPED_TRACE("line 1 " + k.line);
    const std::string file = PatternPlayerFile(k.records);
    WriteBytes(PlayerFile(), file);
    WriteBytes(InfoFile(), Crlf(InfoLines(k.line)));
    // Cleared so that the assertion below proves a load in this pass and not in the one before.
    t.c.Host.Loaded = false;
    ReadInfoIntoDoor();
    ASSERT_TRUE(t.c.Host.Loaded);
    uint32_t record = k.firstByte / 236;
    EXPECT_EQ(t.c.Host.Player.Name, "Player " + std::to_string(record));
    std::string loaded = EncodeHostPlayer(t.c.Host.Player);
    EXPECT_EQ(loaded, file.substr(k.firstByte, 236));  // bytes firstByte .. firstByte + 235
  }
}

TEST_F(HostFiles, ReadNodeInfoHandsTheKitItsSessionValues) {
  WriteBytes(PlayerFile(), PatternPlayerFile(9));
  WriteBytes(InfoFile(), Crlf(InfoLines("7")));
  t.door.session.Node = 1;
  ReadInfoIntoDoor();
  const DoorSession& s = t.door.session;
  EXPECT_EQ(s.CallerName, "Kim Dale of the Long Valley Ro");  // first 30
  EXPECT_EQ(s.CallerAlias, "Kim Dale of the Long");           // first 20
  EXPECT_EQ(s.MinutesAtEntry, 60);
  EXPECT_EQ(s.Port, 0);
  EXPECT_TRUE(s.Local);
  EXPECT_EQ(s.PortRate, 57600);
  EXPECT_EQ(s.Node, 1);
}

TEST_F(HostFiles, FillDoorSessionMakesAVisitRemoteOnlyForANonZeroPort) {
  struct Case {
    int16_t port;
    bool local;
  };
  for (const Case& k : std::vector<Case>{{0, true}, {1, false}, {-1, false}}) {
    NodeInfo info;
    info.Port = k.port;
    DoorSession s;
    // Starts as the opposite of the expected value, so the case passes only if FillDoorSession
    // sets it. Port -1 counts as remote: what matters is being different from zero, not being
    // above it.
    s.Local = !k.local;
    FillDoorSession(info, s);
    EXPECT_EQ(s.Local, k.local) << "port " << k.port;
    EXPECT_EQ(s.Port, k.port);
  }
}

TEST_F(HostFiles, ReadNodeInfoFileNeedsNoKit) {
  WriteBytes(PlayerFile(), PatternPlayerFile(9));
  WriteBytes(InfoFile(), Crlf(InfoLines("3")));
  DetachDoor(t.c.screen);
  ReadNodeInfoFile(t.c);
  EXPECT_EQ(t.c.Host.Player.Name, "Player 3");
  EXPECT_EQ(t.c.Host.Info.PortRate, 57600);
}

TEST_F(HostFiles, InfoFileIsFoundInAnyLetterCase) {
  WriteBytes(t.host.file("player.dat"), PatternPlayerFile(9));
  WriteBytes(t.host.file("info.1"), Crlf(InfoLines("2")));
  ReadInfoIntoDoor();
  EXPECT_EQ(t.c.Host.Player.Name, "Player 2");
}

TEST_F(HostFiles, OnlyTheFirstFourteenLinesCount) {
  WriteBytes(PlayerFile(), PatternPlayerFile(9));
  std::vector<std::string> lines = InfoLines("1");
  lines.push_back("an extra line");
  WriteBytes(InfoFile(), Crlf(lines));
  ReadInfoIntoDoor();
  WriteNodeInfo(t.c);
  lines.pop_back();
  EXPECT_EQ(ReadBytes(InfoFile()), Crlf(lines));
}

// A missing INFO file ends the program, while a missing PLAYER.DAT or a record past its end is
// reported as an IoError.
TEST_F(HostFiles, MissingInfoFileIsFatalAndLoadsNothing) {
  const std::string before = PatternPlayerFile(3);
  WriteBytes(PlayerFile(), before);
  EXPECT_THROW(ReadInfoIntoDoor(), ProgramEnd);
  EXPECT_NE(t.door.transcript.find("ERROR: Error1 opening " + t.host.file("INFO.1") +
                                   " File, screaching to program halt!"),
            std::string::npos)
      << t.door.transcript;
  EXPECT_FALSE(t.c.Host.Loaded);
  EXPECT_EQ(ReadBytes(PlayerFile()), before);
}

// With no door attached the message goes to standard error, and the exit code is ENOENT, the
// system's code for a file that does not exist.
TEST_F(HostFiles, MissingInfoFileBeforeTheKitOpensGoesToTheConsole) {
  DetachDoor(t.c.screen);
  testing::internal::CaptureStderr();
  try {
    ReadNodeInfoFile(t.c);
    FAIL() << "went on without an INFO file";
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(end.ExitCode, ENOENT);
  }
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "ERROR: Error1 opening " + t.host.file("INFO.1") + " File, screaching to program halt!\n");
  EXPECT_FALSE(t.c.Host.Loaded);
}

TEST_F(HostFiles, TwelveLineInfoIsWrittenBackWithFourteen) {
  WriteBytes(PlayerFile(), PatternPlayerFile(9));
  std::vector<std::string> lines = InfoLines("4");
  lines.resize(12);
  WriteBytes(InfoFile(), Crlf(lines));
  ReadInfoIntoDoor();
  EXPECT_TRUE(t.c.Host.Info.CleanMode);
  WriteNodeInfo(t.c);
  EXPECT_EQ(ReadBytes(InfoFile()), Crlf({"4", "AB", "RIP NO", "FAIRY YES", "60",
                                         "Kim Dale of the Long Valley Road", "Kim", "Dale", "0",
                                         "33600", "57600", "TARNHOST", "", "CLEAN MODE ON"}));
}

TEST_F(HostFiles, LowerCaseRipYesIsWrittenBackNormalised) {
  WriteBytes(PlayerFile(), PatternPlayerFile(9));
  std::vector<std::string> lines = InfoLines("4");
  lines[2] = "rip yes";
  lines[3] = "fairy no";
  WriteBytes(InfoFile(), Crlf(lines));
  ReadInfoIntoDoor();
  EXPECT_TRUE(t.c.Host.Info.Rip);
  WriteNodeInfo(t.c);
  std::vector<std::string> back = ReadTextLines(SystemFileSystem(), InfoFile());
  ASSERT_EQ(back.size(), 14u);
  EXPECT_EQ(back[2], "RIP YES");
  EXPECT_EQ(back[3], "FAIRY NO");
}

TEST_F(HostFiles, MinutesWrittenBackAreLineFiveLessTheMinutesUsed) {
  struct Case {
    const char* what;
    std::string line5;
    int64_t elapsedMs;
    int adjusted;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"10:59 used, sysop added 5", "60", (10 * 60 + 59) * 1000, 5, "55"},
      {"nothing used", "60", 59 * 1000, 0, "60"},
      {"kit capped a long entry at 180", "300", 30 * 60 * 1000, 0, "270"},
      {"sysop took 5", "60", 0, -5, "55"},
      // The kit ends a visit when its time runs out; more than the host
      // gave cannot be left negative in the file.
      {"more used than given", "3", 5 * 60 * 1000, 0, "0"},
      // Line 5 is an unsigned count: above 32,767, and a missing line,
      // which reads as 65,535.
      {"40,000 given", "40000", 2 * 60 * 1000, 0, "39998"},
      {"missing line 5", "", 2 * 60 * 1000, 0, "65533"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    WriteBytes(PlayerFile(), PatternPlayerFile(9));
    std::vector<std::string> lines = InfoLines("4");
    lines[4] = k.line5;
    WriteBytes(InfoFile(), Crlf(lines));
    ReadInfoIntoDoor();
    t.door.session.MinutesAtEntry = std::min(t.door.session.MinutesAtEntry, 180);  // as the kit does
    t.door.adjustedMinutes = 0;
    // The count restarts at the present time, since the clock runs on from case to case.
    t.door.countFromMs = t.clock.MonotonicMs();
    t.clock.Advance(k.elapsedMs);
    t.door.adjustedMinutes += k.adjusted;
    WriteNodeInfo(t.c);
    std::vector<std::string> back = ReadTextLines(SystemFileSystem(), InfoFile());
    ASSERT_EQ(back.size(), 14u);
    EXPECT_EQ(back[4], k.expected);
  }
}

TEST_F(HostFiles, WriteNodeInfoCreatesAMissingFile) {
  t.c.Host.Info = ParseNodeInfo(InfoLines("9"));
  t.door.session.MinutesAtEntry = 60;
  WriteNodeInfo(t.c);
  EXPECT_EQ(ReadBytes(InfoFile()), Crlf({"9", "AB", "RIP NO", "FAIRY YES", "60",
                                         "Kim Dale of the Long Valley Road", "Kim", "Dale", "0",
                                         "33600", "57600", "TARNHOST", "Status: in town",
                                         "CLEAN MODE OFF"}));
}

// Records 0 to 2 fill the file, so record 3 would start exactly at its end, byte 708. Loaded must
// stay false, because a later save goes by it.
TEST_F(HostFiles, RecordPastTheEndIsAnErrorNamingPlayerDat) {
  WriteBytes(PlayerFile(), PatternPlayerFile(3));
  WriteBytes(InfoFile(), Crlf(InfoLines("3")));
  try {
    ReadInfoIntoDoor();
    FAIL() << "record 3 of a 3-record file was read";
  } catch (const IoError& e) {
    EXPECT_EQ(e.Path, PlayerFile());
    EXPECT_NE(std::string(e.what()).find(PlayerFile()), std::string::npos) << e.what();
  }
  EXPECT_FALSE(t.c.Host.Loaded);
}

TEST_F(HostFiles, MissingPlayerDatIsAnErrorNamingIt) {
  t.c.Host.Info.RecordNumber = 0;
  try {
    LoadHostPlayer(t.c);
    FAIL() << "loaded from a missing PLAYER.DAT";
  } catch (const IoError& e) {
    EXPECT_EQ(e.Path, PlayerFile());
  }
}

// Record 2 exists and a player is filled in, so the unset Loaded flag is what holds the save back.
// Without that rule, a program ending early could put a made-up record over a real one.
TEST_F(HostFiles, SaveBeforeAnyLoadLeavesPlayerDatUntouched) {
  const std::string before = PatternPlayerFile(5);
  WriteBytes(PlayerFile(), before);
  t.c.Host.Info.RecordNumber = 2;
  t.c.Host.Player = SanePlayer("Nobody");
  SaveHostPlayer(t.c, Durability::OnDisk);
  EXPECT_EQ(ReadBytes(PlayerFile()), before);
}

TEST_F(HostFiles, SaveWritesTheRecordInPlaceAndLeavesNoLock) {
  std::string file = PatternPlayerFile(5);
  WriteBytes(PlayerFile(), file);
  t.c.Host.Info.RecordNumber = 2;
  LoadHostPlayer(t.c);
  t.c.Host.Player.GoldInHand = 1234;
  SaveHostPlayer(t.c, Durability::OnDisk);
  file.replace(2 * 236, 236, EncodeHostPlayer(t.c.Host.Player));
  EXPECT_EQ(ReadBytes(PlayerFile()), file);
  EXPECT_FALSE(FileExists(SystemFileSystem(), t.host.file("PLAYER.DAX")));
}

// Decoding and encoding again must give back each of the 236 bytes, or a visit that changes
// nothing would still alter the host's record.
TEST_F(HostFiles, LoadThenSaveIsByteExact) {
  const std::string file = PatternPlayerFile(5);
  WriteBytes(PlayerFile(), file);
  t.c.Host.Info.RecordNumber = 4;
  LoadHostPlayer(t.c);
  SaveHostPlayer(t.c, Durability::OnDisk);
  EXPECT_EQ(ReadBytes(PlayerFile()), file);
}

TEST_F(HostFiles, CommitWritesOnlyThatRecordWithOnNowSet) {
  std::string file = PatternPlayerFile(6);
  // On_Now is byte 170 of a record, so for record 3 it lies at 708 + 170 = 878. It starts at 0
  // here, so the 1 found in the file afterwards must come from the commit.
  file[3 * 236 + 170] = 0;  // not marked on-line
  WriteBytes(PlayerFile(), file);
  t.c.Host.Info.RecordNumber = 3;
  CommitHostPlayer(t.c, Durability::OnDisk);  // loads first
  EXPECT_TRUE(t.c.Host.Loaded);
  EXPECT_EQ(t.c.Host.Player.On_Now, 1);
  std::string expected = file;
  expected[3 * 236 + 170] = 1;
  EXPECT_EQ(ReadBytes(PlayerFile()), expected);

  // The record is loaded by now, so this commit must not read it again: that would throw away the
  // new Gems value. The bytes before and after it are compared to show that the other records are
  // left alone.
  t.c.Host.Player.Gems = 77;
  CommitHostPlayer(t.c, Durability::OnDisk);
  std::string after = ReadBytes(PlayerFile());
  EXPECT_EQ(after.substr(0, 3 * 236), file.substr(0, 3 * 236));
  EXPECT_EQ(after.substr(4 * 236), file.substr(4 * 236));
  EXPECT_EQ(DecodeHostPlayer(after.substr(3 * 236, 236)).Gems, 77);
}

// A MarriedTo of 0 or more names a player record, and 0 is a real one, not a sign for none. At -1
// the sex picks a file, MARRAGE.DAT for 0 and MARBARD.DAT for 5, and a fixed name comes back if
// the number in that file is the player's own record, 4 here. The remaining cases give a single
// blank.
TEST_F(HostFiles, SpouseName) {
  struct Case {
    const char* what;
    int16_t marriedTo;
    uint8_t sex;
    const char* marrage;  // nullptr: no file
    const char* marbard;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"married to record 3", 3, 0, "4\r\n", "4\r\n", "Player 3"},
      {"married to record 0", 0, 5, nullptr, nullptr, "Player 0"},
      {"male, MARRAGE.DAT names him", -1, 0, "4\r\n", "1\r\n", "Vizida"},
      {"male, MARRAGE.DAT names another", -1, 0, "2\r\n", "4\r\n", " "},
      {"female, MARBARD.DAT names her", -1, 5, "1\r\n", "4\r\n", "Tam Lyren"},
      {"female, MARBARD.DAT names another", -1, 5, "4\r\n", "2\r\n", " "},
      {"other sex", -1, 3, "4\r\n", "4\r\n", " "},
      {"no marriage file", -1, 0, nullptr, "4\r\n", " "},
      {"number with blanks and no line end", -1, 0, " 4 ", nullptr, "Vizida"},
      {"LF-only line", -1, 5, nullptr, "4\nmore\n", "Tam Lyren"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    // A new casino for each case keeps the marriage files of one case from being found by the
    // next, which matters where nullptr asks for no file.
    TestCasino t2;
    WriteBytes(t2.host.file("PLAYER.DAT"), PatternPlayerFile(6));
    if (k.marrage) WriteBytes(t2.host.file("MARRAGE.DAT"), k.marrage);
    if (k.marbard) WriteBytes(t2.host.file("MARBARD.DAT"), k.marbard);
    t2.c.Host.Info.RecordNumber = 4;
    t2.c.Host.Player = SanePlayer("Player 4");
    t2.c.Host.Player.MarriedTo = k.marriedTo;
    t2.c.Host.Player.Sex = k.sex;
    EXPECT_EQ(FindSpouseName(t2.c), k.expected);
    EXPECT_FALSE(FileExists(SystemFileSystem(), t2.host.file("PLAYER.DAX")));
    EXPECT_FALSE(FileExists(SystemFileSystem(), t2.host.file("MARRAGE.DAX")));
    EXPECT_FALSE(FileExists(SystemFileSystem(), t2.host.file("MARBARD.DAX")));
  }
}

// An empty file reads as the number 0 and so matches the player in record 0, whereas a file that
// is absent matches nobody.
TEST_F(HostFiles, EmptyMarriageFileNamesRecordZero) {
  struct Case {
    uint8_t record;
    std::string expected;
  };
  for (const Case& k : std::vector<Case>{{0, "Vizida"}, {1, " "}}) {
    TestCasino t2;
    WriteBytes(t2.host.file("MARRAGE.DAT"), "");
    t2.c.Host.Info.RecordNumber = k.record;
    t2.c.Host.Player.MarriedTo = -1;
    t2.c.Host.Player.Sex = 0;
    EXPECT_EQ(FindSpouseName(t2.c), k.expected) << "record " << int(k.record);
  }
}

TEST_F(HostFiles, MarriageFileThatIsNotANumberIsAnErrorNamingIt) {
  WriteBytes(t.host.file("MARBARD.DAT"), "Tam\r\n");
  t.c.Host.Player.MarriedTo = -1;
  t.c.Host.Player.Sex = 5;
  try {
    FindSpouseName(t.c);
    FAIL() << "a name read as a record number";
  } catch (const IoError& e) {
    EXPECT_EQ(e.Path, t.host.file("MARBARD.DAT"));
  }
  // The lock has to go on the error path too, or it would stay behind after the exception.
  EXPECT_FALSE(FileExists(SystemFileSystem(), t.host.file("MARBARD.DAX")));
}

TEST_F(HostFiles, SpouseRecordPastTheEndIsAnError) {
  WriteBytes(PlayerFile(), PatternPlayerFile(3));
  t.c.Host.Player.MarriedTo = 9;
  EXPECT_THROW(FindSpouseName(t.c), IoError);
}

TEST_F(HostFiles, OutFileIsNamedByTheRecordNumber) {
  t.c.Host.Info.RecordNumber = 12;
  t.c.Host.Player.Name = "Aldan";
  WriteOutFile(t.c, "`%is visiting the `$TARN Gambling Casino `%IGM.");
  EXPECT_EQ(ReadBytes(t.host.file("OUT.12")),
            "`%is visiting the `$TARN Gambling Casino `%IGM.\r\n \r\n"
            "  OUT file in use by warrior:  Aldan\r\n");
  // The name checked is the file's own with its last character turned into X, as PLAYER.DAX is for
  // PLAYER.DAT.
  EXPECT_FALSE(FileExists(SystemFileSystem(), t.host.file("OUT.1X")));
}

// FinishNodeInfo saves the player only when a record was loaded and the exit did not complete.
// With ExitCompleted set, the 4321 in memory must stay out of the file; with nothing loaded, there
// is no record to put back. In all three cases INFO.1 is written with fourteen lines, 1,200 ms
// pass and the screen ends up blank.
TEST_F(HostFiles, FinishSavesTheRecordWhenExitDidNotComplete) {
  struct Case {
    bool exitCompleted;
    bool loaded;
    bool saved;
  };
  for (const Case& k : std::vector<Case>{{false, true, true}, {true, true, false}, {false, false, false}}) {
    SCOPED_TRACE("completed " + std::to_string(k.exitCompleted) + " loaded " + std::to_string(k.loaded));
    TestCasino t2;
    t2.c.Host.Node = 1;
    const std::string file = PatternPlayerFile(4);
    WriteBytes(t2.host.file("PLAYER.DAT"), file);
    t2.c.Host.Info = ParseNodeInfo(InfoLines("2"));
    t2.door.session.MinutesAtEntry = 60;
    if (k.loaded) LoadHostPlayer(t2.c);
    t2.c.Host.Player.GoldInHand = 4321;
    t2.c.Flags.ExitCompleted = k.exitCompleted;
    t2.door.Write("farewell");
    FinishNodeInfo(t2.c);
    EXPECT_EQ(DecodeHostPlayer(ReadBytes(t2.host.file("PLAYER.DAT")).substr(2 * 236, 236)).GoldInHand == 4321,
              k.saved);
    EXPECT_EQ(ReadTextLines(SystemFileSystem(), t2.host.file("INFO.1")).size(), 14u);
    EXPECT_EQ(t2.clock.SleptMs(), 1200);
    EXPECT_EQ(t2.door.screen.Text(), "");
  }
}

}  // namespace
