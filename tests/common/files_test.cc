#include "common/files.h"
#include "common/paths.h"
#include "common/record_files.h"
#include "common/tally.h"
#include "common/text_files.h"
#include "platform/system/program_end.h"
#include "tests/support/fakes.h"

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

// Files of this process may not grow past limit bytes while it lives: the one
// way to make a write fail that works for root as well.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t limit) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    oldHandler_ = signal(SIGXFSZ, SIG_IGN);
    rlimit lower = saved_;
    lower.rlim_cur = limit;
    setrlimit(RLIMIT_FSIZE, &lower);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    signal(SIGXFSZ, oldHandler_);
  }

 private:
  rlimit saved_{};
  sighandler_t oldHandler_;
};

std::set<std::string> Entries(const TempDir& dir) {
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(dir.path())) names.insert(e.path().filename().string());
  return names;
}

std::string Pattern(size_t size) {
  std::string s(size, '\0');
  for (size_t i = 0; i < size; ++i) s[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
  return s;
}

}  // namespace

TEST(UpdateTally, CutsGainsAtTheCeiling) {
  struct Case {
    int32_t current, gain, ceiling, expected;
  } cases[] = {
      {1'999'999'000, 5'000, 2'000'000'000, 1'000},
      {32'000, 10, 32'000, 0},
      {32'005, 10, 32'000, -5},
      {100, 50, 32'000, 50},
      {31'990, 10, 32'000, 10},
      {31'991, 10, 32'000, 9},
      // Gains whose 32-bit sum would wrap past INT32_MAX.
      {1'500'000'000, 1'500'000'000, 2'000'000'000, 500'000'000},
      {100, INT32_MAX, 2'000'000'000, 1'999'999'900},
      {INT32_MAX - 5, 100, INT32_MAX, 5},
      {INT32_MAX, INT32_MAX, INT32_MAX, 0},
      // Losses: taken whole while the statistic stays within 32 bits.
      {500, -100, 32'000, -100},
      {100, -200, 32'000, -200},
      {32'005, -3, 32'000, -5},
      {32'000, -10, 32'000, 0},
      {INT32_MIN + 10, -100, 0, -10},
      {-100, 50, 32'000, 50},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(UpdateTally(c.current, c.gain, c.ceiling), c.expected)
        << "current=" << c.current << " gain=" << c.gain << " ceiling=" << c.ceiling;
  }
}

TEST(UpdateTally, APositiveGainEndsAtTheSumOrTheCeilingWhicheverIsLower) {
  const int32_t values[] = {0, 1, 999, 31'999, 32'000, 32'001, 1'000'000'000, 1'999'999'999,
                            2'000'000'000, 2'000'000'001, INT32_MAX};
  for (int32_t ceiling : {int32_t{32'000}, int32_t{2'000'000'000}}) {
    for (int32_t current : values) {
      for (int32_t gain : values) {
        int64_t after = int64_t{current} + UpdateTally(current, gain, ceiling);
        EXPECT_EQ(after, std::min<int64_t>(int64_t{current} + gain, ceiling))
            << "current=" << current << " gain=" << gain << " ceiling=" << ceiling;
      }
    }
  }
}

TEST(Paths, AddBackslashTerminatesADirectoryOnce) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"", ""},           {"/tarn", "/tarn/"}, {"/tarn/", "/tarn/"},
      {"C:\\TARN\\", "C:\\TARN\\"}, {"C:", "C:"}, {"tarn", "tarn/"},
  };
  for (const Case& c : cases) EXPECT_EQ(AddBackslash(c.in), c.out) << "in=" << c.in;
}

TEST(Paths, DirectoryOfKeepsTheTrailingSeparator) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"/bbs/tarn/PLAYER.DAT", "/bbs/tarn/"},
      {"/bbs/tarn/", "/bbs/tarn/"},
      {"/PLAYER.DAT", "/"},
      {"PLAYER.DAT", ""},
      {"sub/PLAYER.DAT", "sub/"},
  };
  for (const Case& c : cases) EXPECT_EQ(DirectoryOf(c.in), c.out) << "in=" << c.in;
}

TEST(ResolveName, FindsAFileWhateverTheCaseOfItsName) {
  TempDir dir;
  WriteBytes(dir.file("player.dat"), "lower");
  EXPECT_EQ(ResolveName(dir.file("PLAYER.DAT")), dir.file("player.dat"));
  EXPECT_EQ(ResolveName(dir.file("Player.Dat")), dir.file("player.dat"));
  EXPECT_EQ(ResolveName(dir.file("player.dat")), dir.file("player.dat"));
}

