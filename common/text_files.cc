#include "common/text_files.h"

#include <algorithm>

#include "common/files.h"
#include "common/paths.h"
#include "platform/system/program_end.h"

std::string ReadWholeFile(FileSystem& disk, const std::string& name, uint64_t limit) {
  const std::string path = ResolveName(disk, name);
  OpenFile file;
  if (int code = disk.Open(path, OpenMode::Read, file)) ThrowFileError(disk, code, path, "open");
  // Read straight into the text, in blocks growing to 64 KiB: no large
  // buffer for a file of a few lines, few reads for a large one.
  std::string bytes;
  size_t block = 8192;
  while (bytes.size() < limit) {
    size_t at = bytes.size();
    size_t want = static_cast<size_t>(std::min<uint64_t>(block, limit - at));
    bytes.resize(at + want);
    size_t got = 0;
    if (int code = disk.Read(file, bytes.data() + at, want, -1, got)) ThrowIoError(code, path, "read");
    bytes.resize(at + got);
    if (got == 0) break;
    block = std::min<size_t>(block * 2, 65536);
  }
  return bytes;
}

std::vector<std::string> ReadTextLines(FileSystem& disk, const std::string& name) {
  const std::string bytes = ReadWholeFile(disk, name);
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

void WriteTextLinesAtomically(FileSystem& disk, const std::string& name,
                              const std::vector<std::string>& lines, Durability durability) {
  std::string bytes;
  for (const std::string& line : lines) {
    bytes += line;
    bytes += "\r\n";
  }
  WriteFileAtomically(disk, name, bytes, durability);
}

void WriteFileAtomically(FileSystem& disk, const std::string& name, const std::string& bytes,
                         Durability durability) {
  const std::string target = ResolveName(disk, name);
  // Beside the target, so the rename stays on one file system.
  OpenFile file;
  if (int code = CreateTempBeside(disk, target, file)) ThrowIoError(code, target, "write");
  const std::string temp = file.Path;
  auto fail = [&](int code) {
    file.Fd.Reset();
    disk.Remove(temp);
    ThrowIoError(code, target, "write");
  };
  // The new file keeps the old one's permissions. A link planted in its
  // place has none of its own: the file it leads to (or shares its bytes
  // with) is someone else's.
  FileStatus old;
  if (disk.LinkStatus(target, old) == 0 && old.Type == FileType::Regular && old.Links == 1) {
    if (int code = disk.ChangePermissions(file, old.Permissions)) fail(code);
  }
  if (int code = WriteWhole(disk, file, bytes)) fail(code);
  const bool synced = durability == Durability::OnDisk;
  if (synced) {
    if (int code = disk.Sync(file)) fail(code);
  }
  if (int code = disk.Close(file)) fail(code);
  if (int code = disk.Rename(temp, target)) fail(code);
  // The new name is in place; only its sync can still fail, and that is
  // said as the directory's.
  if (synced) {
    const std::string directory = DirectoryOf(target);
    if (int code = SyncDirectory(disk, directory))
      ThrowIoError(code, directory.empty() ? "." : directory, "sync the directory");
  }
}
