/*
 * Reads the lines of a node's INFO file into a NodeInfo and builds the 14 lines to write back.
 * Parsing does not fail: a missing line counts as empty, and a bad number becomes -1 before it is
 * cut to its field's width.
 */
#include "casino/records/node_info.h"

#include <limits>

#include "common/format.h"
#include "platform/system/ascii.h"

// On failure value is left untouched, so callers may preset a default.
bool ParseWholeInteger(const std::string& line, int32_t& value) {
  size_t i = 0;
  bool negative = false;
  if (i < line.size() && (line[i] == '-' || line[i] == '+')) negative = line[i++] == '-';
  // Catches an empty line and a lone sign.
  if (i == line.size()) return false;
  int64_t n = 0;
  for (; i < line.size(); ++i) {
    char ch = line[i];
    if (!IsAsciiDigit(ch)) return false;
    n = n * 10 + (ch - '0');
    // Allows 2,147,483,648 for now, because with a minus sign it is the lowest int32_t; without
    // one the check below refuses it. Stopping here also keeps n from overflowing on long digit
    // strings.
    if (n > int64_t{std::numeric_limits<int32_t>::max()} + 1) return false;
  }
  if (negative) n = -n;
  if (n > std::numeric_limits<int32_t>::max()) return false;
  value = static_cast<int32_t>(n);
  return true;
}

int32_t StrictInteger(const std::string& line) {
  int32_t value = 0;
  return ParseWholeInteger(line, value) ? value : -1;
}

NodeInfo ParseNodeInfo(const std::vector<std::string>& lines) {
  // Line numbers count from 1, as in the file.
  auto line = [&](size_t n) -> std::string { return n <= lines.size() ? lines[n - 1] : std::string(); };
  auto cut = [&](size_t n, size_t keep) { return line(n).substr(0, keep); };
  NodeInfo info;
  // Only the low bits of the numbers are kept, as the host's fields hold them.
  info.RecordNumber = static_cast<uint8_t>(StrictInteger(line(1)) & 0xFF);
  info.Line2 = cut(2, 2);
  info.Rip = UpperCase(line(3)).find("YES") != std::string::npos;
  info.Fairy = UpperCase(line(4)).find("YES") != std::string::npos;
  // Junk gives -1 and so 65,535; a number too large wraps, 70,000 to 4,464.
  info.Minutes = static_cast<uint16_t>(StrictInteger(line(5)) & 0xFFFF);
  info.CallerName = cut(6, 50);
  info.FirstName = cut(7, 20);
  info.LastName = cut(8, 20);
  // Junk becomes -1 here, not 0, so it is not mistaken for a local visit.
  info.Port = static_cast<int16_t>(StrictInteger(line(9)) & 0xFFFF);
  info.ConnectRate = StrictInteger(line(10));
  info.PortRate = StrictInteger(line(11));
  info.Line12 = cut(12, 8);
  info.StatusLine = line(13);
  // Compares the whole line, so a missing line or a trailing space leaves clean mode on.
  info.CleanMode = UpperCase(line(14)) != "CLEAN MODE OFF";
  return info;
}

// Takes the minutes from the parameter and ignores info.Minutes.
std::vector<std::string> FormatNodeInfo(const NodeInfo& info, uint16_t minutes) {
  return {
      std::to_string(info.RecordNumber),
      info.Line2,
      std::string("RIP ") + (info.Rip ? "YES" : "NO"),
      std::string("FAIRY ") + (info.Fairy ? "YES" : "NO"),
      std::to_string(minutes),
      info.CallerName,
      info.FirstName,
      info.LastName,
      std::to_string(info.Port),
      std::to_string(info.ConnectRate),
      std::to_string(info.PortRate),
      info.Line12,
      info.StatusLine,
      info.CleanMode ? "CLEAN MODE ON" : "CLEAN MODE OFF",
  };
}