TEST(ResolveName, PrefersTheExactNameAndOtherwiseTheSameSpellingEveryTime) {
  TempDir dir;
  WriteBytes(dir.file("casino.dat"), "a");
  WriteBytes(dir.file("Casino.dat"), "b");
  EXPECT_EQ(ResolveName(dir.file("casino.dat")), dir.file("casino.dat"));
  EXPECT_EQ(ResolveName(dir.file("CASINO.DAT")), dir.file("Casino.dat"));  // "C" sorts before "c"
}

TEST(ResolveName, GivesTheNameAsWrittenWhenNothingMatches) {
  TempDir dir;
  fs::create_directory(dir.path() / "Sub");
  WriteBytes(dir.file("Sub/player.dat"), "x");
  WriteBytes(dir.file("PLAYER.DA"), "x");
  // Directories are never case-folded.
  EXPECT_EQ(ResolveName(dir.file("SUB/PLAYER.DAT")), dir.file("SUB/PLAYER.DAT"));
  EXPECT_EQ(ResolveName(dir.file("CASINO.DAT")), dir.file("CASINO.DAT"));
  EXPECT_EQ(ResolveName(dir.file("missing/CASINO.DAT")), dir.file("missing/CASINO.DAT"));
  EXPECT_EQ(ResolveName(dir.str()), dir.str());
}

TEST(ResolveName, TheFileHelpersUseIt) {
  TempDir dir;
  WriteBytes(dir.file("player.dat"), "0123456789");
  WriteBytes(dir.file("casino.dat"), "old\r\n");
  EXPECT_TRUE(FileExists(dir.file("PLAYER.DAT")));
  EXPECT_TRUE(FileOpenable(dir.file("PLAYER.DAT")));
  EXPECT_EQ(ReadRecord(dir.file("PLAYER.DAT"), 1, 5), "56789");
  EXPECT_EQ(RecordCount(dir.file("PLAYER.DAT"), 5), 2u);
  WriteRecord(dir.file("PLAYER.DAT"), 0, "abcde");
  EXPECT_EQ(ReadBytes(dir.file("player.dat")), "abcde56789");
  WriteTextLinesAtomically(dir.file("CASINO.DAT"), {"new"});
  EXPECT_EQ(ReadBytes(dir.file("casino.dat")), "new\r\n");
  EXPECT_EQ(ReadTextLines(dir.file("CASINO.DAT")), std::vector<std::string>{"new"});
  EXPECT_EQ(Entries(dir), (std::set<std::string>{"casino.dat", "player.dat"}));
}

TEST(FileTests, ExistsCountsEveryKindOfEntryButOnlyFilesOpen) {
  TempDir dir;
  WriteBytes(dir.file("FILE.DAT"), "x");
  fs::create_directory(dir.path() / "SUBDIR");
  fs::create_symlink(dir.path() / "NOWHERE", dir.path() / "DANGLING");
  struct Case {
    const char* name;
    bool exists, openable;
  } cases[] = {
      {"FILE.DAT", true, true},
      {"SUBDIR", true, false},
      {"DANGLING", true, false},
      {"MISSING.DAT", false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FileExists(dir.file(c.name)), c.exists) << c.name;
    EXPECT_EQ(FileOpenable(dir.file(c.name)), c.openable) << c.name;
  }
}

TEST(DeleteFile, ErasesAnOpenableFileAndLeavesAMissingOneAlone) {
  TempDir dir;
  WriteBytes(dir.file("OUT.1"), "x");
  WriteBytes(dir.file("KEEP.DAT"), "x");
  DeleteFile(dir.file("OUT.1"));
  DeleteFile(dir.file("GONE.DAT"));
  EXPECT_EQ(Entries(dir), std::set<std::string>{"KEEP.DAT"});
}

TEST(TryDeleteFile, ReportsMissingErasedAndFailed) {
  TempDir dir;
  WriteBytes(dir.file("KEEP.DAT"), "keep");
  WriteBytes(dir.file("OLD.DAT"), "x");
  fs::create_directory(dir.path() / "ADIR.DAT");

  EXPECT_EQ(TryDeleteFile(dir.file("MISSING.DAT")), 255);
  EXPECT_EQ(Entries(dir), (std::set<std::string>{"ADIR.DAT", "KEEP.DAT", "OLD.DAT"}));

  EXPECT_EQ(TryDeleteFile(dir.file("OLD.DAT")), 0);
  EXPECT_EQ(TryDeleteFile(dir.file("ADIR.DAT")), 1);  // exists, cannot be erased as a file
  EXPECT_EQ(Entries(dir), (std::set<std::string>{"ADIR.DAT", "KEEP.DAT"}));
  EXPECT_EQ(ReadBytes(dir.file("KEEP.DAT")), "keep");
}

