/*
 * Checks that AppendModuleLog adds one line to TGCASINO.LOG per call, stamped with the clock's
 * time and the node number, and reports success as a bool. The tests use real files in a temporary
 * directory, with a FakeClock to make the stamps predictable.
 */
#include "common/module_log.h"
#include "common/text_files.h"
#include "tests/support/fakes.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

TEST(ModuleLog, AppendsStampedCrLfLinesAndFoldsLineBreaks) {
  TempDir dir;
  FakeClock clock;
  clock.SetDateTime(2026, 12, 24, 9, 5, 7);
  ASSERT_TRUE(AppendModuleLog(SystemFileSystem(), dir.str(), clock, 3,
                              "TGCBACK.DAT: No space left on device"));
  // 61,000 ms is one minute and one second, so 09:05:07 becomes 09:06:08. CR and LF each turn into
  // a blank, hence two blanks in the second entry.
  clock.Advance(61'000);
  ASSERT_TRUE(AppendModuleLog(SystemFileSystem(), dir.str(), clock, 12, "two\r\nlines"));
  EXPECT_EQ(ReadWholeFile(SystemFileSystem(), dir.file("TGCASINO.LOG")),
            "2026-12-24 09:05:07 node 3: TGCBACK.DAT: No space left on device\r\n"
            "2026-12-24 09:06:08 node 12: two  lines\r\n");
}

// A line may quote a damaged file: a sysop paging the log meets no control
// byte of it, and the entry stays one line.
TEST(ModuleLog, ControlBytesOfTheTextBecomeBlanks) {
  TempDir dir;
  FakeClock clock;
  clock.SetDateTime(2026, 12, 24, 9, 5, 7);
  // The length 31 is given because the text contains a zero byte, where a plain C string would
  // end. 0x7F is blanked like the control bytes, but 0x80 is kept.
  ASSERT_TRUE(AppendModuleLog(SystemFileSystem(), dir.str(), clock, 3,
                              std::string("MARRAGE.DAT: \"\x1b]52;c;SGk=\x07\b\0\x7F\x80\"", 31)));
  EXPECT_EQ(ReadWholeFile(SystemFileSystem(), dir.file("TGCASINO.LOG")),
            "2026-12-24 09:05:07 node 3: MARRAGE.DAT: \" ]52;c;SGk=    \x80\"\r\n");
}

TEST(ModuleLog, AppendsToALogOfAnyLetterCase) {
  TempDir dir;
  FakeClock clock;
  clock.SetDateTime(2026, 1, 2, 3, 4, 5);
  WriteFileAtomically(SystemFileSystem(), dir.file("tgcasino.log"), "old\r\n");
  // The existing lower-case file must be found and extended, not joined by a second log in
  // capitals.
  ASSERT_TRUE(AppendModuleLog(SystemFileSystem(), dir.str(), clock, 1, "new"));
  EXPECT_EQ(ReadWholeFile(SystemFileSystem(), dir.file("tgcasino.log")),
            "old\r\n2026-01-02 03:04:05 node 1: new\r\n");
  EXPECT_FALSE(std::filesystem::exists(dir.file("TGCASINO.LOG")));
}

TEST(ModuleLog, AnUnwritableLogIsGivenUpOnQuietly) {
  TempDir dir;
  FakeClock clock;
  EXPECT_FALSE(
      AppendModuleLog(SystemFileSystem(), dir.file("no such directory/"), clock, 1, "lost"));
}

TEST(ModuleLog, LinesOfManyNodesNeverMix) {
  TempDir dir;
  const std::string text(400, 'x');
  std::vector<pid_t> children;
  for (int node = 1; node <= 8; ++node) {
    pid_t pid = fork();
    if (pid == 0) {
      FakeClock clock;
      for (int i = 0; i < 50; ++i)
        AppendModuleLog(SystemFileSystem(), dir.str(), clock, node, text);
      // _exit skips exit handlers and destructors, so a child neither finishes the test run nor
      // destroys its copy of dir.
      _exit(0);
    }
    children.push_back(pid);
  }
  for (pid_t pid : children) waitpid(pid, nullptr, 0);
  std::vector<std::string> lines = ReadTextLines(SystemFileSystem(), dir.file("TGCASINO.LOG"));
  // 8 nodes times 50 entries.
  ASSERT_EQ(lines.size(), 400u);
  for (const std::string& line : lines) {
    EXPECT_EQ(line.substr(line.size() - text.size()), text);
    // Nodes 1 to 8 have one digit, so every prefix has the same length.
    EXPECT_EQ(line.size(), text.size() + std::string("2000-01-01 00:00:00 node 1: ").size());
  }
}
