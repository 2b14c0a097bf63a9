#include "common/files.h"
#include "common/record_files.h"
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
#include <cstring>
#include <filesystem>
#include <set>

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {



TEST(ResolveName, FindsAFileWhateverTheCaseOfItsName) {
  TempDir dir;
  WriteBytes(dir.file("player.dat"), "lower");
  EXPECT_EQ(ResolveName(SystemFileSystem(), dir.file("PLAYER.DAT")), dir.file("player.dat"));
  EXPECT_EQ(ResolveName(SystemFileSystem(), dir.file("Player.Dat")), dir.file("player.dat"));
  EXPECT_EQ(ResolveName(SystemFileSystem(), dir.file("player.dat")), dir.file("player.dat"));
}

TEST(ResolveName, PrefersTheExactNameAndOtherwiseTheSameSpellingEveryTime) {
  TempDir dir;
  WriteBytes(dir.file("casino.dat"), "a");
  WriteBytes(dir.file("Casino.dat"), "b");
  EXPECT_EQ(ResolveName(SystemFileSystem(), dir.file("casino.dat")), dir.file("casino.dat"));
  // "C" sorts before "c".
  EXPECT_EQ(ResolveName(SystemFileSystem(), dir.file("CASINO.DAT")), dir.file("Casino.dat"));
}

TEST(ResolveName, GivesTheNameAsWrittenWhenNothingMatches) {
  TempDir dir;
  fs::create_directory(dir.path() / "Sub");
  WriteBytes(dir.file("Sub/player.dat"), "x");
  WriteBytes(dir.file("PLAYER.DA"), "x");
  // Directories are never case-folded.
  EXPECT_EQ(ResolveName(SystemFileSystem(), dir.file("SUB/PLAYER.DAT")),
            dir.file("SUB/PLAYER.DAT"));
  EXPECT_EQ(ResolveName(SystemFileSystem(), dir.file("CASINO.DAT")), dir.file("CASINO.DAT"));
  EXPECT_EQ(ResolveName(SystemFileSystem(), dir.file("missing/CASINO.DAT")),
            dir.file("missing/CASINO.DAT"));
  EXPECT_EQ(ResolveName(SystemFileSystem(), dir.str()), dir.str());
}

TEST(ResolveName, TheFileHelpersUseIt) {
  TempDir dir;
  WriteBytes(dir.file("player.dat"), "0123456789");
  WriteBytes(dir.file("casino.dat"), "old\r\n");
  EXPECT_TRUE(FileExists(SystemFileSystem(), dir.file("PLAYER.DAT")));
  EXPECT_TRUE(FileOpenable(SystemFileSystem(), dir.file("PLAYER.DAT")));
  EXPECT_EQ(ReadRecord(SystemFileSystem(), dir.file("PLAYER.DAT"), 1, 5), "56789");
  EXPECT_EQ(RecordCount(SystemFileSystem(), dir.file("PLAYER.DAT"), 5), 2u);
  WriteRecord(SystemFileSystem(), dir.file("PLAYER.DAT"), 0, "abcde");
  EXPECT_EQ(ReadBytes(dir.file("player.dat")), "abcde56789");
  WriteTextLinesAtomically(SystemFileSystem(), dir.file("CASINO.DAT"), {"new"});
  EXPECT_EQ(ReadBytes(dir.file("casino.dat")), "new\r\n");
  EXPECT_EQ(ReadTextLines(SystemFileSystem(), dir.file("CASINO.DAT")),
            std::vector<std::string>{"new"});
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
    EXPECT_EQ(FileExists(SystemFileSystem(), dir.file(c.name)), c.exists) << c.name;
    EXPECT_EQ(FileOpenable(SystemFileSystem(), dir.file(c.name)), c.openable) << c.name;
  }
}

TEST(DeleteFile, ErasesAnOpenableFileAndLeavesAMissingOneAlone) {
  TempDir dir;
  WriteBytes(dir.file("OUT.1"), "x");
  WriteBytes(dir.file("KEEP.DAT"), "x");
  DeleteFile(SystemFileSystem(), dir.file("OUT.1"));
  DeleteFile(SystemFileSystem(), dir.file("GONE.DAT"));
  EXPECT_EQ(Entries(dir), std::set<std::string>{"KEEP.DAT"});
}