TEST(CopyFile, CopiesEveryByteAcrossSeveralBlocks) {
  TempDir dir;
  const std::string bytes = Pattern(3 * 65535 + 17);
  WriteBytes(dir.file("TGCPLAY.DAT"), bytes);
  ASSERT_TRUE(CopyFile(dir.file("TGCPLAY.DAT"), dir.file("TGCBACK.DAT")));
  EXPECT_EQ(ReadBytes(dir.file("TGCBACK.DAT")), bytes);
  EXPECT_EQ(Entries(dir), (std::set<std::string>{"TGCBACK.DAT", "TGCPLAY.DAT"}));

  WriteBytes(dir.file("EMPTY.DAT"), "");
  ASSERT_TRUE(CopyFile(dir.file("EMPTY.DAT"), dir.file("EMPTY.BAK")));
  EXPECT_TRUE(FileExists(dir.file("EMPTY.BAK")));
  EXPECT_EQ(ReadBytes(dir.file("EMPTY.BAK")), "");
}

TEST(CopyFile, RefusesWithoutTouchingAnything) {
  TempDir dir;
  WriteBytes(dir.file("TGCPLAY.DAT"), "new");
  WriteBytes(dir.file("TGCBACK.DAT"), "old backup");
  fs::create_directory(dir.path() / "ADIR");
  struct Case {
    const char* source;
    const char* target;
  } cases[] = {
      {"TGCPLAY.DAT", "TGCBACK.DAT"},  // target exists: callers delete it first
      {"TGCPLAY.DAT", "tgcback.dat"},  // ... whatever its case
      {"MISSING.DAT", "COPY.DAT"},
      {"ADIR", "COPY.DAT"},
      {"TGCPLAY.DAT", "NODIR/COPY.DAT"},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(CopyFile(dir.file(c.source), dir.file(c.target))) << c.source << " -> " << c.target;
  }
  EXPECT_EQ(Entries(dir), (std::set<std::string>{"ADIR", "TGCBACK.DAT", "TGCPLAY.DAT"}));
  EXPECT_EQ(ReadBytes(dir.file("TGCBACK.DAT")), "old backup");
}

TEST(CopyFile, AWriteFailureReturnsFalseAndLeavesNoHalfCopy) {
  TempDir dir;
  WriteBytes(dir.file("TGCPLAY.DAT"), Pattern(200'000));
  bool copied;
  {
    FileSizeLimit limit(100'000);
    copied = CopyFile(dir.file("TGCPLAY.DAT"), dir.file("TGCBACK.DAT"));
  }
  EXPECT_FALSE(copied);
  EXPECT_EQ(Entries(dir), std::set<std::string>{"TGCPLAY.DAT"});
}

// A node that dies half-way through the backup (here: killed by the file
// size limit, as by a crash) must not leave a truncated TGCBACK.DAT that a
// later restoration would take for the day book.
TEST(CopyFile, ACopyCutShortByACrashLeavesNoTarget) {
  TempDir dir;
  const std::string bytes = Pattern(3 * 65535);
  WriteBytes(dir.file("TGCPLAY.DAT"), bytes);
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    rlimit lower{100'000, 100'000};
    setrlimit(RLIMIT_FSIZE, &lower);
    signal(SIGXFSZ, SIG_DFL);  // passing the limit kills the process
    CopyFile(dir.file("TGCPLAY.DAT"), dir.file("TGCBACK.DAT"));
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFSIGNALED(status)) << "the copy was not cut short";
  EXPECT_FALSE(FileExists(dir.file("TGCBACK.DAT")));
  EXPECT_EQ(ReadBytes(dir.file("TGCPLAY.DAT")), bytes);

  // The next backup finds the name free and copies every byte.
  ASSERT_TRUE(CopyFile(dir.file("TGCPLAY.DAT"), dir.file("TGCBACK.DAT")));
  EXPECT_EQ(ReadBytes(dir.file("TGCBACK.DAT")), bytes);
}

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
    EXPECT_EQ(ReadTextLines(dir.file("LINES.TXT")), c.lines) << "bytes=" << c.bytes;
  }
}

