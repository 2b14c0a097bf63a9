// Arbitrary bytes as CASINO.DAT: reading never fails, the texts stay within
// their capacities, and the file written back from what was read reads back
// the same, both as lines and through the text-file reader and writer.
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/records.h"
#include "common/text_files.h"

namespace {

// One scratch file for the whole run, in memory where the machine has it.
const std::string& ScratchFile() {
  static const std::string path = [] {
    char dir[] = "/dev/shm/casino_config_fuzz.XXXXXX";
    char fallback[] = "/tmp/casino_config_fuzz.XXXXXX";
    const char* made = mkdtemp(dir);
    if (!made) made = mkdtemp(fallback);
    if (!made) std::abort();
    return std::string(made) + "/CASINO.DAT";
  }();
  return path;
}

void WriteRaw(const std::string& path, const uint8_t* data, size_t size) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (fd < 0) std::abort();
  if (size && ::write(fd, data, size) != static_cast<ssize_t>(size)) std::abort();
  ::close(fd);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& path = ScratchFile();
  WriteRaw(path, data, size);
  CasinoConfig config = ParseCasinoConfig(ReadTextLines(SystemFileSystem(), path));
  // The directories are paths and keep their length; the names are cut.
  if (config.SysopName.size() > 50 || config.SysopHandle.size() > 20 || config.BoardName.size() > 50 ||
      config.JackpotWinner.size() > 20)
    std::abort();

  std::vector<std::string> lines = FormatCasinoConfig(config);
  if (lines.size() != 9) std::abort();
  if (ParseCasinoConfig(lines) != config) std::abort();

  WriteTextLinesAtomically(SystemFileSystem(), path, lines);
  if (ParseCasinoConfig(ReadTextLines(SystemFileSystem(), path)) != config) std::abort();
  return 0;
}
