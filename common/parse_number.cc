// The lenient number conversion: a prefix that reads as a number counts, the
// rest is ignored.
#include "common/parse_number.h"

namespace {

struct Conversion {
  bool Ok = false;
  int64_t Value = 0;
  std::size_t FailPosition = 0;  // 1-based; one past the end for a failure at the end
};

int DigitValue(char ch, bool hex) {
  if (ch >= '0' && ch <= '9') return ch - '0';
  if (!hex) return -1;
  if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
  if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
  return -1;
}

Conversion Convert(std::string_view text) {
  auto fail = [](std::size_t index) { return Conversion{false, 0, index + 1}; };
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  bool hex = i < text.size() && text[i] == '$';
  if (hex) ++i;
  if (i == text.size()) return fail(i);  // no digit after the sign or the dollar

  int64_t value = 0;
  for (; i < text.size(); ++i) {
    int digit = DigitValue(text[i], hex);
    if (digit < 0) return fail(i);
    if (hex) {
      if (value >= (int64_t{1} << 28)) return fail(i);  // would push bits out of 32
      value = value * 16 + digit;
    } else {
      if (value >= 268'435'456) return fail(i);
      value = value * 10 + digit;
    }
  }
  if (negative) value = -value;
  if (value < INT32_MIN || value > INT32_MAX) return fail(text.size());
  return Conversion{true, value, 0};
}

}  // namespace

int32_t ParseNumber(std::string_view text) {
  Conversion whole = Convert(text);
  if (whole.Ok) return static_cast<int32_t>(whole.Value);
  Conversion prefix = Convert(text.substr(0, whole.FailPosition - 1));
  return prefix.Ok ? static_cast<int32_t>(prefix.Value) : 0;
}
