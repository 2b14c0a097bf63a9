#include "common/record_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "common/files.h"
#include "common/posix_io.h"
#include "common/text_files.h"
#include "platform/system/program_end.h"

std::string ReadRecord(const std::string& name, uint32_t index, uint32_t size) {
  const std::string path = ResolveName(name);
  int fd = OpenRetrying(path, O_RDONLY);
  if (fd < 0) ThrowIoError(errno, path, "open");
  std::string record(size, '\0');
  off_t offset = static_cast<off_t>(index) * size;
  size_t got = 0;
  while (got < size) {
    ssize_t n = pread(fd, record.data() + got, size - got, offset + static_cast<off_t>(got));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A record the file does not hold whole is a short read, never zeros.
      int code = n < 0 ? errno : ShortReadCode;
      close(fd);
      ThrowIoError(code, path, "read");
    }
    got += static_cast<size_t>(n);
  }
  close(fd);
  return record;
}

void WriteRecord(const std::string& name, uint32_t index, const std::string& bytes) {
  const std::string path = ResolveName(name);
  int fd = OpenRetrying(path, O_WRONLY | O_CREAT, 0666);
  if (fd < 0) ThrowIoError(errno, path, "open");
  off_t offset = static_cast<off_t>(index) * static_cast<off_t>(bytes.size());
  if (!WriteAll(fd, bytes.data(), bytes.size(), offset)) {
    int code = errno != 0 ? errno : ShortWriteCode;
    close(fd);
    ThrowIoError(code, path, "write");
  }
  if (close(fd) != 0) ThrowIoError(errno, path, "write");
}

uint32_t RecordCount(const std::string& name, uint32_t size) {
  const std::string path = ResolveName(name);
  struct stat st{};
  if (stat(path.c_str(), &st) != 0) ThrowIoError(errno, path, "read the size of");
  if (size == 0) return 0;
  return static_cast<uint32_t>(static_cast<uint64_t>(st.st_size) / size);
}

std::vector<std::string> ReadRecords(const std::string& name, uint32_t size,
                                     uint32_t maxRecords) {
  const std::string bytes = ReadWholeFile(name, uint64_t{size} * maxRecords);
  std::vector<std::string> records;
  for (size_t at = 0; size > 0 && at + size <= bytes.size(); at += size)
    records.push_back(bytes.substr(at, size));
  return records;
}
