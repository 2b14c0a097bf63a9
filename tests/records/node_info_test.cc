/*
 * Checks how the lines of a node's INFO file become a NodeInfo and how one is written back. The
 * integer helpers come first, because the parser's treatment of bad numbers rests on them: junk
 * turns into -1, which is then narrowed to the width of its field. The parser tests start from one
 * full sample and spoil single lines of it, so that a failure points to one field. The last tests
 * join both directions and require that what the parser keeps survives being written and parsed
 * again.
 */
#include "casino/records/node_info.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// A full INFO file as TARN writes it.
std::vector<std::string> SampleLines() {
  // Tests index this list from 0, so lines[4] is the fifth line of the file, the minutes, and
  // lines[13] the fourteenth, the clean mode.
  return {"7",         "AB",          "RIP NO",   "FAIRY YES", "60",
          "Kim Dale",  "Kim",         "Dale",     "1",         "33600",
          "57600",     "TARNHOST",    "Status: in town", "CLEAN MODE OFF"};
}

TEST(StrictInteger, WholeLineOrMinusOne) {
  struct Case {
    std::string line;
    int32_t expected;
  };
  // A number counts only if it takes up the whole line: blanks on either side, a lone sign or a
  // trailing letter spoil it, while leading zeros and a plus sign do not. The smallest value is
  // written as a subtraction because 2147483648 does not fit an int. The last case is given its
  // length, so the zero byte after the 4 is part of the line and makes it junk.
  const std::vector<Case> cases = {
      {"7", 7},
      {"300", 300},
      {"-1", -1},
      {"+12", 12},
      {"0", 0},
      {"007", 7},
      {"2147483647", 2147483647},
      {"-2147483648", -2147483647 - 1},
      {"2147483648", -1},   // beyond 32 bits
      {"99999999999999999999", -1},
      {"", -1},
      {"-", -1},
      {"+", -1},
      {" 7", -1},
      {"7 ", -1},
      {"7x", -1},
      {"x7", -1},
      {"1.5", -1},
      {"--3", -1},
      {std::string("4\0", 2), -1},
  };
  for (const Case& k : cases) EXPECT_EQ(StrictInteger(k.line), k.expected) << "line \"" << k.line << "\"";
}

// StrictInteger gives -1 both for the text "-1" and for junk. This function keeps the two apart by
// its return value and leaves the variable alone on failure, so a default set beforehand survives.
TEST(ParseWholeInteger, TellsARealMinusOneFromJunk) {
  int32_t v = 99;
  EXPECT_TRUE(ParseWholeInteger("-1", v));
  EXPECT_EQ(v, -1);
  v = 99;
  EXPECT_FALSE(ParseWholeInteger("junk", v));
  EXPECT_EQ(v, 99);
}

TEST(ParseNodeInfo, ReadsEveryLineOfAFullFile) {
  NodeInfo i = ParseNodeInfo(SampleLines());
  EXPECT_EQ(i.RecordNumber, 7);
  EXPECT_EQ(i.Line2, "AB");
  EXPECT_FALSE(i.Rip);
  EXPECT_TRUE(i.Fairy);
  EXPECT_EQ(i.Minutes, 60);
  EXPECT_EQ(i.CallerName, "Kim Dale");
  EXPECT_EQ(i.FirstName, "Kim");
  EXPECT_EQ(i.LastName, "Dale");
  EXPECT_EQ(i.Port, 1);
  EXPECT_EQ(i.ConnectRate, 33600);
  EXPECT_EQ(i.PortRate, 57600);
  EXPECT_EQ(i.Line12, "TARNHOST");
  EXPECT_EQ(i.StatusLine, "Status: in town");
  EXPECT_FALSE(i.CleanMode);
}

TEST(ParseNodeInfo, RecordNumberKeepsTheLowEightBits) {
  struct Case {
    std::string line;
    int expected;
  };
  // 300 is 256 + 44 and keeps 44. An empty or unreadable line reads as -1 first, whose low eight
  // bits are 255, so it cannot be told from a real 255.
  const std::vector<Case> cases = {
      {"7", 7}, {"300", 44}, {"255", 255}, {"256", 0}, {"-1", 255}, {"", 255}, {"seven", 255},
  };
  for (const Case& k : cases) {
    std::vector<std::string> lines = SampleLines();
    lines[0] = k.line;
    EXPECT_EQ(ParseNodeInfo(lines).RecordNumber, k.expected) << "line 1 \"" << k.line << "\"";
  }
}

