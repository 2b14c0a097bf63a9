#include "common/text_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "common/files.h"
#include "common/paths.h"
#include "common/posix_io.h"
#include "platform/system/program_end.h"

std::string ReadWholeFile(const std::string& name, uint64_t limit) {
  const std::string path = ResolveName(name);
  int fd = OpenRetrying(path, O_RDONLY);
  if (fd < 0) ThrowIoError(errno, path, "open");
  std::string bytes;
  char block[65536];
  while (bytes.size() < limit) {
    size_t want = static_cast<size_t>(std::min<uint64_t>(sizeof block, limit - bytes.size()));
    ssize_t n = read(fd, block, want);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      int code = errno;
      close(fd);
      ThrowIoError(code, path, "read");
    }
    if (n == 0) break;
    bytes.append(block, static_cast<size_t>(n));
  }
  close(fd);
  return bytes;
}

namespace {

// Makes the rename itself survive a crash; a file system that cannot sync a
// directory loses nothing by the attempt.
void SyncDirectory(const std::string& directory) {
  int fd = OpenRetrying(directory.empty() ? "." : directory, O_RDONLY | O_DIRECTORY);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

}  // namespace

std::vector<std::string> ReadTextLines(const std::string& name) {
  const std::string bytes = ReadWholeFile(name);
  std::vector<std::string> lines;
  size_t begin = 0;
  while (begin < bytes.size()) {
    size_t end = bytes.find('\n', begin);
    size_t next = end == std::string::npos ? bytes.size() : end + 1;
    if (end == std::string::npos) end = bytes.size();
    size_t stop = end > begin && bytes[end - 1] == '\r' ? end - 1 : end;
    lines.push_back(bytes.substr(begin, stop - begin));
    begin = next;
  }
  return lines;
}

void WriteTextLinesAtomically(const std::string& name, const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& line : lines) {
    bytes += line;
    bytes += "\r\n";
  }
  WriteFileAtomically(name, bytes);
}

void WriteFileAtomically(const std::string& name, const std::string& bytes) {
  const std::string target = ResolveName(name);
  const std::string directory = DirectoryOf(target);
  // Beside the target, so the rename stays on one file system.
  std::string temp;
  int fd = CreateTempBeside(target, temp);
  if (fd < 0) ThrowIoError(errno, target, "write");
  auto fail = [&](int code, bool open) {
    if (open) close(fd);
    unlink(temp.c_str());
    ThrowIoError(code, target, "write");
  };
  // The new file keeps the old one's permissions.
  struct stat old{};
  if (stat(target.c_str(), &old) == 0) fchmod(fd, old.st_mode & 07777);
  if (!WriteAll(fd, bytes.data(), bytes.size())) fail(errno != 0 ? errno : 101, true);
  if (fsync(fd) != 0) fail(errno, true);
  if (close(fd) != 0) fail(errno, false);
  if (rename(temp.c_str(), target.c_str()) != 0) fail(errno, false);
  SyncDirectory(directory);
}
