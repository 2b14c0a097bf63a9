// The text formatting the screens share: numbers, fixed-width fields, time
// and date.
#include "common/format.h"

#include <string>

#include "platform/system/ascii.h"

std::string IntToText(int32_t n) { return std::to_string(n); }

// Works on the text rather than the number, so the lowest int32_t needs no negation that would
// overflow. A comma follows a digit when the count of digits after it is a positive multiple of
// three: 1234567 gives 1,234,567 and -1234 gives -1,234.
std::string FormatGrouped(int32_t n) {
  std::string plain = IntToText(n);
  std::size_t first = plain[0] == '-' ? 1 : 0;
  std::string out = plain.substr(0, first);
  for (std::size_t i = first; i < plain.size(); ++i) {
    out += plain[i];
    std::size_t after = plain.size() - i - 1;
    if (after > 0 && after % 3 == 0) out += ',';
  }
  return out;
}

// The result is exactly width characters: longer text loses its end, shorter text is filled on the
// right.
std::string AlignLeft(std::string_view text, uint8_t width, char fill) {
  std::string out(text.substr(0, width));
  out.resize(width, fill);
  return out;
}

std::string AlignRight(std::string_view text, uint8_t width, char fill) {
  // Text that is too long keeps its start, not its end: 1234 in width 2 gives 12. The test also
  // keeps the subtraction below from wrapping round.
  if (text.size() > width) return std::string(text.substr(0, width));
  return std::string(width - text.size(), fill).append(text);
}

std::string UpperCase(std::string_view text) {
  std::string out(text);
  for (char& ch : out) ch = AsciiUpper(ch);
  return out;
}

std::string YesNoText(bool flag) { return flag ? "yes" : "no"; }

namespace {

// For 0 to 99: 7 gives 07.
std::string TwoDigits(int n) { return AlignRight(IntToText(n), 2, '0'); }

}  // namespace

// Only hours above 12 take "pm", so noon reads "12:00:00 am" and midnight
// " 0:00:00 am".
std::string TimeText(Clock& clock) {
  // The clock is read once, so the hour, minute and second belong to the same moment. 13:05:09
  // gives " 1:05:09 pm".
  DateTime now = clock.Now();
  int hour = now.Hour > 12 ? now.Hour - 12 : now.Hour;
  const char* suffix = now.Hour > 12 ? " pm" : " am";
  return AlignRight(IntToText(hour), 2, ' ') + ":" + TwoDigits(now.Minute) + ":" +
         TwoDigits(now.Second) + suffix;
}

std::string DateText(Clock& clock) {
  static const char* const kDays[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                      "Thursday", "Friday", "Saturday"};
  static const char* const kMonths[] = {"January", "February", "March",     "April",
                                        "May",     "June",     "July",      "August",
                                        "September", "October", "November", "December"};
  // WeekDay must be 0 (Sunday) to 6 and Month 1 to 12, since both index the tables unchecked.
  DateTime now = clock.Now();
  return std::string(kDays[now.WeekDay]) + " " + kMonths[now.Month - 1] + " " +
         IntToText(now.Day) + ", " + IntToText(now.Year);
}
