/*
 * Drives the keyboard readers with scripted keys and no real terminal. Each test queues keys with
 * door.Type, calls a reader on the kit's screen, then checks the returned value along with what is
 * left in door.keys, what was echoed to door.transcript and, for typed lines, what the screen row
 * shows.
 */
#include <gtest/gtest.h>

#include <string>

#include "common/input.h"
#include "tests/support/fakes.h"

namespace {

const std::string Enter = "\r";

TEST(ReadKey, ComesFromTheKit) {
  TestCasino t;
  t.door.Type("k");
  EXPECT_EQ(ReadKey(t.c.screen), 'k');
  // With the script used up, a further read throws instead of blocking, so a reader that asks for
  // one key too many fails its test at once.
  EXPECT_THROW(ReadKey(t.c.screen), OutOfKeys);
}

TEST(FlushInput, DiscardsOnlyKeysAlreadyWaiting) {
  TestCasino t;
  FlushInput(t.c.screen);  // nothing waiting: returns without reading
  t.door.Type("abc");
  t.door.keysWaiting = true;
  FlushInput(t.c.screen);
  EXPECT_TRUE(t.door.keys.empty());
}

// Keys other than y, n and Enter are skipped: "q7 y" passes over three keys before answering true.
// The first deciding key ends the read, so "xn" plus Enter leaves the Enter queued.
TEST(ReadYesNo, YesOnlyForY) {
  const struct {
    std::string keys;
    bool answer;
    std::size_t left;  // keys not read
  } cases[] = {
      {Enter, false, 0}, {"y", true, 0},  {"Y", true, 0},     {"n", false, 0},
      {"N", false, 0},   {"q7 y", true, 0}, {"xn" + Enter, false, 1},
  };
  for (const auto& c : cases) {
    TestCasino t;
    t.door.Type(c.keys);
    EXPECT_EQ(ReadYesNo(t.c.screen), c.answer) << "keys: " << c.keys;
    EXPECT_EQ(t.door.keys.size(), c.left) << "keys: " << c.keys;
    EXPECT_EQ(t.door.transcript, "") << "nothing is echoed";
  }
}

TEST(ReadMenuKey, ReturnsTheUpperCaseKeyOnceItIsAllowed) {
  TestCasino t;
  t.door.Type("y");
  EXPECT_EQ(ReadMenuKey(t.c.screen, "YN"), 'Y');
  // Letters outside the allowed set, the Enter and the 1 are all dropped silently; only the n
  // matches, after being raised to N.
  t.door.Type("abc\r1n");
  EXPECT_EQ(ReadMenuKey(t.c.screen, "YN"), 'N');
  EXPECT_TRUE(t.door.keys.empty());
  t.door.Type("q8");
  EXPECT_EQ(ReadMenuKey(t.c.screen, "12345678Q"), 'Q');
  EXPECT_EQ(t.door.transcript, "");
}

// Conversion stops at the first character that does not fit, so "12abc" gives 12, and a leading $
// means hexadecimal: $1F is 16 + 15 = 31.
TEST(ReadNumber, ConvertsTheTypedLine) {
  const struct {
    std::string keys;
    int32_t value;
  } cases[] = {
      {"12abc", 12},
      {"abc", 0},
      {" 42", 42},
      {"-7", -7},
      {"$1F", 31},
      {"", 0},
      {"3000000000", 300000000},  // the tenth digit is refused
      {"2200000000", 0},
      {"12345678901", 1234567890},  // the eleventh key is not stored
  };
  for (const auto& c : cases) {
    TestCasino t;
    t.door.Type(c.keys + Enter);
    EXPECT_EQ(ReadNumber(t.c.screen), c.value) << "keys: " << c.keys;
    EXPECT_TRUE(t.door.keys.empty());
  }
}

TEST(ReadNumber, EleventhCharacterIsNeitherStoredNorEchoed) {
  TestCasino t;
  t.door.Type("9876543210" "5" "\b" "\r");
  EXPECT_EQ(ReadNumber(t.c.screen), 987654321);  // the backspace took the 0, not the 5
  EXPECT_EQ(t.door.screen.RowText(1), "987654321");
  EXPECT_EQ(t.door.transcript, "9876543210\b \b\n");
}

// Each removed character echoes as backspace, space, backspace, so Ctrl-U after "99" sends that
// group twice. The key strings are split after codes such as \x15 because a hex escape would
// otherwise swallow the digit that follows.
TEST(ReadNumber, EditingKeysEchoOnTheScreen) {
  const struct {
    std::string keys;
    std::string echoed;
    int32_t value;
    std::string shown;
  } cases[] = {
      {"12\b3\r", "12\b \b3\n", 13, "13"},
      {"\b\b5\r", "5\n", 5, "5"},                         // nothing to remove
      {"99\x15" "7\r", "99\b \b\b \b7\n", 7, "7"},        // Ctrl-U
      {"abc\x18" "4\x0e", "abc\b \b\b \b\b \b4\n", 4, "4"},  // Ctrl-X, Ctrl-N ends
      {"1\t\x1b" "2\x7f\r", "12\n", 12, "12"},            // other keys ignored
      {"Ab\r", "Ab\n", 0, "Ab"},                          // letters keep their case
  };
  for (const auto& c : cases) {
    TestCasino t;
    t.door.Type(c.keys);
    EXPECT_EQ(ReadNumber(t.c.screen), c.value) << "keys: " << c.keys;
    EXPECT_EQ(t.door.transcript, c.echoed) << "keys: " << c.keys;
    EXPECT_EQ(t.door.screen.RowText(1), c.shown) << "keys: " << c.keys;
    EXPECT_EQ(t.door.screen.CursorRow(), 2) << "keys: " << c.keys;
  }
}

TEST(ReadNumber, MarkupCharactersAreEchoedAsTyped) {
  TestCasino t;
  t.door.Type("`%~W\r");
  ReadNumber(t.c.screen);
  EXPECT_EQ(t.door.screen.RowText(1), "`%~W");
}

}  // namespace
