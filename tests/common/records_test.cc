/*
 * Checks the conversions between the casino's data and the bytes or lines kept on disk. The
 * configuration goes from text lines to a struct and back, also by way of a real CR LF file.
 * Player records and day stamps are decoded from and encoded to fixed little-endian layouts, and
 * three players are written to a file to check the record size on disk. The last tests cover the
 * integer and text field helpers directly. Sample lines and a sample record are shared, and each
 * test changes its own copy.
 */
#include "common/record_files.h"
#include "common/records.h"
#include "common/text_files.h"
#include "tests/support/fakes.h"

#include <climits>

#include <gtest/gtest.h>

namespace {

std::vector<std::string> ConfigLines() {
  return {"/bbs/tarn/", "/bbs/tarn/casino/", "Jane Sysop", "Zeruve", "The Ovider BBS",
          "10",         "** No Winner yet",  "123456",     "250"};
}

// A record as a file may hold it: every byte set, including those after the
// texts' lengths.
std::string SampleRecord() {
  std::string r(CasinoPlayerSize, '\0');
  // The filler differs from byte to byte and is never zero, so a field read at a wrong offset or a
  // cleared tail shows up.
  for (size_t i = 0; i < r.size(); ++i) r[i] = static_cast<char>(0xA0 + i);
  r[0] = 4;
  r.replace(1, 4, "Anna");
  r[51] = 3;
  r.replace(52, 3, "Bob");
  r[72] = 7;
  r[73] = 2;
  // The explicit length is needed here and below: as a plain C string the text would end at its
  // zero byte.
  r.replace(74, 2, "\x05\x00", 2);              // KidsSold 5
  r.replace(76, 2, "\xFF\xFF", 2);              // GemsReceived -1
  r.replace(78, 2, "\x00\x80", 2);              // DefenceGained -32768
  r.replace(80, 2, "\x10\x27", 2);              // StrengthGained 10000
  r.replace(82, 4, "\x2E\xFB\xFF\xFF", 4);      // GoldWonLost -1234
  return r;
}

}  // namespace