TEST(TextFiles, AMissingFileIsAnIoErrorNamingIt) {
  TempDir dir;
  try {
    ReadTextLines(dir.file("CASINO.DAT"));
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
  WriteTextLinesAtomically(dir.file("TGCUSAGE.TXT"), {"one", "", "three"});
  EXPECT_EQ(ReadBytes(dir.file("TGCUSAGE.TXT")), "one\r\n\r\nthree\r\n");
  struct stat st{};
  ASSERT_EQ(stat(dir.file("TGCUSAGE.TXT").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(Entries(dir), std::set<std::string>{"TGCUSAGE.TXT"});  // no temporary file left

  WriteTextLinesAtomically(dir.file("NEW.TXT"), {});
  EXPECT_TRUE(FileExists(dir.file("NEW.TXT")));
  EXPECT_EQ(ReadBytes(dir.file("NEW.TXT")), "");
}

TEST(TextFiles, AFailedRewriteThrowsAndKeepsTheOldFile) {
  TempDir dir;
  WriteBytes(dir.file("afile"), "a file, not a directory");
  try {
    WriteFileAtomically(dir.file("afile/CASINO.DAT"), "x");
    FAIL() << "no IoError";
  } catch (const IoError& e) {
    EXPECT_EQ(e.Code, ENOTDIR);
    EXPECT_EQ(e.Path, dir.file("afile/CASINO.DAT"));
  }

  // The disk fills up half-way through the new contents.
  WriteBytes(dir.file("CASINO.DAT"), "old\r\n");
  try {
    FileSizeLimit limit(1000);
    WriteFileAtomically(dir.file("CASINO.DAT"), std::string(5000, 'n'));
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
  EXPECT_THROW(WriteFileAtomically(dir.file("ro/CASINO.DAT"), "new\r\n"), IoError);
  chmod(dir.file("ro").c_str(), 0755);
  EXPECT_EQ(ReadBytes(dir.file("ro/CASINO.DAT")), "old\r\n");
}

TEST(RecordFiles, WritesInPlaceAndCreatesAMissingFile) {
  TempDir dir;
  WriteRecord(dir.file("TGCPLAY.DAT"), 0, "AAAA");
  WriteRecord(dir.file("TGCPLAY.DAT"), 1, "BBBB");
  WriteRecord(dir.file("TGCPLAY.DAT"), 2, "CCCC");
  WriteRecord(dir.file("TGCPLAY.DAT"), 1, "bbbb");
  EXPECT_EQ(ReadBytes(dir.file("TGCPLAY.DAT")), "AAAAbbbbCCCC");
  EXPECT_EQ(ReadRecord(dir.file("TGCPLAY.DAT"), 2, 4), "CCCC");
  EXPECT_EQ(RecordCount(dir.file("TGCPLAY.DAT"), 4), 3u);
  EXPECT_EQ(RecordCount(dir.file("TGCPLAY.DAT"), 5), 2u);  // a partial record does not count
  EXPECT_EQ(ReadRecords(dir.file("TGCPLAY.DAT"), 4),
            (std::vector<std::string>{"AAAA", "bbbb", "CCCC"}));
  EXPECT_EQ(ReadRecords(dir.file("TGCPLAY.DAT"), 5), (std::vector<std::string>{"AAAAb", "bbbCC"}));
  WriteBytes(dir.file("EMPTY.DAT"), "");
  EXPECT_TRUE(ReadRecords(dir.file("EMPTY.DAT"), 86).empty());
  EXPECT_THROW(ReadRecords(dir.file("MISSING.DAT"), 86), IoError);
}

TEST(RecordFiles, ARecordTheFileDoesNotHoldWholeIsAShortRead) {
  TempDir dir;
  WriteBytes(dir.file("TGCPLAY.DAT"), std::string(100, 'r'));
  struct Case {
    uint32_t index, size;
  } cases[] = {{1, 86}, {2, 86}, {0, 101}, {0xFFFFFFFFu, 86}};
  for (const Case& c : cases) {
    try {
      ReadRecord(dir.file("TGCPLAY.DAT"), c.index, c.size);
      ADD_FAILURE() << "no IoError for index " << c.index << " size " << c.size;
    } catch (const IoError& e) {
      EXPECT_EQ(e.Code, 100) << "index " << c.index;
      EXPECT_EQ(e.Path, dir.file("TGCPLAY.DAT"));
    }
  }
}

TEST(RecordFiles, UnexpectedFailuresAreIoErrors) {
  TempDir dir;
  EXPECT_THROW(ReadRecord(dir.file("MISSING.DAT"), 0, 86), IoError);
  EXPECT_THROW(RecordCount(dir.file("MISSING.DAT"), 86), IoError);
  EXPECT_THROW(WriteRecord(dir.file("NODIR/TGCPLAY.DAT"), 0, "x"), IoError);
  FileSizeLimit limit(1000);
  try {
    WriteRecord(dir.file("TGCPLAY.DAT"), 20, std::string(86, 'x'));
    FAIL() << "no IoError";
  } catch (const IoError& e) {
    EXPECT_EQ(e.Code, EFBIG);
  }
}
