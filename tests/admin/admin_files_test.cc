// The file helpers of the sysop's commands, on their own.
#include "casino/admin/admin_files.h"
#include "tests/support/disk_faults.h"
#include "tests/support/fakes.h"

#include <gtest/gtest.h>

namespace {

// Takes CopyFileOver through four results: copied, same name, no source and not written. The
// failures come back as values, so an exception from any call here would fail the test.
TEST(CopyFileOver, ReplacesTheDestinationOrSaysWhyNot) {
  TempDir d;
  WriteBytes(d.file("A"), "new\r\n");
  // The old text is 17 bytes and the new one 5, so a copy that only wrote over the start of B
  // would leave a tail behind.
  WriteBytes(d.file("B"), "old, and longer\r\n");
  EXPECT_EQ(CopyFileOver(SystemFileSystem(), d.file("A"), d.file("B")), CopyOver::Copied);
  EXPECT_EQ(ReadBytes(d.file("B")), "new\r\n");
  EXPECT_EQ(CopyFileOver(SystemFileSystem(), d.file("A"), d.file("A")), CopyOver::SameName);
  EXPECT_EQ(CopyFileOver(SystemFileSystem(), d.file("MISSING"), d.file("C")), CopyOver::NoSource);
  // A missing source must be noticed before the destination is created, or an empty C would be
  // left.
  EXPECT_FALSE(std::filesystem::exists(d.file("C")));
  EXPECT_EQ(CopyFileOver(SystemFileSystem(), d.file("A"), d.file("no/such/dir/C")),
            CopyOver::NotWritten);
}

TEST(AppendTextLine, CreatesTheFileAndNeverJoinsALastLineWithoutItsEnd) {
  TempDir d;
  FakeClock clock;
  AppendTextLine(SystemFileSystem(), clock, "one", d.file("NEW.TXT"));
  AppendTextLine(SystemFileSystem(), clock, "two", d.file("NEW.TXT"));
  EXPECT_EQ(ReadBytes(d.file("NEW.TXT")), "one\r\ntwo\r\n");
  // Seven bytes without CR LF: the next append has to end this line first, or the file would read
  // "cut offnext".
  WriteBytes(d.file("lognow.txt"), "cut off");
  AppendTextLine(SystemFileSystem(), clock, "next", d.file("LOGNOW.TXT"));
  EXPECT_EQ(ReadBytes(d.file("lognow.txt")), "cut off\r\nnext\r\n") << "found in its own case";
  EXPECT_FALSE(std::filesystem::exists(d.file("LOGNOW.TXT")));
  // The lock's name is the file's with its last letter turned into X, so LOGNOW.TXT is locked by
  // LOGNOW.TXX.
  EXPECT_FALSE(std::filesystem::exists(d.file("LOGNOW.TXX"))) << "the lock is gone";
}

// Lines that belong together go in one write, so a failure leaves none of
// them, never the first without the rest.
TEST(AppendTextLines, WritesAllTheLinesInOneWriteOrNone) {
  TempDir d;
  FakeClock clock;
  WriteBytes(d.file("3RDPARTY.DAT"), ";list\r\nlast without its end");
  FaultyFileSystem disk(SystemFileSystem());
  disk.FailOnce(DiskCall::Write, "3RDPARTY.DAT", ENOSPC);
  EXPECT_THROW(AppendTextLines(disk, clock, {"/bbs/casino /N*", "`!Casino"}, d.file("3RDPARTY.DAT")),
               IoError);
  // The CR LF that ends the old last line must not be left behind either, so the bytes are the
  // same as before the call.
  EXPECT_EQ(ReadBytes(d.file("3RDPARTY.DAT")), ";list\r\nlast without its end");
  // The fault fires once, so the same call on the same disk now goes through.
  AppendTextLines(disk, clock, {"/bbs/casino /N*", "`!Casino"}, d.file("3RDPARTY.DAT"));
  EXPECT_EQ(ReadBytes(d.file("3RDPARTY.DAT")),
            ";list\r\nlast without its end\r\n/bbs/casino /N*\r\n`!Casino\r\n");
  EXPECT_FALSE(std::filesystem::exists(d.file("3RDPARTY.DAX")));
}

TEST(KeepCopy, ACopyThatCannotBeWrittenIsAnErrorNamingIt) {
  TempDir d;
  WriteBytes(d.file("A"), "list\r\n");
  FaultyFileSystem disk(SystemFileSystem());
  // Failing the rename shows that the copy gets its final name only as its last step: B.ZKR does
  // not exist after the error.
  disk.FailOnce(DiskCall::Rename, "B.ZKR", EIO);
  try {
    KeepCopy(disk, d.file("A"), d.file("B.ZKR"));
    // Without this line a KeepCopy that returned normally here would skip the checks in the
    // handler unnoticed.
    ADD_FAILURE() << "no error";
  } catch (const IoError& e) {
    EXPECT_EQ(e.Code, EIO);
    EXPECT_EQ(std::string(e.what()), "cannot write " + d.file("B.ZKR") + ": Input/output error");
  }
  EXPECT_FALSE(std::filesystem::exists(d.file("B.ZKR")));
  KeepCopy(disk, d.file("MISSING"), d.file("C"));  // nothing to copy
  EXPECT_FALSE(std::filesystem::exists(d.file("C")));
  KeepCopy(disk, d.file("A"), d.file("B.ZKR"));
  EXPECT_EQ(ReadBytes(d.file("B.ZKR")), "list\r\n");
}

// The first argument is the text looked for, the second the text searched. An empty text is found
// in anything.
TEST(ContainsText, IgnoresTheCaseOfLettersOnly) {
  EXPECT_TRUE(ContainsText("/bbs/TGCASINO", "/BBS/tgcasino /N* /G/bbs/tarn"));
  EXPECT_TRUE(ContainsText("", "anything"));
  EXPECT_FALSE(ContainsText("/bbs/tgcasino", "/bbs/tgcasin"));
  // In code page 437 these two bytes are the small and the capital u with two dots. They count as
  // different characters.
  EXPECT_FALSE(ContainsText("/bbs/tgc\x81", "/bbs/TGC\x9A"));  // no case beyond a to z
}

}  // namespace
