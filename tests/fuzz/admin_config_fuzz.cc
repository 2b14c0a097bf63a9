// Arbitrary bytes as CASINO.DAT read by the sysop's commands: either a
// number that does not convert is refused with its error number, or the
// texts stay within their widths and the file written back from what was
// read reads back the same.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "casino/admin/admin_files.h"
#include "platform/system/program_end.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  CasinoConfig config;
  try {
    config = ParseConfigFile(bytes, "CASINO.DAT");
  } catch (const IoError& e) {
    if (e.Code != InvalidNumberCode) std::abort();
    return 0;
  }
  if (config.SysopName.size() > 255 || config.SysopHandle.size() > 20 ||
      config.BoardName.size() > 255 || config.JackpotWinner.size() > 20)
    std::abort();
  std::string written;
  for (const std::string& line : FormatCasinoConfig(config)) written += line + "\r\n";
  if (ParseConfigFile(written, "CASINO.DAT") != config) std::abort();
  return 0;
}
