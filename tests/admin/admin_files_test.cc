// The file helpers of the sysop's commands, on their own.
#include "casino/admin/admin_files.h"
#include "tests/support/fakes.h"

#include <gtest/gtest.h>

namespace {

TEST(CopyFileOver, ReplacesTheDestinationOrSaysWhyNot) {
  TempDir d;
  WriteBytes(d.file("A"), "new\r\n");
  WriteBytes(d.file("B"), "old, and longer\r\n");
  EXPECT_EQ(CopyFileOver(SystemFileSystem(), d.file("A"), d.file("B")), CopyOver::Copied);
  EXPECT_EQ(ReadBytes(d.file("B")), "new\r\n");
  EXPECT_EQ(CopyFileOver(SystemFileSystem(), d.file("A"), d.file("A")), CopyOver::SameName);
  EXPECT_EQ(CopyFileOver(SystemFileSystem(), d.file("MISSING"), d.file("C")), CopyOver::NoSource);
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
  WriteBytes(d.file("lognow.txt"), "cut off");
  AppendTextLine(SystemFileSystem(), clock, "next", d.file("LOGNOW.TXT"));
  EXPECT_EQ(ReadBytes(d.file("lognow.txt")), "cut off\r\nnext\r\n") << "found in its own case";
  EXPECT_FALSE(std::filesystem::exists(d.file("LOGNOW.TXT")));
  EXPECT_FALSE(std::filesystem::exists(d.file("LOGNOW.TXX"))) << "the lock is gone";
}

TEST(ContainsText, IgnoresTheCaseOfLettersOnly) {
  EXPECT_TRUE(ContainsText("/bbs/TGCASINO", "/BBS/tgcasino /N* /G/bbs/tarn"));
  EXPECT_TRUE(ContainsText("", "anything"));
  EXPECT_FALSE(ContainsText("/bbs/tgcasino", "/bbs/tgcasin"));
  EXPECT_FALSE(ContainsText("/bbs/tgc\x81", "/bbs/TGC\x9A"));  // no case beyond a to z
}

}  // namespace
