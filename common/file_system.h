#pragma once
// The disk seam. Every file the module and the editor read or write goes
// through a FileSystem: the machine's own (SystemFileSystem, set by the
// programs' main), or in a test one that fails the calls it is told to.
// Each call is one operation on the disk, retried when a signal cuts it
// short, and returns 0 or the system's error number; none throws. The
// helpers of files.h, text_files.h, record_files.h and module_log.h build
// the module's file work from these calls. The lock files (locks.h) stay on
// the real disk: their protocol is between processes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/unique_fd.h"
#include "platform/system/program_end.h"

// What a file is opened for. Every file opened for writing is opened by one
// of these, in one place of each file system.
//
// A file written where it lies (WriteCheck, WriteInPlace, Append) is never
// reached through a symbolic link at the path's last step (ELOOP), and one
// with more than one hard link is refused (EMLINK): anyone who may write
// the module's or TARN's directory could otherwise plant a link there that
// makes the program write any file its user may write, or create one. The
// directories on the way may be links. A file replaced whole goes through a
// new temporary (CreateNew, which never follows a link either) and a
// rename, which replaces a link rather than writing through it.
enum class OpenMode {
  Read,
  Look,          // for reading, without waiting on a FIFO or a device
  WriteCheck,    // for writing, only to learn whether it may be: no wait, no terminal taken
  WriteInPlace,  // records written where they lie; created when missing
  Append,        // lines added at the end, the last byte readable; created when missing
  CreateNew,     // a file that must not exist yet (a temporary file)
  Directory,     // a directory, for syncing its entries
};

// A file opened through a FileSystem: its descriptor, closed when it goes,
// and the path it was opened by.
struct OpenFile {
  UniqueFd Fd;
  std::string Path;
};

enum class FileType { Regular, Directory, Other };

struct FileStatus {
  FileType Type = FileType::Other;
  uint64_t Size = 0;
  uint32_t Permissions = 0;  // the lowest twelve bits of the mode
  uint64_t Device = 0;
  uint64_t Inode = 0;
  uint64_t Links = 0;           // the names the file has (hard links)
  bool SymbolicLink = false;    // LinkStatus found a symbolic link (its Type is Other)
};

struct KeptNames;

class FileSystem {
 public:
  virtual ~FileSystem() = default;

  // Where the names this file system has resolved are kept (a visit's
  // disk, visit_disk.h), or null: ResolveName (files.h) then looks on the
  // disk at every call.
  virtual KeptNames* Kept() { return nullptr; }

  virtual int Open(const std::string& path, OpenMode mode, OpenFile& file) = 0;
  // Up to size bytes, at offset or, when offset is negative, at the file's
  // position; got is 0 at the end of the file.
  virtual int Read(OpenFile& file, char* data, size_t size, int64_t offset, size_t& got) = 0;
  // Some of size bytes, at offset or at the file's position (its end when
  // opened for appending); written may be less than size.
  virtual int Write(OpenFile& file, const char* data, size_t size, int64_t offset,
                    size_t& written) = 0;
  // The file's data and metadata on the disk (fsync).
  virtual int Sync(OpenFile& file) = 0;
  // The file's data on the disk, and only the metadata needed to read it
  // back (fdatasync): for records written in place.
  virtual int SyncData(OpenFile& file) = 0;
  // Closes now, for a writer that must hear of a failed write-back; the
  // descriptor is gone either way.
  virtual int Close(OpenFile& file) = 0;
  virtual int OpenStatus(OpenFile& file, FileStatus& status) = 0;
  virtual int ChangePermissions(OpenFile& file, uint32_t permissions) = 0;

  // Status follows a symbolic link; LinkStatus describes the link itself.
  virtual int Status(const std::string& path, FileStatus& status) = 0;
  virtual int LinkStatus(const std::string& path, FileStatus& status) = 0;
  virtual int Rename(const std::string& from, const std::string& to) = 0;
  // A second name for a file; never replaces an existing one.
  virtual int Link(const std::string& from, const std::string& to) = 0;
  virtual int Remove(const std::string& path) = 0;
  // The names a directory holds, "." and ".." left out, in no set order.
  virtual int List(const std::string& directory, std::vector<std::string>& names) = 0;
  // Whether this process, by its effective ids, may make files in directory.
  virtual int CheckWriteAccess(const std::string& directory) = 0;
};

// The machine's own file system.
FileSystem& SystemFileSystem();

// Whether a write must be on the disk, not only in the machine's cache, when
// its call returns: what a power cut must not take (the gold a step moved, a
// file replaced whole that no later run writes again), against what costs
// nothing to lose (a file the next run writes again, or deletes).
enum class Durability { Cached, OnDisk };

// --- Steps the file helpers share ---

// Whether a link() failed with code because the file system has no hard
// links (or no more for the file), rather than for an error of the disk.
bool NoHardLinks(int code);

// Writes all of bytes: 0, the error, or ShortWriteCode when the system
// took nothing.
int WriteWhole(FileSystem& disk, OpenFile& file, std::string_view bytes, int64_t offset = -1);
// Creates a new file beside target, for contents that go into place whole
// by a rename or a link; file.Path is its name (TempNameBeside: the host,
// the pid and a counter keep the names of nodes and of successive writes
// apart, and tell whether a writer is gone).
int CreateTempBeside(FileSystem& disk, const std::string& target, OpenFile& file);
// Makes the renames in a directory survive a crash: 0, or the error of the
// directory's open or sync. A file system that cannot sync a directory at
// all (EINVAL) loses nothing by the attempt, and is no error.
int SyncDirectory(FileSystem& disk, const std::string& directory);
