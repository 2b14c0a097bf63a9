/*
 * Exercises fixed-size records in real files, each test in its own temporary directory. The first
 * tests write, read and count records through the system's file system, including reads past the
 * end and a write over a size limit. The last one wraps that file system in one that fails a
 * chosen call. Failures arrive as IoError, whose code and path are checked, and the file's bytes
 * are compared where the outcome on disk matters.
 */
#include "common/record_files.h"
#include "platform/system/program_end.h"
#include "tests/common/disk_test_helpers.h"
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

// A record starts at its index times its size, and a write takes the size from the bytes given.
// Index 1 with four bytes therefore replaces bytes 4 to 7 and leaves the neighbours alone.
TEST(RecordFiles, WritesInPlaceAndCreatesAMissingFile) {
  TempDir dir;
  WriteRecord(SystemFileSystem(), dir.file("TGCPLAY.DAT"), 0, "AAAA");
  WriteRecord(SystemFileSystem(), dir.file("TGCPLAY.DAT"), 1, "BBBB");
  WriteRecord(SystemFileSystem(), dir.file("TGCPLAY.DAT"), 2, "CCCC");
  WriteRecord(SystemFileSystem(), dir.file("TGCPLAY.DAT"), 1, "bbbb");
  EXPECT_EQ(ReadBytes(dir.file("TGCPLAY.DAT")), "AAAAbbbbCCCC");
  EXPECT_EQ(ReadRecord(SystemFileSystem(), dir.file("TGCPLAY.DAT"), 2, 4), "CCCC");
  EXPECT_EQ(RecordCount(SystemFileSystem(), dir.file("TGCPLAY.DAT"), 4), 3u);
  // A partial record does not count.
  EXPECT_EQ(RecordCount(SystemFileSystem(), dir.file("TGCPLAY.DAT"), 5), 2u);
  EXPECT_EQ(ReadRecords(SystemFileSystem(), dir.file("TGCPLAY.DAT"), 4),
            (std::vector<std::string>{"AAAA", "bbbb", "CCCC"}));
  // Read as records of 5, the 12 bytes give two whole ones; the last two bytes are dropped.
  EXPECT_EQ(ReadRecords(SystemFileSystem(), dir.file("TGCPLAY.DAT"), 5),
            (std::vector<std::string>{"AAAAb", "bbbCC"}));
  WriteBytes(dir.file("EMPTY.DAT"), "");
  // An empty file holds no records, which is not an error; a missing file is one.
  EXPECT_TRUE(ReadRecords(SystemFileSystem(), dir.file("EMPTY.DAT"), 86).empty());
  EXPECT_THROW(ReadRecords(SystemFileSystem(), dir.file("MISSING.DAT"), 86), IoError);
}

TEST(RecordFiles, ARecordTheFileDoesNotHoldWholeIsAShortRead) {
  TempDir dir;
  WriteBytes(dir.file("TGCPLAY.DAT"), std::string(100, 'r'));
  struct Case {
    uint32_t index, size;
  } cases[] = {{1, 86}, {2, 86}, {0, 101}, {0xFFFFFFFFu, 86}};
  // The file has 100 bytes. Record 1 of 86 starts inside it but finds only 14 bytes, record 2
  // would start at 172, and size 101 is one byte too many. The largest index gives an offset that
  // does not fit in 32 bits.
  for (const Case& c : cases) {
    try {
      ReadRecord(SystemFileSystem(), dir.file("TGCPLAY.DAT"), c.index, c.size);
      ADD_FAILURE() << "no IoError for index " << c.index << " size " << c.size;
    } catch (const IoError& e) {
      EXPECT_EQ(e.Code, 100) << "index " << c.index;
      EXPECT_EQ(e.Path, dir.file("TGCPLAY.DAT"));
    }
  }
}

TEST(RecordFiles, UnexpectedFailuresAreIoErrors) {
  TempDir dir;
  EXPECT_THROW(ReadRecord(SystemFileSystem(), dir.file("MISSING.DAT"), 0, 86), IoError);
  EXPECT_THROW(RecordCount(SystemFileSystem(), dir.file("MISSING.DAT"), 86), IoError);
  EXPECT_THROW(WriteRecord(SystemFileSystem(), dir.file("NODIR/TGCPLAY.DAT"), 0, "x"), IoError);
  FileSizeLimit limit(1000);
  try {
    // Record 20 starts at byte 20 * 86 = 1720, beyond the limit of 1000, so the write fails
    // although the directory is there.
    WriteRecord(SystemFileSystem(), dir.file("TGCPLAY.DAT"), 20, std::string(86, 'x'));
    FAIL() << "no IoError";
  } catch (const IoError& e) {
    EXPECT_EQ(e.Code, EFBIG);
  }
}

}  // namespace

namespace {

// A record written or read through a call that fails is an IoError with that
// call's error and the file's path; a write that never reached the disk
// leaves the record as it was. A close that fails is reported too: it may be
// where a network file system says the write was lost.
TEST(RecordFiles, ACallThatFailsIsAnIoErrorNamingTheFile) {
  struct Case {
    DiskCall call;
    int error;
    bool write;          // WriteRecord, else ReadRecord
    const char* action;  // in the error's text
    const char* after;   // the file's bytes afterwards
  } cases[] = {
      {DiskCall::Open, EACCES, true, "open", "AAAABBBB"},
      {DiskCall::Write, ENOSPC, true, "write", "AAAABBBB"},
      {DiskCall::Close, EIO, true, "write", "AAAAbbbb"},
      {DiskCall::Open, EMFILE, false, "open", "AAAABBBB"},
      {DiskCall::Read, EIO, false, "read", "AAAABBBB"},
  };
  // Each case gets a new directory and file, so bytes changed by one case cannot show up in the
  // next. In the Close case the new bytes are already in the file when the error comes.
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(NameOf(k.call)) + (k.write ? " of a write" : " of a read"));
    TempDir dir;
    const std::string path = dir.file("TGCPLAY.DAT");
    WriteBytes(path, "AAAABBBB");
    FaultyFileSystem disk(SystemFileSystem());
    disk.Fail(k.call, "TGCPLAY.DAT", k.error);
    try {
      if (k.write) {
        WriteRecord(disk, path, 1, "bbbb");
      } else {
        ReadRecord(disk, path, 1, 4);
      }
      ADD_FAILURE() << "no IoError";
    } catch (const IoError& e) {
      EXPECT_EQ(e.Code, k.error);
      EXPECT_EQ(e.Path, path);
      // rfind with position 0 matches only at the start, so this asks whether the text begins with
      // the action and the path.
      EXPECT_EQ(std::string(e.what()).rfind(std::string("cannot ") + k.action + " " + path, 0), 0u)
          << e.what();
    }
    // Read without the faulty disk, so the planned failure cannot disturb the check.
    EXPECT_EQ(ReadBytes(path), k.after);
  }
}

}  // namespace