TEST(TryDeleteFile, ReportsMissingErasedAndFailed) {
  TempDir dir;
  WriteBytes(dir.file("KEEP.DAT"), "keep");
  WriteBytes(dir.file("OLD.DAT"), "x");
  fs::create_directory(dir.path() / "ADIR.DAT");

  EXPECT_EQ(TryDeleteFile(SystemFileSystem(), dir.file("MISSING.DAT")), Deletion::Missing);
  EXPECT_EQ(Entries(dir), (std::set<std::string>{"ADIR.DAT", "KEEP.DAT", "OLD.DAT"}));

  EXPECT_EQ(TryDeleteFile(SystemFileSystem(), dir.file("OLD.DAT")), Deletion::Erased);
  // It exists, and cannot be erased as a file.
  EXPECT_EQ(TryDeleteFile(SystemFileSystem(), dir.file("ADIR.DAT")), Deletion::Failed);
  EXPECT_EQ(Entries(dir), (std::set<std::string>{"ADIR.DAT", "KEEP.DAT"}));
  EXPECT_EQ(ReadBytes(dir.file("KEEP.DAT")), "keep");
}

TEST(CopyFile, CopiesEveryByteAcrossSeveralBlocks) {
  TempDir dir;
  const std::string bytes = Pattern(3 * 65535 + 17);
  WriteBytes(dir.file("TGCPLAY.DAT"), bytes);
  ASSERT_TRUE(CopyFile(SystemFileSystem(), dir.file("TGCPLAY.DAT"), dir.file("TGCBACK.DAT")));
  EXPECT_EQ(ReadBytes(dir.file("TGCBACK.DAT")), bytes);
  EXPECT_EQ(Entries(dir), (std::set<std::string>{"TGCBACK.DAT", "TGCPLAY.DAT"}));

  WriteBytes(dir.file("EMPTY.DAT"), "");
  ASSERT_TRUE(CopyFile(SystemFileSystem(), dir.file("EMPTY.DAT"), dir.file("EMPTY.BAK")));
  EXPECT_TRUE(FileExists(SystemFileSystem(), dir.file("EMPTY.BAK")));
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
    EXPECT_FALSE(CopyFile(SystemFileSystem(), dir.file(c.source), dir.file(c.target)))
        << c.source << " -> " << c.target;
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
    copied = CopyFile(SystemFileSystem(), dir.file("TGCPLAY.DAT"), dir.file("TGCBACK.DAT"));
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
    CopyFile(SystemFileSystem(), dir.file("TGCPLAY.DAT"), dir.file("TGCBACK.DAT"));
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFSIGNALED(status)) << "the copy was not cut short";
  EXPECT_FALSE(FileExists(SystemFileSystem(), dir.file("TGCBACK.DAT")));
  EXPECT_EQ(ReadBytes(dir.file("TGCPLAY.DAT")), bytes);

  // The next backup finds the name free and copies every byte.
  ASSERT_TRUE(CopyFile(SystemFileSystem(), dir.file("TGCPLAY.DAT"), dir.file("TGCBACK.DAT")));
  EXPECT_EQ(ReadBytes(dir.file("TGCBACK.DAT")), bytes);
}

}  // namespace

namespace {

// The copy goes into place by a hard link, so it never replaces a target
// that appeared meanwhile. A file system without hard links (EPERM) still
// gets the copy, by a rename; a target that appeared (EEXIST) is left alone,
// and a link the disk failed (EIO) is the failure it is. Either way no
// temporary file stays.
TEST(CopyFile, ALinkRefusedFallsBackToARenameUnlessTheTargetAppeared) {
  struct Case {
    int error;
    bool copied;
  } cases[] = {{EPERM, true}, {EEXIST, false}, {EIO, false}};
  for (const Case& k : cases) {
    SCOPED_TRACE(std::strerror(k.error));
    TempDir dir;
    WriteBytes(dir.file("TGCPLAY.DAT"), "the day book");
    FaultyFileSystem disk(SystemFileSystem());
    disk.Fail(DiskCall::Link, "TGCBACK.DAT", k.error);
    errno = 0;
    EXPECT_EQ(CopyFile(disk, dir.file("TGCPLAY.DAT"), dir.file("TGCBACK.DAT")), k.copied);
    EXPECT_EQ(disk.Failures().size(), 1u);
    if (k.copied) {
      EXPECT_EQ(ReadBytes(dir.file("TGCBACK.DAT")), "the day book");
      EXPECT_EQ(Entries(dir), (std::set<std::string>{"TGCBACK.DAT", "TGCPLAY.DAT"}));
    } else {
      EXPECT_EQ(errno, k.error);
      EXPECT_EQ(Entries(dir), std::set<std::string>{"TGCPLAY.DAT"});
    }
  }
}

// A copy whose sync or close fails is no copy: false with the error, no
// target and no temporary file.
TEST(CopyFile, ASyncOrCloseThatFailsLeavesNoTarget) {
  for (DiskCall call : {DiskCall::Sync, DiskCall::Close}) {
    SCOPED_TRACE(NameOf(call));
    TempDir dir;
    WriteBytes(dir.file("TGCPLAY.DAT"), "the day book");
    FaultyFileSystem disk(SystemFileSystem());
    disk.Fail(call, "TGCBACK.DAT", EIO);
    EXPECT_FALSE(CopyFile(disk, dir.file("TGCPLAY.DAT"), dir.file("TGCBACK.DAT")));
    EXPECT_EQ(errno, EIO);
    EXPECT_EQ(Entries(dir), std::set<std::string>{"TGCPLAY.DAT"});
  }
}

}  // namespace