TEST(ParseNodeInfo, MissingAndJunkIntegerLinesReadAsMinusOne) {
  std::vector<std::string> lines = SampleLines();
  lines[4] = "sixty";  // minutes
  lines[8] = "";       // port
  // Digits before a blank are not taken as a shorter number: this does not read as 1.
  lines[9] = "1 200";  // connect rate
  NodeInfo i = ParseNodeInfo(lines);
  EXPECT_EQ(i.Minutes, 65535) << "-1 as the unsigned count of minutes";
  EXPECT_EQ(i.Port, -1);
  EXPECT_EQ(i.ConnectRate, -1);
  EXPECT_EQ(i.PortRate, 57600);

  // A file that ends early is no error. The absent lines act like empty ones, giving -1 for
  // numbers and empty texts.
  NodeInfo shortFile = ParseNodeInfo({"3", "AB", "RIP NO", "FAIRY NO"});
  EXPECT_EQ(shortFile.Minutes, 65535);
  EXPECT_EQ(shortFile.Port, -1);
  EXPECT_EQ(shortFile.PortRate, -1);
  EXPECT_EQ(shortFile.CallerName, "");
}

TEST(ParseNodeInfo, SixteenBitLinesKeepTheLowBits) {
  std::vector<std::string> lines = SampleLines();
  // 65537 is 65536 + 1, so the low sixteen bits leave 1.
  lines[8] = "65537";
  EXPECT_EQ(ParseNodeInfo(lines).Port, 1);
  // The minutes are an unsigned count: above 32,767 they stay minutes.
  const std::pair<const char*, int> minutes[] = {
      {"32767", 32767}, {"32768", 32768}, {"40000", 40000}, {"65535", 65535},
      {"65536", 0},     {"65600", 64},    {"-2", 65534},    {"abc", 65535},
  };
  for (const auto& [line, want] : minutes) {
    lines[4] = line;
    EXPECT_EQ(ParseNodeInfo(lines).Minutes, want) << line;
  }
}

TEST(ParseNodeInfo, FlagsOfLinesThreeAndFour) {
  struct Case {
    std::string line;
    bool expected;
  };
  // The flag is set when the letters "yes" stand together anywhere in the line, in either case.
  // "EYESORE" therefore counts, while "Y E S" does not.
  const std::vector<Case> cases = {
      {"RIP YES", true}, {"rip yes", true}, {"yes", true}, {"EYESORE", true},
      {"RIP NO", false}, {"", false},       {"Y E S", false},
  };
  for (const Case& k : cases) {
    std::vector<std::string> lines = SampleLines();
    // Both lines get the same text, since the two flags follow one rule.
    lines[2] = k.line;
    lines[3] = k.line;
    NodeInfo i = ParseNodeInfo(lines);
    EXPECT_EQ(i.Rip, k.expected) << "\"" << k.line << "\"";
    EXPECT_EQ(i.Fairy, k.expected) << "\"" << k.line << "\"";
  }
}

TEST(ParseNodeInfo, CleanModeIsOffOnlyForItsExactWords) {
  struct Case {
    std::string line;
    bool expected;
  };
  // The opposite of the flags above: the whole line must match, with only letter case ignored. A
  // single blank at the end is enough to leave clean mode on, so doubtful input falls to the clean
  // side.
  const std::vector<Case> cases = {
      {"CLEAN MODE OFF", false}, {"clean mode off", false}, {"Clean Mode Off", false},
      {"CLEAN MODE ON", true},   {"CLEAN MODE OFF ", true}, {"", true},
      {"OFF", true},
  };
  for (const Case& k : cases) {
    std::vector<std::string> lines = SampleLines();
    lines[13] = k.line;
    EXPECT_EQ(ParseNodeInfo(lines).CleanMode, k.expected) << "\"" << k.line << "\"";
  }
}

TEST(ParseNodeInfo, TwelveLinesLeaveCleanModeOn) {
  std::vector<std::string> lines = SampleLines();
  // Removes the status line and the clean mode line, the last two of the file.
  lines.resize(12);
  NodeInfo i = ParseNodeInfo(lines);
  EXPECT_EQ(i.StatusLine, "");
  EXPECT_TRUE(i.CleanMode);
}

