// Arbitrary bytes as an INFO file: parsing never fails, the kept texts
// stay within their lengths, and what is written back reads back the same.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "casino/records/node_info.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> lines(1);
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == '\n') lines.emplace_back();
    else lines.back() += static_cast<char>(data[i]);
  }
  NodeInfo info = ParseNodeInfo(lines);
  if (info.Line2.size() > 2 || info.CallerName.size() > 50 || info.FirstName.size() > 20 ||
      info.LastName.size() > 20 || info.Line12.size() > 8)
    std::abort();
  std::vector<std::string> written = FormatNodeInfo(info, static_cast<uint16_t>(info.Minutes));
  if (written.size() != 14) std::abort();
  NodeInfo again = ParseNodeInfo(written);
  if (again.RecordNumber != info.RecordNumber || again.Rip != info.Rip || again.Fairy != info.Fairy ||
      again.Minutes != info.Minutes || again.CallerName != info.CallerName || again.Port != info.Port ||
      again.ConnectRate != info.ConnectRate || again.PortRate != info.PortRate ||
      again.StatusLine != info.StatusLine || again.CleanMode != info.CleanMode)
    std::abort();
  return 0;
}