namespace {

// A refused link is told in words a sysop can act on, the error number
// kept; every other failure keeps the system's words.
TEST(ThrowFileError, TellsAPlantedLinkForWhatItIs) {
  TempDir dir, elsewhere;
  PlantedLink second = PlantLink(dir.file("SECOND.DAT"), elsewhere.str(), Plant::HardLink);
  fs::create_hard_link(second.Victim, dir.file("THIRD.DAT"));
  PlantLink(dir.file("LINK.DAT"), elsewhere.str(), Plant::SymbolicLink);
  PlantLink(dir.file("DANGLING.DAT"), elsewhere.str(), Plant::DanglingLink);
  WriteBytes(dir.file("PLAIN.DAT"), "plain");
  const struct {
    const char* name;
    int code;
    const char* reason;
  } cases[] = {
      {"LINK.DAT", ELOOP, "is a symbolic link"},
      {"DANGLING.DAT", ELOOP, "is a symbolic link"},
      {"DANGLING.DAT", ENOENT, "is a symbolic link to a missing file"},
      {"SECOND.DAT", EMLINK, "has 3 hard links"},
      {"PLAIN.DAT", EACCES, "Permission denied"},
      {"NONE.DAT", ENOENT, "No such file or directory"},
      {"LINK.DAT", EACCES, "Permission denied"},
  };
  for (const auto& k : cases) {
    try {
      ThrowFileError(SystemFileSystem(), k.code, dir.file(k.name), "open");
      ADD_FAILURE() << "no throw";
    } catch (const IoError& e) {
      EXPECT_EQ(e.Code, k.code);
      EXPECT_EQ(e.Path, dir.file(k.name));
      EXPECT_EQ(std::string(e.what()), "cannot open " + dir.file(k.name) + ": " + k.reason);
    }
  }
  EXPECT_EQ(PlantedLinkReason(SystemFileSystem(), dir.file("PLAIN.DAT")), "");
  EXPECT_EQ(PlantedLinkReason(SystemFileSystem(), dir.file("NONE.DAT")), "");
  EXPECT_EQ(PlantedLinkReason(SystemFileSystem(), dir.str()), "") << "a directory has many names";
}

// What the module writes where it lies (records, appended lines) is
// refused at a planted link, with the line that says so; the other file
// keeps every byte.
TEST(RecordFiles, AWriteIsRefusedAtAPlantedLinkAndTheOtherFileKeepsItsBytes) {
  TempDir dir, elsewhere;
  for (Plant plant : AllPlants) {
    PlantedLink link = PlantLink(dir.file("TGCPLAY.DAT"), elsewhere.str(), plant);
    const std::string reason = plant == Plant::HardLink ? "has 2 hard links" : "is a symbolic link";
    try {
      WriteRecord(SystemFileSystem(), link.Path, 1, "ab");
      ADD_FAILURE() << NameOf(plant);
    } catch (const IoError& e) {
      EXPECT_EQ(e.Code, plant == Plant::HardLink ? EMLINK : ELOOP) << NameOf(plant);
      EXPECT_EQ(std::string(e.what()), "cannot open " + link.Path + ": " + reason);
    }
    EXPECT_TRUE(VictimUntouched(link)) << NameOf(plant);
  }
}

// A FIFO planted under a data file's name never holds the program: a write
// where it lies is refused at once, a read finds nothing in it. (Were the
// opens to wait for the FIFO's other end, this test would hang.)
TEST(RecordFiles, AFifoPlantedUnderTheNameIsRefusedWithoutWaiting) {
  TempDir dir;
  const std::string fifo = dir.file("TGCPLAY.DAT");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0666), 0) << std::strerror(errno);
  for (auto write : {+[] (const std::string& path) { WriteRecord(SystemFileSystem(), path, 0, "ab"); },
                     +[] (const std::string& path) {
                       OpenFile file;
                       if (int code = SystemFileSystem().Open(path, OpenMode::Append, file))
                         ThrowFileError(SystemFileSystem(), code, path, "open");
                     }}) {
    try {
      write(fifo);
      ADD_FAILURE() << "a write into the FIFO";
    } catch (const IoError& e) {
      EXPECT_EQ(e.Code, ENXIO);
      EXPECT_EQ(std::string(e.what()), "cannot open " + fifo + ": is not a plain file");
    }
  }
  EXPECT_EQ(ReadWholeFile(SystemFileSystem(), fifo), "");
  EXPECT_THROW(ReadRecord(SystemFileSystem(), fifo, 0, 86), IoError);
}

}  // namespace