TEST(ParseNodeInfo, TextsAreCutToTheirKeptLengths) {
  std::vector<std::string> lines = SampleLines();
  lines[1] = "ABCDEF";
  // Each text is longer than its limit, so the cut itself is tested. The limits are 2, 50, 20, 20
  // and 8 characters.
  lines[5] = std::string(60, 'n');
  lines[6] = std::string(25, 'f');
  lines[7] = std::string(25, 'l');
  lines[11] = "123456789ABC";
  lines[12] = std::string(300, 's');
  NodeInfo i = ParseNodeInfo(lines);
  EXPECT_EQ(i.Line2, "AB");
  EXPECT_EQ(i.CallerName, std::string(50, 'n'));
  EXPECT_EQ(i.FirstName, std::string(20, 'f'));
  EXPECT_EQ(i.LastName, std::string(20, 'l'));
  EXPECT_EQ(i.Line12, "12345678");
  EXPECT_EQ(i.StatusLine, std::string(300, 's'));  // carried unchanged
}

TEST(FormatNodeInfo, WritesTheFourteenLinesNormalised) {
  std::vector<std::string> lines = SampleLines();
  lines[2] = "rip yes";
  lines[3] = "no fairy";
  lines[13] = "whatever";
  std::vector<std::string> expected = {"7",        "AB",   "RIP YES", "FAIRY NO",  "55",
                                       "Kim Dale", "Kim",  "Dale",    "1",         "33600",
                                       "57600",    "TARNHOST", "Status: in town", "CLEAN MODE ON"};
  // The minutes come from the second argument and not from the record: the sample says 60 and the
  // file gets 55. The flag lines are rebuilt from their values, so the words they were read from
  // are lost.
  EXPECT_EQ(FormatNodeInfo(ParseNodeInfo(lines), 55), expected);
}

TEST(FormatNodeInfo, MissingValuesComeBackInTheirKeptForm) {
  // With no lines at all, the record number shows as 255, since the -1 was already narrowed, while
  // the port and the rates keep their sign and come back as -1.
  NodeInfo i = ParseNodeInfo({});
  std::vector<std::string> expected = {"255", "", "RIP NO", "FAIRY NO", "65535", "", "",
                                       "",    "-1", "-1", "-1", "", "", "CLEAN MODE ON"};
  EXPECT_EQ(FormatNodeInfo(i, 65535), expected);
}

// Junk of every byte value never upsets the parser, and whatever it keeps
// reads back the same from what it writes.
TEST(ParseNodeInfo, JunkContentsParseAndReadBackStably) {
  // The fixed seed repeats the same junk on every run, so a failing round can be run again.
  std::mt19937 gen(20061211);
  // Up to 20 lines, more than the 14 of a full file, so surplus lines are tried as well as missing
  // ones.
  std::uniform_int_distribution<int> byte(0, 255), count(0, 20), length(0, 80);
  for (int round = 0; round < 2000; ++round) {
    std::vector<std::string> lines(count(gen));
    for (std::string& line : lines) {
      line.resize(length(gen));
      for (char& ch : line) ch = static_cast<char>(byte(gen));
      // Pure junk would hardly ever hold a number. In every third round the first byte gives way
      // to one from -128 to 127; where the line was a single byte, the result is a whole valid
      // integer.
      if (round % 3 == 0 && !line.empty()) line = std::to_string(byte(gen) - 128) + line.substr(1);
    }
    NodeInfo i = ParseNodeInfo(lines);
    SCOPED_TRACE("round " + std::to_string(round));
    ASSERT_LE(i.Line2.size(), 2u);
    ASSERT_LE(i.CallerName.size(), 50u);
    ASSERT_LE(i.FirstName.size(), 20u);
    ASSERT_LE(i.LastName.size(), 20u);
    ASSERT_LE(i.Line12.size(), 8u);
    // The parsed minutes are handed back in, so they too must come out of the second parse
    // unchanged.
    std::vector<std::string> written = FormatNodeInfo(i, static_cast<uint16_t>(i.Minutes));
    ASSERT_EQ(written.size(), 14u);
    NodeInfo again = ParseNodeInfo(written);
    ASSERT_EQ(again.RecordNumber, i.RecordNumber);
    ASSERT_EQ(again.Line2, i.Line2);
    ASSERT_EQ(again.Rip, i.Rip);
    ASSERT_EQ(again.Fairy, i.Fairy);
    ASSERT_EQ(again.Minutes, i.Minutes);
    ASSERT_EQ(again.CallerName, i.CallerName);
    ASSERT_EQ(again.Port, i.Port);
    ASSERT_EQ(again.ConnectRate, i.ConnectRate);
    ASSERT_EQ(again.PortRate, i.PortRate);
    ASSERT_EQ(again.Line12, i.Line12);
    ASSERT_EQ(again.StatusLine, i.StatusLine);
    ASSERT_EQ(again.CleanMode, i.CleanMode);
  }
}

}  // namespace