TEST(CasinoConfig, ReadsNumbersLenientlyInTheirFieldsWidths) {
  struct Case {
    size_t line;  // 6, 8 or 9
    std::string text;
    int64_t expected;
  } cases[] = {
      {6, "300", 44},        {6, "-1", 255},         {6, "20", 20},
      {6, "", 0},            {6, "x5", 0},           {6, "7 visits", 7},
      {9, "12abc", 12},      {9, "70000", 4464},     {9, "-5", -5},
      {9, "+17", 17},        {9, " 5", 0},           {9, "32768", -32768},
      {8, "", 0},            {8, "abc", 0},          {8, "2147483647", INT32_MAX},
      {8, "2147483648", INT32_MIN},                  {8, "4294967297", 1},
      {8, "-2000000000", -2'000'000'000},            {8, "-", 0},
      // The low 32 bits of a number longer than any integer type.
      {8, "123456789012345678901234567890", 1'312'754'386},
  };
  for (const Case& c : cases) {
    std::vector<std::string> lines = ConfigLines();
    // Case lines count from 1 as in the file, the vector from 0.
    lines[c.line - 1] = c.text;
    CasinoConfig config = ParseCasinoConfig(lines);
    int64_t got = c.line == 6 ? config.MaxVisitsPerDay : c.line == 8 ? config.JackpotAmount : config.MaxKidsPerDay;
    EXPECT_EQ(got, c.expected) << "line " << c.line << " \"" << c.text << "\"";
  }
}

// Names keep their capacities; the two directories are paths, which keep
// their whole length, or a deep installation would never match itself.
TEST(CasinoConfig, CutsNamesToTheirCapacitiesAndReadsMissingLinesAsEmpty) {
  std::vector<std::string> lines = ConfigLines();
  lines[0] = "/" + std::string(150, 'h') + "/";
  lines[1] = "/" + std::string(130, 'm') + "/";
  lines[2] = std::string(60, 's');
  lines[3] = std::string(25, 'a');
  // One character over the capacity of 50, as the winner below is one over 20, to catch a limit
  // that is off by one.
  lines[4] = std::string(51, 'b');
  lines[6] = std::string(21, 'w');
  CasinoConfig c = ParseCasinoConfig(lines);
  EXPECT_EQ(c.HostDirectory, lines[0]);
  EXPECT_EQ(c.ModuleDirectory, lines[1]);
  EXPECT_EQ(c.SysopName, std::string(50, 's'));
  EXPECT_EQ(c.SysopHandle, std::string(20, 'a'));
  EXPECT_EQ(c.BoardName, std::string(50, 'b'));
  EXPECT_EQ(c.JackpotWinner, std::string(20, 'w'));

  // Only three lines: the texts after them are empty and the numbers 0, with no error.
  CasinoConfig shortFile = ParseCasinoConfig({"/bbs/tarn/", "/bbs/casino/", "Jane"});
  EXPECT_EQ(shortFile.SysopName, "Jane");
  EXPECT_EQ(shortFile.SysopHandle, "");
  EXPECT_EQ(shortFile.BoardName, "");
  EXPECT_EQ(shortFile.MaxVisitsPerDay, 0);
  EXPECT_EQ(shortFile.JackpotWinner, "");
  EXPECT_EQ(shortFile.JackpotAmount, 0);
  EXPECT_EQ(shortFile.MaxKidsPerDay, 0);
}

TEST(CasinoConfig, WritesNinePlainLinesAndReadsThemBack) {
  CasinoConfig c = ParseCasinoConfig(ConfigLines());
  // The ends of the field ranges: 255 is the most an unsigned byte holds, -32768 the least a
  // signed 16-bit word holds.
  c.MaxVisitsPerDay = 255;
  c.JackpotAmount = -7;
  c.MaxKidsPerDay = -32768;
  const std::vector<std::string> expected = {"/bbs/tarn/", "/bbs/tarn/casino/", "Jane Sysop",
                                             "Zeruve",     "The Ovider BBS",    "255",
                                             "** No Winner yet", "-7",          "-32768"};
  EXPECT_EQ(FormatCasinoConfig(c), expected);

  TempDir dir;
  WriteTextLinesAtomically(SystemFileSystem(), dir.file("CASINO.DAT"), FormatCasinoConfig(c));
  EXPECT_EQ(ReadBytes(dir.file("CASINO.DAT")),
            "/bbs/tarn/\r\n/bbs/tarn/casino/\r\nJane Sysop\r\nZeruve\r\nThe Ovider BBS\r\n255\r\n"
            "** No Winner yet\r\n-7\r\n-32768\r\n");
  CasinoConfig back = ParseCasinoConfig(ReadTextLines(SystemFileSystem(), dir.file("CASINO.DAT")));
  // Formatting the configuration read back compares all nine fields at once.
  EXPECT_EQ(FormatCasinoConfig(back), expected);
}

// Each expected value comes from the bytes the sample sets at that offset, so this test fixes the
// record's layout.
TEST(CasinoPlayer, DecodesEveryFieldAtItsOffset) {
  CasinoPlayer p = DecodeCasinoPlayer(SampleRecord());
  EXPECT_EQ(p.RealName, "Anna");
  EXPECT_EQ(p.PlayerName, "Bob");
  EXPECT_EQ(p.HostRecordNumber, 7);
  EXPECT_EQ(p.VisitsToday, 2);
  EXPECT_EQ(p.KidsSold, 5);
  EXPECT_EQ(p.GemsReceived, -1);
  EXPECT_EQ(p.DefenceGained, -32768);
  EXPECT_EQ(p.StrengthGained, 10000);
  EXPECT_EQ(p.GoldWonLost, -1234);
}

TEST(CasinoPlayer, RoundTripsByteForByteKeepingTheBytesAfterEachText) {
  const std::string bytes = SampleRecord();
  CasinoPlayer p = DecodeCasinoPlayer(bytes);
  EXPECT_EQ(EncodeCasinoPlayer(p), bytes);

  // A shorter name rewrites its length and characters only.
  p.RealName = "Al";
  p.GoldWonLost = 2'000'000'000;
  std::string expected = bytes;
  // Bytes 3 and 4 still hold the "na" of "Anna": the encoder must keep what lies after the new
  // length.
  expected[0] = 2;
  expected.replace(1, 2, "Al");
  // 2'000'000'000 is 0x77359400, stored lowest byte first.
  expected.replace(82, 4, "\x00\x94\x35\x77", 4);
  EXPECT_EQ(EncodeCasinoPlayer(p), expected);
}

// A length byte from a file may exceed its field. 200 is read as 50 and 21 as 20, so the text
// cannot run into the next field.
TEST(CasinoPlayer, ATooLongLengthByteIsReadAsTheCapacity) {
  std::string bytes = SampleRecord();
  bytes[0] = static_cast<char>(200);
  bytes[51] = static_cast<char>(21);
  CasinoPlayer p = DecodeCasinoPlayer(bytes);
  EXPECT_EQ(p.RealName, bytes.substr(1, 50));
  EXPECT_EQ(p.PlayerName, bytes.substr(52, 20));
}

// The name's length byte is at 51 and its 20 characters end at 71. Ten more would overwrite the
// record number at 72 and the counters after it.
TEST(CasinoPlayer, ATooLongTextIsCutAndLeavesTheNextFieldAlone) {
  CasinoPlayer p = DecodeCasinoPlayer(SampleRecord());
  p.PlayerName = std::string(30, 'Z');
  std::string out = EncodeCasinoPlayer(p);
  EXPECT_EQ(static_cast<uint8_t>(out[51]), 20);
  EXPECT_EQ(out.substr(52, 20), std::string(20, 'Z'));
  EXPECT_EQ(out[72], 7);  // HostRecordNumber
}

TEST(CasinoPlayer, ThreeRecordsMakeA258ByteDayBook) {
  TempDir dir;
  const std::string book = dir.file("TGCPLAY.DAT");
  for (uint32_t k = 0; k < 3; ++k) {
    CasinoPlayer p;
    p.RealName = "Player " + std::to_string(k);
    p.GoldWonLost = k == 2 ? 0x12345678 : -1;
    WriteRecord(SystemFileSystem(), book, k, EncodeCasinoPlayer(p));
  }
  const std::string bytes = ReadBytes(book);
  // Must hold before the next line, where substr throws if the file is shorter than 254 bytes.
  ASSERT_EQ(bytes.size(), 258u);
  // Record 2 starts at 2 * 86 = 172 and its gold field at offset 82, so the file's last four
  // bytes, from 254, hold 0x12345678 lowest byte first.
  EXPECT_EQ(bytes.substr(254, 4), "\x78\x56\x34\x12");
  EXPECT_EQ(RecordCount(SystemFileSystem(), book, CasinoPlayerSize), 3u);
  EXPECT_EQ(DecodeCasinoPlayer(ReadRecord(SystemFileSystem(), book, 2, CasinoPlayerSize)).RealName,
            "Player 2");
}

// 2008 is 0x07D8, stored as D8 07. The year FF FF must read as 65535; a signed word would give -1.
TEST(DayStamp, IsThreeUnsignedLittleEndianWords) {
  EXPECT_EQ(EncodeDayStamp({2008, 9, 3}), std::string("\xD8\x07\x09\x00\x03\x00", 6));
  DayStamp s = DecodeDayStamp(std::string("\xFF\xFF\x0C\x00\x1F\x00", 6));
  EXPECT_EQ(s.Year, 65535);
  EXPECT_EQ(s.Month, 12);
  EXPECT_EQ(s.Day, 31);
  DayStamp back = DecodeDayStamp(EncodeDayStamp({2024, 2, 29}));
  EXPECT_EQ(back.Year, 2024);
  EXPECT_EQ(back.Month, 2);
  EXPECT_EQ(back.Day, 29);
}

TEST(LittleEndian, FieldsAreSignExtendedAndWrittenInTheirWidth) {
  struct Case {
    int size;
    std::string bytes;
    int32_t value;
  } cases[] = {
      {1, "\x7F", 127},          {1, "\x80", -128},       {1, "\xFF", -1},
      {2, "\x34\x12", 0x1234},   {2, std::string("\x00\x80", 2), -32768}, {2, "\xFF\x7F", 32767},
      {4, "\x78\x56\x34\x12", 0x12345678},                {4, std::string("\x00\x00\x00\x80", 4), INT32_MIN},
      {4, "\xFF\xFF\xFF\xFF", -1},
  };
  for (const Case& c : cases) {
    // One byte longer than the widest field, so that buf[c.size] exists even for size 4 and shows
    // a write past the end.
    uint8_t buf[5] = {0xEE, 0xEE, 0xEE, 0xEE, 0xEE};
    EXPECT_EQ(GetLE(reinterpret_cast<const uint8_t*>(c.bytes.data()), c.size), c.value) << c.value;
    PutLE(buf, c.size, c.value);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buf), c.size), c.bytes) << c.value;
    EXPECT_EQ(buf[c.size], 0xEE) << "wrote past the field, value " << c.value;
  }
  uint8_t wide[2];
  // 70000 is 0x11170; its low 16 bits, 0x1170, are 4464.
  PutLE(wide, 2, 70000);  // only the field's width lands
  EXPECT_EQ(GetLE(wide, 2), 4464);
}

TEST(LittleEndian, TextFieldsUseTheLengthByteOnly) {
  // The length byte claims 9 characters in a field of 5, so the read stops at 5.
  uint8_t field[6] = {9, 'a', 'b', 'c', 'd', 'e'};
  EXPECT_EQ(GetText(field, 5), "abcde");
  PutText(field, 5, "xy");
  // Only the length and "xy" are written; the old "cde" stays behind them and is not part of the
  // text.
  EXPECT_EQ(std::string(reinterpret_cast<char*>(field), 6), std::string("\x02xycde", 6));
  EXPECT_EQ(GetText(field, 5), "xy");
}
