#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "common/parse_number.h"
#include "tests/support/fakes.h"

namespace {

TEST(ParseNumber, ReadsTheLongestNumberAtTheStart) {
  const struct {
    const char* text;
    int32_t value;
  } cases[] = {
      {"", 0},
      {"0", 0},
      {"12abc", 12},
      {"abc", 0},
      {" 42", 42},
      {"   7 ", 7},
      {"+5", 5},
      {"-7", -7},
      {"-", 0},
      {"+", 0},
      {"$", 0},
      {"-$", 0},
      {"   ", 0},
      {"$1F", 31},
      {"$1f", 31},
      {"-$10", -16},
      {"$1G", 1},
      {"2147483647", INT32_MAX},
      {"-2147483648", INT32_MIN},
      {"2147483648", 0},        // out of range at the end: nothing is kept
      {"2200000000", 0},
      {"3000000000", 300000000},  // the digit after 300000000 is refused
      {"268435455", 268435455},
      {"2684354560", 268435456},
      {"0000000000012", 12},     // leading zeros never overflow
      {"$7FFFFFFF", INT32_MAX},
      {"$80000000", 0},          // above the signed range
      {"-$80000000", INT32_MIN},
      {"$123456789", 0x12345678},  // the ninth digit would push bits out
      {"12 34", 12},
      {"1-2", 1},
      {"05", 5},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseNumber(c.text), c.value) << "text: \"" << c.text << '"';
}

}  // namespace
