/*
 * Pins the exact text that the common formatting helpers return, mostly through tables of input
 * and expected string. The number, field, upper-case and yes/no helpers get plain values. TimeText
 * and DateText read a clock instead, so each row sets up a FakeClock of its own before the call
 * and no row depends on the one before.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "common/format.h"
#include "tests/support/fakes.h"

namespace {

TEST(IntToText, PlainDecimal) {
  EXPECT_EQ(IntToText(0), "0");
  EXPECT_EQ(IntToText(42), "42");
  EXPECT_EQ(IntToText(-42), "-42");
  // INT32_MIN has no positive counterpart in int32_t, so a conversion that simply negates first
  // would overflow here.
  EXPECT_EQ(IntToText(INT32_MIN), "-2147483648");
  EXPECT_EQ(IntToText(INT32_MAX), "2147483647");
}

// The minus sign does not count as a digit when grouping: -123 gets no comma and -999999 gets just
// one.
TEST(FormatGrouped, CommasBetweenThousands) {
  const struct {
    int32_t n;
    const char* text;
  } cases[] = {
      {1234567, "1,234,567"}, {1000, "1,000"},       {999, "999"},
      {0, "0"},               {-1500, "-1,500"},      {-123, "-123"},
      {1000000, "1,000,000"}, {100000, "100,000"},    {-999999, "-999,999"},
      {INT32_MIN, "-2,147,483,648"}, {INT32_MAX, "2,147,483,647"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatGrouped(c.n), c.text) << "n = " << c.n;
}

TEST(AlignLeftAndRight, ExactWidthFields) {
  EXPECT_EQ(AlignLeft("abc", 6, '.'), "abc...");
  EXPECT_EQ(AlignLeft("abcdef", 3, '.'), "abc");
  EXPECT_EQ(AlignLeft("", 2, ' '), "  ");
  EXPECT_EQ(AlignLeft("abc", 0, ' '), "");
  EXPECT_EQ(AlignRight("abc", 6, '.'), "...abc");
  EXPECT_EQ(AlignRight("abcdef", 3, '.'), "abc");  // the first characters, not the last
  EXPECT_EQ(AlignRight("abc", 3, '.'), "abc");
  EXPECT_EQ(AlignRight("7", 2, '0'), "07");
  EXPECT_EQ(AlignRight(std::string(300, 'x'), 255, ' ').size(), 255u);
}

TEST(UpperCase, OnlyLettersAToZ) {
  EXPECT_EQ(UpperCase("Tarn gambling 2.30 `b~z"), "TARN GAMBLING 2.30 `B~Z");
  EXPECT_EQ(UpperCase("\x84\x94\x81"), "\x84\x94\x81");  // CP437 letters stay
}

TEST(YesNoText, Words) {
  EXPECT_EQ(YesNoText(true), "yes");
  EXPECT_EQ(YesNoText(false), "no");
}

// Hours from 13 on lose 12 and take pm, so 15 shows as 3 pm, while 0 and 12 are printed unchanged
// with am. The hour is padded with a space to two characters, minutes and seconds with a zero.
TEST(TimeText, TwelveHourClockWithPmOnlyAbove12) {
  const struct {
    int h, m, s;
    const char* text;
  } cases[] = {
      {12, 5, 7, "12:05:07 am"},
      {0, 5, 7, " 0:05:07 am"},
      {15, 4, 9, " 3:04:09 pm"},
      {23, 59, 59, "11:59:59 pm"},
      {13, 0, 0, " 1:00:00 pm"},
      {9, 30, 45, " 9:30:45 am"},
      {10, 0, 0, "10:00:00 am"},
  };
  for (const auto& c : cases) {
    FakeClock clock;
    clock.SetDateTime(2008, 9, 3, c.h, c.m, c.s);
    EXPECT_EQ(TimeText(clock), c.text) << c.h << ":" << c.m << ":" << c.s;
  }
}

TEST(DateText, DayMonthDayOfMonthAndYear) {
  const struct {
    int y, mo, d;
    const char* text;
  } cases[] = {
      {2008, 9, 3, "Wednesday September 3, 2008"},
      {2024, 2, 29, "Thursday February 29, 2024"},
      {1999, 12, 31, "Friday December 31, 1999"},
      {2023, 1, 1, "Sunday January 1, 2023"},
      {2022, 10, 15, "Saturday October 15, 2022"},
  };
  for (const auto& c : cases) {
    FakeClock clock;
    clock.SetDateTime(c.y, c.mo, c.d);
    EXPECT_EQ(DateText(clock), c.text);
  }
}

}  // namespace
