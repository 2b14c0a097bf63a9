#include "common/files.h"
#include "common/text_files.h"
#include "platform/system/program_end.h"
#include "tests/common/disk_test_helpers.h"
#include "tests/support/fakes.h"
#include "tests/support/planted_link.h"

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <filesystem>
#include <set>

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {


TEST(TextFiles, ReadsCrLfAndLfLines) {
  struct Case {
    std::string bytes;
    std::vector<std::string> lines;
  } cases[] = {
      {"", {}},
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\nb\n", {"a", "b"}},
      {"a\r\nb", {"a", "b"}},  // a last line without its line end still counts
      {"a\r\n\r\n\nb", {"a", "", "", "b"}},
      {"x\ry\r\n", {"x\ry"}},  // a lone CR is part of the line
      {"\xC9\xCD\r\n", {"\xC9\xCD"}},
  };
  TempDir dir;
  for (const Case& c : cases) {
    WriteBytes(dir.file("LINES.TXT"), c.bytes);
    EXPECT_EQ(ReadTextLines(SystemFileSystem(), dir.file("LINES.TXT")), c.lines)
        << "bytes=" << c.bytes;
  }
}

TEST(TextFiles, AMissingFileIsAnIoErrorNamingIt) {
  TempDir dir;
  try {
    ReadTextLines(SystemFileSystem(), dir.file("CASINO.DAT"));
    FAIL() << "no IoError";
  } catch (const IoError& e) {
    EXPECT_EQ(e.Code, ENOENT);
    EXPECT_EQ(e.Path, dir.file("CASINO.DAT"));
    EXPECT_NE(std::string(e.what()).find(dir.file("CASINO.DAT")), std::string::npos) << e.what();
  }
}

TEST(TextFiles, WritesCrLfLinesReplacingTheWholeFile) {
  TempDir dir;
  WriteBytes(dir.file("TGCUSAGE.TXT"), std::string(500, 'o'));
  chmod(dir.file("TGCUSAGE.TXT").c_str(), 0640);
  WriteTextLinesAtomically(SystemFileSystem(), dir.file("TGCUSAGE.TXT"), {"one", "", "three"});
  EXPECT_EQ(ReadBytes(dir.file("TGCUSAGE.TXT")), "one\r\n\r\nthree\r\n");
  struct stat st{};
  ASSERT_EQ(stat(dir.file("TGCUSAGE.TXT").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(Entries(dir), std::set<std::string>{"TGCUSAGE.TXT"});  // no temporary file left

  WriteTextLinesAtomically(SystemFileSystem(), dir.file("NEW.TXT"), {});
  EXPECT_TRUE(FileExists(SystemFileSystem(), dir.file("NEW.TXT")));
  EXPECT_EQ(ReadBytes(dir.file("NEW.TXT")), "");
}

// A link planted in the file's place is replaced by the new file, which
// takes nothing of the file the link led to: not its bytes, not its
// permissions (a world-writable victim must not make a world-writable file).
TEST(TextFiles, ARewriteReplacesAPlantedLinkAndTakesNothingOfItsTarget) {
  for (Plant plant : AllPlants) {
    SCOPED_TRACE(NameOf(plant));
    TempDir dir, elsewhere;
    PlantedLink link = PlantLink(dir.file("CASINO.DAT"), elsewhere.str(), plant);
    if (plant != Plant::DanglingLink) chmod(link.Victim.c_str(), 0666);
    mode_t mask = umask(022);
    WriteTextLinesAtomically(SystemFileSystem(), dir.file("CASINO.DAT"), {"new"});
    umask(mask);
    EXPECT_TRUE(VictimUntouched(link));
    EXPECT_EQ(NameAfterRun(link), NameAfter::Replaced);
    EXPECT_EQ(ReadBytes(dir.file("CASINO.DAT")), "new\r\n");
    struct stat st {};
    ASSERT_EQ(stat(dir.file("CASINO.DAT").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0644u);
  }
}

TEST(TextFiles, AFailedRewriteThrowsAndKeepsTheOldFile) {
  TempDir dir;
  WriteBytes(dir.file("afile"), "a file, not a directory");
  try {
    WriteFileAtomically(SystemFileSystem(), dir.file("afile/CASINO.DAT"), "x");
    FAIL() << "no IoError";
  } catch (const IoError& e) {
    EXPECT_EQ(e.Code, ENOTDIR);
    EXPECT_EQ(e.Path, dir.file("afile/CASINO.DAT"));
  }

  // The disk fills up half-way through the new contents.
  WriteBytes(dir.file("CASINO.DAT"), "old\r\n");
  try {
    FileSizeLimit limit(1000);
    WriteFileAtomically(SystemFileSystem(), dir.file("CASINO.DAT"), std::string(5000, 'n'));
    FAIL() << "no IoError";
  } catch (const IoError& e) {
    EXPECT_EQ(e.Code, EFBIG);
    EXPECT_EQ(e.Path, dir.file("CASINO.DAT"));
    EXPECT_NE(std::string(e.what()).find(dir.file("CASINO.DAT")), std::string::npos) << e.what();
  }
  EXPECT_EQ(ReadBytes(dir.file("CASINO.DAT")), "old\r\n");
  EXPECT_EQ(Entries(dir), (std::set<std::string>{"CASINO.DAT", "afile"}));
}

TEST(TextFiles, AWriteProtectedDirectoryRefusesTheRewrite) {
  if (geteuid() == 0) GTEST_SKIP() << "permission bits do not stop root; the other rewrite failures are tested";
  TempDir dir;
  fs::create_directory(dir.path() / "ro");
  WriteBytes(dir.file("ro/CASINO.DAT"), "old\r\n");
  chmod(dir.file("ro").c_str(), 0555);
  EXPECT_THROW(WriteFileAtomically(SystemFileSystem(), dir.file("ro/CASINO.DAT"), "new\r\n"),
               IoError);
  chmod(dir.file("ro").c_str(), 0755);
  EXPECT_EQ(ReadBytes(dir.file("ro/CASINO.DAT")), "old\r\n");
}

}  // namespace

namespace {

// Whichever step of a replacement fails (the temporary file's creation, a
// write, its sync, its close, the rename over the old file), the error is
// that step's and names the file, the old file stays as it was, and no
// temporary file is left.
TEST(TextFiles, AReplacementFailingAtAnyStepKeepsTheOldFileAndNoTemporary) {
  struct Case {
    DiskCall call;
    int error;
  } cases[] = {
      {DiskCall::Open, EACCES}, {DiskCall::Write, ENOSPC}, {DiskCall::Sync, EIO},
      {DiskCall::Close, EIO},   {DiskCall::Rename, EROFS},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(NameOf(k.call));
    TempDir dir;
    WriteBytes(dir.file("CASINO.DAT"), "old\r\n");
    FaultyFileSystem disk(SystemFileSystem());
    disk.Fail(k.call, "CASINO.DAT", k.error);
    try {
      WriteTextLinesAtomically(disk, dir.file("CASINO.DAT"), {"new"});
      ADD_FAILURE() << "no IoError";
    } catch (const IoError& e) {
      EXPECT_EQ(e.Code, k.error);
      EXPECT_EQ(e.Path, dir.file("CASINO.DAT"));
    }
    EXPECT_EQ(disk.Failures().size(), 1u);
    EXPECT_EQ(ReadBytes(dir.file("CASINO.DAT")), "old\r\n");
    EXPECT_EQ(Entries(dir), std::set<std::string>{"CASINO.DAT"});
  }
}

// A read that fails is an IoError naming the file, never a file read as
// shorter than it is.
TEST(TextFiles, AReadThatFailsIsAnIoError) {
  TempDir dir;
  WriteBytes(dir.file("CASINO.DAT"), std::string(200'000, 'x'));
  FaultyFileSystem disk(SystemFileSystem());
  disk.FailOnce(DiskCall::Read, "CASINO.DAT", EIO);
  try {
    ReadTextLines(disk, dir.file("CASINO.DAT"));
    ADD_FAILURE() << "no IoError";
  } catch (const IoError& e) {
    EXPECT_EQ(e.Code, EIO);
    EXPECT_EQ(e.Path, dir.file("CASINO.DAT"));
  }
  // Failing once, the next read goes through.
  EXPECT_EQ(ReadWholeFile(disk, dir.file("CASINO.DAT")).size(), 200'000u);
}

}  // namespace
