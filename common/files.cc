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

namespace {

// Several spellings may exist; the first in byte order wins, so every node
// picks the same one. entries: the names, each ended by a NUL.
std::string BestSpelling(std::string_view entries, const std::string& leaf) {
  std::string_view best;
  for (size_t at = 0, end; at < entries.size(); at = end + 1) {
    end = entries.find('\0', at);
    std::string_view found = entries.substr(at, end - at);
    if (SameIgnoringCase(found, leaf) && (best.empty() || found < best)) best = found;
  }
  return std::string(best);
}

std::string Packed(const std::vector<std::string>& names) {
  std::string all;
  for (const std::string& name : names) all.append(name).push_back('\0');
  return all;
}

// A resolved name, and what its look on the disk said of it, so a helper
// that needs only that asks the disk once.
struct Found {
  std::string Path;
  int Code = -1;  // LinkStatus of Path; -1: not looked at
  FileStatus Status;
};

// The look on the disk: the name as written, then the directory's entries
// (kept's listing, scanned when it has none or its spelling has gone).
Found LookUp(FileSystem& disk, const std::string& name, KeptNames* kept) {
  Found f{name, -1, {}};
  if (name.empty() || (f.Code = disk.LinkStatus(name, f.Status)) != ENOENT) return f;
  std::string directory = DirectoryOf(name);
  std::string leaf = name.substr(directory.size());
  if (leaf.empty()) return f;
  std::string scanned;
  const std::string* entries = &scanned;
  bool fresh = true;
  if (kept) {
    auto listed = kept->Listing.find(directory);
    fresh = listed == kept->Listing.end();
    if (!fresh) entries = &listed->second;
  }
  for (;;) {
    if (fresh) {
      std::vector<std::string> names;
      if (disk.List(directory, names) != 0) {
        if (kept) kept->Listing.erase(directory);
        return f;
      }
      scanned = Packed(names);
      if (kept) entries = &(kept->Listing[directory] = scanned);
    }
    std::string best = BestSpelling(*entries, leaf);
    if (best.empty()) return f;
    Found other{directory + best, -1, {}};
    if (!kept) return other;
    if ((other.Code = disk.LinkStatus(other.Path, other.Status)) != ENOENT) return other;
    if (fresh) return f;  // gone between the scan and the look
    fresh = true;
  }
}

Found Find(FileSystem& disk, const std::string& name) {
  KeptNames* kept = disk.Kept();
  if (!kept) return LookUp(disk, name, nullptr);
  auto known = kept->Spelling.find(name);
  if (known != kept->Spelling.end() && known->second == name) return Found{name, -1, {}};
  Found f = LookUp(disk, name, kept);
  kept->Spelling[name] = f.Path;
  return f;
}

// The status Find saw, or a look now when it saw none.
int LinkStatusOf(FileSystem& disk, Found& f) {
  if (f.Code < 0) f.Code = disk.LinkStatus(f.Path, f.Status);
  return f.Code;
}

}  // namespace

std::string ResolveName(FileSystem& disk, const std::string& name) { return Find(disk, name).Path; }

void KeepListing(KeptNames& kept, const std::string& directory,
                 const std::vector<std::string>& names) {
  kept.Listing[directory] = Packed(names);
}

void ForgetName(KeptNames& kept, const std::string& path) {
  std::string directory = DirectoryOf(path);
  auto listed = kept.Listing.find(directory);
  if (listed != kept.Listing.end()) {
    std::string& entries = listed->second;
    std::string entry = path.substr(directory.size()) + '\0';
    for (size_t at = 0; at < entries.size(); at = entries.find('\0', at) + 1) {
      if (entries.compare(at, entry.size(), entry) == 0) {
        entries.erase(at, entry.size());
        break;
      }
    }
  }
  for (auto it = kept.Spelling.begin(); it != kept.Spelling.end();) {
    it = it->second == path && it->first != path ? kept.Spelling.erase(it) : std::next(it);
  }
}

bool FileExists(FileSystem& disk, const std::string& name) {
  Found f = Find(disk, name);
  return LinkStatusOf(disk, f) == 0;
}

bool FileOpenable(FileSystem& disk, const std::string& name) {
  OpenFile file;
  if (disk.Open(ResolveName(disk, name), OpenMode::Look, file) != 0) return false;
  // A directory opens on Linux, but it is no file to read.
  FileStatus st;
  return disk.OpenStatus(file, st) == 0 && st.Type != FileType::Directory;
}

uint64_t FileSize(FileSystem& disk, const std::string& name) {
  Found f = Find(disk, name);
  // A regular file's own status is the one a link would lead to.
  if (LinkStatusOf(disk, f) == 0 && f.Status.Type == FileType::Regular) return f.Status.Size;
  FileStatus st;
  if (int code = disk.Status(f.Path, st)) ThrowFileError(disk, code, f.Path, "read the size of");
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
  Found f = Find(disk, name);
  if (LinkStatusOf(disk, f) != 0) return Deletion::Missing;
  return disk.Remove(f.Path) == 0 ? Deletion::Erased : Deletion::Failed;
}

bool CopyFile(FileSystem& disk, const std::string& source, const std::string& target,
              uint64_t limit) {
  std::string from = ResolveName(disk, source);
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
  // A block no larger than the file (and one byte to find its end), so a
  // small file's copy leaves no large buffer behind in the heap.
  std::string buffer;
  try {
    buffer.resize(static_cast<size_t>(std::min<uint64_t>(kCopyBlock, std::min(st.Size, limit) + 1)));
  } catch (const std::bad_alloc&) {
    std::fputs("Not enough memory!\n", stderr);
    errno = ENOMEM;
    return false;
  }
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
  if (st.Type == FileType::Other) return "is not a plain file";
  if (st.Type == FileType::Regular && st.Links > 1)
    return "has " + std::to_string(st.Links) + " hard links";
  return "";
}

void ThrowFileError(FileSystem& disk, int code, const std::string& path, const std::string& action) {
  std::string reason;
  if (code == ELOOP || code == EMLINK || code == ENXIO) reason = PlantedLinkReason(disk, path);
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
