/*
 * Builds whole writes, temporary files and directory syncs on the FileSystem interface, returning
 * 0 or an error code.
 */
#include "common/file_system.h"

#include <cerrno>

#include "common/owners.h"

bool NoHardLinks(int code) {
  return code == EPERM || code == ENOTSUP || code == EOPNOTSUPP || code == EMLINK || code == ENOSYS;
}

int WriteWhole(FileSystem& disk, OpenFile& file, std::string_view bytes, int64_t offset) {
  while (!bytes.empty()) {
    size_t written = 0;
    if (int code = disk.Write(file, bytes.data(), bytes.size(), offset, written)) return code;
    // Without this, a write that makes no progress would loop forever.
    if (written == 0) return ShortWriteCode;
    bytes.remove_prefix(written);
    // A negative offset is passed on unchanged for each piece.
    if (offset >= 0) offset += static_cast<int64_t>(written);
  }
  return 0;
}

int CreateTempBeside(FileSystem& disk, const std::string& target, OpenFile& file) {
  for (int attempt = 0;; ++attempt) {
    int code = disk.Open(TempNameBeside(target), OpenMode::CreateNew, file);
    // Only a name already taken is retried, at most 101 tries in all.
    if (code != EEXIST || attempt >= 100) return code;
  }
}

int SyncDirectory(FileSystem& disk, const std::string& directory) {
  OpenFile dir;
  if (int code = disk.Open(directory.empty() ? "." : directory, OpenMode::Directory, dir))
    return code;
  int code = disk.Sync(dir);
  // Some file systems cannot sync a directory; that counts as success.
  return code == EINVAL || code == ENOTSUP ? 0 : code;
}
