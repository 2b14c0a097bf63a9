#include "common/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <initializer_list>
#include <new>
#include <string_view>

#include "common/paths.h"
#include "common/posix_io.h"
#include "platform/system/ascii.h"
#include "platform/system/program_end.h"

namespace {

// File names are code page 437; only the ASCII letters have a case.

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (AsciiUpper(a[i]) != AsciiUpper(b[i])) return false;
  }
  return true;
}

constexpr size_t kCopyBlock = 65535;

}  // namespace

std::string ResolveName(const std::string& name) {
  struct stat st{};
  if (name.empty() || lstat(name.c_str(), &st) == 0 || errno != ENOENT) return name;
  std::string directory = DirectoryOf(name);
  std::string leaf = name.substr(directory.size());
  if (leaf.empty()) return name;
  DIR* dir = opendir(directory.empty() ? "." : directory.c_str());
  if (!dir) return name;
  // Several spellings may exist; the first in byte order wins, so every node
  // picks the same one.
  std::string best;
  while (dirent* entry = readdir(dir)) {
    std::string_view found = entry->d_name;
    if (SameIgnoringCase(found, leaf) && (best.empty() || found < best)) best = found;
  }
  closedir(dir);
  return best.empty() ? name : directory + best;
}

bool FileExists(const std::string& name) {
  struct stat st{};
  return lstat(ResolveName(name).c_str(), &st) == 0;
}

bool FileOpenable(const std::string& name) {
  int fd = OpenRetrying(ResolveName(name), O_RDONLY | O_NONBLOCK);
  if (fd < 0) return false;
  // A directory opens on Linux, but it is no file to read.
  struct stat st{};
  bool isFile = fstat(fd, &st) == 0 && !S_ISDIR(st.st_mode);
  close(fd);
  return isFile;
}

void DeleteFile(const std::string& name) {
  if (!FileOpenable(name)) return;
  std::string path = ResolveName(name);
  // Gone already (another node erased it first) is what was asked for.
  if (unlink(path.c_str()) != 0 && errno != ENOENT) ThrowIoError(errno, path, "erase");
}

uint8_t TryDeleteFile(const std::string& name) {
  if (!FileExists(name)) return 255;
  return unlink(ResolveName(name).c_str()) == 0 ? 0 : 1;
}

bool CopyFile(const std::string& source, const std::string& target, uint64_t limit) {
  std::string from = ResolveName(source);
  std::string buffer;
  try {
    buffer.resize(kCopyBlock);
  } catch (const std::bad_alloc&) {
    std::fputs("Not enough memory!\n", stderr);
    errno = ENOMEM;
    return false;
  }
  int in = OpenRetrying(from, O_RDONLY);
  if (in < 0) return false;
  // Every failure leaves errno saying why, whatever the clean-up did to it.
  auto refuse = [](int code, std::initializer_list<int> fds) {
    for (int fd : fds) close(fd);
    errno = code;
    return false;
  };
  struct stat st{};
  if (fstat(in, &st) != 0) return refuse(errno, {in});
  if (S_ISDIR(st.st_mode)) return refuse(EISDIR, {in});
  if (FileExists(target)) return refuse(EEXIST, {in});
  // The copy is made under a temporary name and linked into place whole, so
  // a node that stops half-way never leaves a truncated target; the link,
  // like O_EXCL, never replaces a target that appeared meanwhile.
  std::string temp;
  int out = CreateTempBeside(target, temp);
  if (out < 0) return refuse(errno, {in});
  auto abandon = [&](int code) {
    refuse(code, {in, out});
    unlink(temp.c_str());
    errno = code;
  };
  uint64_t left = limit;
  while (left > 0) {
    ssize_t n = read(in, buffer.data(), static_cast<size_t>(std::min<uint64_t>(buffer.size(), left)));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      int code = errno;
      abandon(code);
      ThrowIoError(code, from, "read");
    }
    if (n == 0) break;
    if (!WriteAll(out, buffer.data(), static_cast<size_t>(n))) {
      abandon(errno != 0 ? errno : 101);
      return false;
    }
    left -= static_cast<uint64_t>(n);
  }
  close(in);
  int code = 0;
  if (fsync(out) != 0) code = errno;
  if (close(out) != 0 && code == 0) code = errno;
  if (code == 0 && link(temp.c_str(), target.c_str()) != 0) {
    // A file system without hard links still renames; the target was
    // found missing above.
    code = errno;
    if (code != EEXIST && !FileExists(target)) code = rename(temp.c_str(), target.c_str()) == 0 ? 0 : errno;
  }
  unlink(temp.c_str());
  errno = code;
  return code == 0;
}

int FileWriteError(const std::string& name) {
  // O_NONBLOCK: a FIFO or a device under the name must not hold us.
  int fd = OpenRetrying(ResolveName(name), O_WRONLY | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return errno;
  close(fd);
  return 0;
}

int DirectoryWriteError(const std::string& directory) {
  // The effective ids, as the opens that follow use them.
  if (faccessat(AT_FDCWD, directory.empty() ? "." : directory.c_str(), W_OK | X_OK,
                AT_EACCESS) != 0)
    return errno;
  return 0;
}
