// The local-console pager of REPORT: 23 lines on the first screen, 21 on
// each later one, colour codes removed.
#include <gtest/gtest.h>

#include <string>

#include "casino/program/entry.h"
#include "casino/program/text_file_view.h"
#include "tests/support/fakes.h"

namespace {

// A text file of CR LF lines "`!line 1", "`!line 2", ...
std::string NumberedLines(int count) {
  std::string bytes;
  for (int i = 1; i <= count; ++i) bytes += "`!line " + std::to_string(i) + "\r\n";
  return bytes;
}

// The heading of the first screen as the transcript keeps it. The transcript outlives a screen
// clear, so the heading is found there even after the file's lines have taken over row 1.
std::string Heading(const std::string& path) {
  return " \n     Displaying data file in 6 seconds: \n       Name of file:  " + path + " \n";
}

TEST(ShowTextFile, ShowsAFileOf22LinesWithoutAPause) {
  TestCasino t;
  std::string path = t.module.file("REPORT.TXT");
  WriteBytes(path, NumberedLines(22));
  ShowTextFile(t.c, path);  // no key scripted: a pause would throw OutOfKeys

  // Each line is shown behind one blank of margin, and the view ends with a line of two blanks.
  std::string expected = Heading(path);
  for (int i = 1; i <= 22; ++i) expected += " line " + std::to_string(i) + "\n";
  expected += "  \n";
  EXPECT_EQ(t.door.transcript, expected);
  EXPECT_EQ(t.door.screen.RowText(1), " line 1");
  EXPECT_EQ(t.door.screen.RowText(22), " line 22");
  // Six seconds under the heading, as its text announces, then three at the end. A missing file
  // sleeps for the last three alone.
  EXPECT_EQ(t.clock.SleptMs(), 6000 + 3000);
}

TEST(ShowTextFile, FirstScreenHolds23LinesThenThePrompt) {
  TestCasino t;
  std::string path = t.module.file("REPORT.TXT");
  WriteBytes(path, NumberedLines(23));
  EXPECT_THROW(ShowTextFile(t.c, path), OutOfKeys);  // stopped at the pause
  EXPECT_EQ(t.door.screen.RowText(1), " line 1");
  EXPECT_EQ(t.door.screen.RowText(23), " line 23");
  EXPECT_EQ(t.door.screen.RowText(24), "  Ready to display next screen of data ...");
  EXPECT_EQ(t.door.screen.RowText(25), "     <PAUSE>");
  // Five blanks, the seven characters of "<PAUSE>" and one more blank fill columns 1 to 13, which
  // leaves the cursor on column 14.
  EXPECT_EQ(t.door.screen.CursorColumn(), 14);  // the key is read after "<PAUSE> "
}

TEST(ShowTextFile, A23LineFileShowsTheSecondHeadingWithNoLinesUnderIt) {
  TestCasino t;
  std::string path = t.module.file("REPORT.TXT");
  WriteBytes(path, NumberedLines(23));
  t.door.Type(" ");
  ShowTextFile(t.c, path);
  EXPECT_TRUE(t.door.keys.empty());
  // The later heading takes two rows and a blank third, so lines of the file start on row 4. Here
  // none are left and the screen ends with the heading.
  EXPECT_EQ(t.door.screen.Text(),
            "     Displaying remaining data from:\n"
            "     " + path + ":");
  EXPECT_EQ(t.door.transcript.substr(t.door.transcript.size() - 3), "  \n");
}

TEST(ShowTextFile, A24LineFileShowsLine24OnTheSecondScreen) {
  TestCasino t;
  std::string path = t.module.file("REPORT.TXT");
  WriteBytes(path, NumberedLines(24));
  t.door.Type(" ");
  ShowTextFile(t.c, path);
  EXPECT_EQ(t.door.screen.Text(),
            "     Displaying remaining data from:\n"
            "     " + path + ":\n"
            "\n"
            " line 24");
}

TEST(ShowTextFile, LaterScreensHold21Lines) {
  struct Case {
    int lines;
    int pauses;
    int lastRow;  // the row of the file's last line on the final screen
  };
  const Case cases[] = {{22, 0, 22}, {23, 1, 0}, {24, 1, 4}, {44, 2, 0}, {45, 2, 4}, {65, 3, 0}};
  for (const Case& k : cases) {
    TestCasino t;
    std::string path = t.module.file("REPORT.TXT");
    WriteBytes(path, NumberedLines(k.lines));
    // Exactly one key for each expected pause: a pause too many throws OutOfKeys, and one too few
    // leaves a key in the queue.
    t.door.Type(std::string(k.pauses, ' '));
    ASSERT_NO_THROW(ShowTextFile(t.c, path)) << "lines=" << k.lines;
    EXPECT_TRUE(t.door.keys.empty()) << "lines=" << k.lines;
    EXPECT_EQ(t.door.clears, 1 + k.pauses) << "lines=" << k.lines;
    if (k.lastRow > 0)
      EXPECT_EQ(t.door.screen.RowText(k.lastRow), " line " + std::to_string(k.lines))
          << "lines=" << k.lines;
    else
      EXPECT_EQ(t.door.screen.RowText(4), "") << "lines=" << k.lines;
  }
}

// The limit counts the file's own characters without the margin blank. The other 45 of the 300 are
// dropped, not carried to a next row.
TEST(ShowTextFile, CutsLinesTo255CharactersAndReadsLfOnlyLines) {
  TestCasino t;
  std::string path = t.module.file("REPORT.TXT");
  WriteBytes(path, std::string(300, 'a') + "\nlast`$ one\n");
  ShowTextFile(t.c, path);
  EXPECT_EQ(t.door.transcript, Heading(path) + " " + std::string(255, 'a') + "\n last one\n  \n");
}

// A report file someone else wrote: its control bytes reach the console as
// blanks, its colour codes are stripped as ever.
TEST(ShowTextFile, ControlBytesOfTheFileShowAsBlanks) {
  TestCasino t;
  std::string path = t.module.file("TGCUSAGE.TXT");
  WriteBytes(path, "`!Bo\x1b]52;c;SGk=\x07\bb\x7F\r\n");
  ShowTextFile(t.c, path);
  // The bytes 0x1B, 0x07 and 0x08 each leave one blank, so the text after them keeps its column.
  // The blank of the closing 0x7F is at the row's end, where the row text does not show it.
  EXPECT_EQ(t.door.screen.RowText(1), " Bo ]52;c;SGk=  b");
  EXPECT_EQ(ControlBytesIn(t.door.transcript), "");
}

TEST(ShowTextFile, ReportsAMissingFileAndReturns) {
  TestCasino t;
  std::string path = t.module.file("NOTHERE.TXT");
  ShowTextFile(t.c, path);
  EXPECT_EQ(t.door.transcript, "  Could not locate file " + path + " for display.\n"
                               "  Searched for:  " + path + "\n"
                               "  \n");
  // The message is written without clearing first, so whatever was on the screen stays above it.
  EXPECT_EQ(t.door.clears, 0);
  EXPECT_EQ(t.clock.SleptMs(), 3000);
}

}  // namespace
