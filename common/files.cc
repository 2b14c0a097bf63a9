#include "common/files.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <new>
#include <string_view>
#include <vector>

#include "common/paths.h"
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

std::string ResolveName(FileSystem& disk, const std::string& name) {
  FileStatus st;
  if (name.empty() || disk.LinkStatus(name, st) != ENOENT) return name;
  std::string directory = DirectoryOf(name);
  std::string leaf = name.substr(directory.size());
  if (leaf.empty()) return name;
  std::vector<std::string> entries;
  if (disk.List(directory, entries) != 0) return name;
  // Several spellings may exist; the first in byte order wins, so every node
  // picks the same one.
  std::string best;
  for (const std::string& found : entries) {
    if (SameIgnoringCase(found, leaf) && (best.empty() || found < best)) best = found;
  }
  return best.empty() ? name : directory + best;
}

bool FileExists(FileSystem& disk, const std::string& name) {
  FileStatus st;
  return disk.LinkStatus(ResolveName(disk, name), st) == 0;
}

bool FileOpenable(FileSystem& disk, const std::string& name) {
  OpenFile file;
  if (disk.Open(ResolveName(disk, name), OpenMode::Look, file) != 0) return false;
  // A directory opens on Linux, but it is no file to read.
  FileStatus st;
  return disk.OpenStatus(file, st) == 0 && st.Type != FileType::Directory;
}

uint64_t FileSize(FileSystem& disk, const std::string& name) {
  const std::string path = ResolveName(disk, name);
  FileStatus st;
  if (int code = disk.Status(path, st)) ThrowFileError(disk, code, path, "read the size of");
  return st.Size;
}

void DeleteFile(FileSystem& disk, const std::string& name) {
  if (!FileOpenable(disk, name)) return;
  std::string path = ResolveName(disk, name);
  // Gone already (another node erased it first) is what was asked for.
  int code = disk.Remove(path);
  if (code != 0 && code != ENOENT) ThrowIoError(code, path, "erase");
}

Deletion TryDeleteFile(FileSystem& disk, const std::string& name) {
  if (!FileExists(disk, name)) return Deletion::Missing;
  return disk.Remove(ResolveName(disk, name)) == 0 ? Deletion::Erased : Deletion::Failed;
}

bool CopyFile(FileSystem& disk, const std::string& source, const std::string& target,
              uint64_t limit) {
  std::string from = ResolveName(disk, source);
  std::string buffer;
  try {
    buffer.resize(kCopyBlock);
  } catch (const std::bad_alloc&) {
    std::fputs("Not enough memory!\n", stderr);
    errno = ENOMEM;
    return false;
  }
  // Every failure leaves errno saying why.
  auto refuse = [](int code) {
    errno = code;
    return false;
  };
  OpenFile in;
  if (int code = disk.Open(from, OpenMode::Read, in)) return refuse(code);
  FileStatus st;
  if (int code = disk.OpenStatus(in, st)) return refuse(code);
  if (st.Type == FileType::Directory) return refuse(EISDIR);
  if (FileExists(disk, target)) return refuse(EEXIST);
  // The copy is made under a temporary name and linked into place whole, so
  // a node that stops half-way never leaves a truncated target; the link,
  // like O_EXCL, never replaces a target that appeared meanwhile.
  OpenFile out;
  if (int code = CreateTempBeside(disk, target, out)) return refuse(code);
  const std::string temp = out.Path;
  auto abandon = [&](int code) {
    in.Fd.Reset();
    out.Fd.Reset();
    disk.Remove(temp);
    return refuse(code);
  };
  uint64_t left = limit;
  while (left > 0) {
    size_t got = 0;
    size_t want = static_cast<size_t>(std::min<uint64_t>(buffer.size(), left));
    if (int code = disk.Read(in, buffer.data(), want, -1, got)) {
      abandon(code);
      ThrowIoError(code, from, "read");
    }
    if (got == 0) break;
    if (int code = WriteWhole(disk, out, std::string_view(buffer.data(), got)))
      return abandon(code);
    left -= got;
  }
  in.Fd.Reset();
  int code = disk.Sync(out);
  if (int closed = disk.Close(out); code == 0) code = closed;
  if (code == 0 && (code = disk.Link(temp, target)) != 0) {
    // A file system without hard links still renames; the target was
    // found missing above.
    if (NoHardLinks(code) && !FileExists(disk, target)) code = disk.Rename(temp, target);
  }
  // Left behind, the temporary name would be a second name of the copy.
  if (int removed = disk.Remove(temp); code == 0 && removed != 0 && removed != ENOENT) code = removed;
  errno = code;
  return code == 0;
}

std::string PlantedLinkReason(FileSystem& disk, const std::string& path) {
  FileStatus st;
  if (disk.LinkStatus(path, st) != 0) return "";
  if (st.SymbolicLink) return "is a symbolic link";
  if (st.Type == FileType::Regular && st.Links > 1)
    return "has " + std::to_string(st.Links) + " hard links";
  return "";
}

void ThrowFileError(FileSystem& disk, int code, const std::string& path, const std::string& action) {
  std::string reason;
  if (code == ELOOP || code == EMLINK) reason = PlantedLinkReason(disk, path);
  if (code == ENOENT && PlantedLinkReason(disk, path) == "is a symbolic link")
    reason = "is a symbolic link to a missing file";
  ThrowIoError(code, path, action, reason);
}

int FileWriteError(FileSystem& disk, const std::string& name) {
  OpenFile file;
  return disk.Open(ResolveName(disk, name), OpenMode::WriteCheck, file);
}

int DirectoryWriteError(FileSystem& disk, const std::string& directory) {
  return disk.CheckWriteAccess(directory);
}
