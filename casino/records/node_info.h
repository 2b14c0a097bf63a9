#pragma once
// TARN's per-node INFO file: 14 CR LF lines, read by strict rules and
// written back in a normalised form.
#include <cstdint>
#include <string>
#include <vector>

struct NodeInfo {
  uint8_t RecordNumber = 0;   // 1: low 8 bits; -1 reads as 255
  std::string Line2;          // first 2 characters
  bool Rip = false;           // 3: "YES" in the upper-cased line
  bool Fairy = false;         // 4
  uint16_t Minutes = 0;       // 5: minutes left at entry, unsigned; junk reads as 65,535
  std::string CallerName;     // 6: first 50
  std::string FirstName;      // 7: first 20
  std::string LastName;       // 8: first 20
  int16_t Port = 0;           // 9: 0 is a local visit
  int32_t ConnectRate = 0;    // 10
  int32_t PortRate = 0;       // 11
  std::string Line12;         // first 8
  std::string StatusLine;     // 13: carried unchanged
  bool CleanMode = true;      // 14: false only for "CLEAN MODE OFF"
};

// A whole line that is an integer, else -1 (empty, missing, or junk).
int32_t StrictInteger(const std::string& line);
// The same test with the failure told apart from a real -1: an optional
// sign and digits, nothing else, within 32 bits.
bool ParseWholeInteger(const std::string& line, int32_t& value);
NodeInfo ParseNodeInfo(const std::vector<std::string>& lines);
// The 14 lines as written back, with line 5 given separately.
std::vector<std::string> FormatNodeInfo(const NodeInfo& info, uint16_t minutes);
