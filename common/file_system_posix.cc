// The machine's file system: each call one system call, retried on EINTR.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "common/file_system.h"
#include "common/posix_io.h"

namespace {

// O_NONBLOCK keeps an open from waiting for the other end of a FIFO: a read-only open succeeds at
// once, and a write-only one without a reader fails with ENXIO. It changes nothing for a regular
// file.
int Flags(OpenMode mode) {
  switch (mode) {
    case OpenMode::Read:
      // A FIFO planted under the name reads as empty instead of holding us.
      return O_RDONLY | O_NONBLOCK;
    case OpenMode::Look:
      return O_RDONLY | O_NONBLOCK;
    case OpenMode::WriteCheck:
      // A FIFO or a device under the name must not hold us.
      return O_WRONLY | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW;
    case OpenMode::WriteInPlace:
      // No O_TRUNC, here or in any other mode: the records already in the file must outlive the
      // open.
      return O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK;
    case OpenMode::Append:
      // Linux opens a FIFO for O_RDWR without complaint, so here it is the regular-file check in
      // Open that turns one away.
      return O_RDWR | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK;
    case OpenMode::CreateNew:
      // O_EXCL with O_CREAT fails with EEXIST on any existing name, a dangling symbolic link
      // included, so O_NOFOLLOW is not needed.
      return O_WRONLY | O_CREAT | O_EXCL;
    case OpenMode::Directory:
      return O_RDONLY | O_DIRECTORY;
  }
  return O_RDONLY;
}

// The modes that write a file where it lies: no symbolic link at the last
// step (O_NOFOLLOW above), and a single name.
bool WritesWhereItLies(OpenMode mode) {
  // CreateNew writes too but needs no check: O_EXCL has just made the file.
  return mode == OpenMode::WriteCheck || mode == OpenMode::WriteInPlace || mode == OpenMode::Append;
}

// Only lstat can report a link, which is neither regular nor a directory, so its Type falls
// through to Other. After stat or fstat, SymbolicLink stays false.
FileStatus StatusFrom(const struct stat& st) {
  FileStatus status;
  status.Type = S_ISREG(st.st_mode)   ? FileType::Regular
                : S_ISDIR(st.st_mode) ? FileType::Directory
                                      : FileType::Other;
  status.Size = static_cast<uint64_t>(st.st_size);
  status.Permissions = st.st_mode & 07777;
  status.Device = st.st_dev;
  status.Inode = st.st_ino;
  status.Links = st.st_nlink;
  status.SymbolicLink = S_ISLNK(st.st_mode);
  return status;
}

// call must return a negative number on failure with errno still set. A transfer interrupted after
// some bytes reports their count instead of EINTR, so a retry never moves the same bytes twice.
template <typename Call>
int Retrying(Call call) {
  for (;;) {
    if (call() >= 0) return 0;
    if (errno != EINTR) return errno;
  }
}

class PosixFileSystem final : public FileSystem {
 public:
  int Open(const std::string& path, OpenMode mode, OpenFile& file) override {
    // The umask narrows 0666, which counts only when the open creates the file.
    int fd = OpenRetrying(path, Flags(mode), 0666);
    if (fd < 0) return errno;
    // Owns the descriptor from here, so each refusal below closes it, after errno has been copied
    // into the return value. The caller's file is set only on success.
    UniqueFd opened(fd);
    if (WritesWhereItLies(mode)) {
      // Another name of the file may be anywhere the planter could link to.
      struct stat st {};
      // Asks the descriptor, not the path, so the answer is about the file actually opened even if
      // the name has been changed since.
      if (::fstat(fd, &st) != 0) return errno;
      // A FIFO or a device planted under the name is no data file.
      if (!S_ISREG(st.st_mode)) return ENXIO;
      if (st.st_nlink > 1) return EMLINK;
    }
    file.Fd = std::move(opened);
    file.Path = path;
    return 0;
  }

  int Read(OpenFile& file, char* data, size_t size, int64_t offset, size_t& got) override {
    // Cleared first, so an error leaves got at 0 as the end of the file does; only the return
    // value tells them apart.
    got = 0;
    return Retrying([&] {
      ssize_t n = offset < 0 ? ::read(file.Fd.Get(), data, size)
                             : ::pread(file.Fd.Get(), data, size, static_cast<off_t>(offset));
      if (n > 0) got = static_cast<size_t>(n);
      return n;
    });
  }

  int Write(OpenFile& file, const char* data, size_t size, int64_t offset,
            size_t& written) override {
    written = 0;
    return Retrying([&] {
      // On Linux pwrite ignores its offset on a descriptor opened with O_APPEND and adds at the
      // end.
      ssize_t n = offset < 0 ? ::write(file.Fd.Get(), data, size)
                             : ::pwrite(file.Fd.Get(), data, size, static_cast<off_t>(offset));
      if (n > 0) written = static_cast<size_t>(n);
      return n;
    });
  }

  int Sync(OpenFile& file) override { return ::fsync(file.Fd.Get()) == 0 ? 0 : errno; }

  int SyncData(OpenFile& file) override { return ::fdatasync(file.Fd.Get()) == 0 ? 0 : errno; }

  int Close(OpenFile& file) override { return file.Fd.Close(); }

  int OpenStatus(OpenFile& file, FileStatus& status) override {
    struct stat st {};
    if (::fstat(file.Fd.Get(), &st) != 0) return errno;
    status = StatusFrom(st);
    return 0;
  }

  int ChangePermissions(OpenFile& file, uint32_t permissions) override {
    return ::fchmod(file.Fd.Get(), permissions) == 0 ? 0 : errno;
  }

  int Status(const std::string& path, FileStatus& status) override {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return errno;
    status = StatusFrom(st);
    return 0;
  }

  int LinkStatus(const std::string& path, FileStatus& status) override {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return errno;
    status = StatusFrom(st);
    return 0;
  }

  // Like link, rename fails with EXDEV across file systems, so both names must lie on the same
  // one.
  int Rename(const std::string& from, const std::string& to) override {
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
  }

  int Link(const std::string& from, const std::string& to) override {
    return ::link(from.c_str(), to.c_str()) == 0 ? 0 : errno;
  }

  // unlink removes a symbolic link itself, never its target, and refuses a directory.
  int Remove(const std::string& path) override { return ::unlink(path.c_str()) == 0 ? 0 : errno; }

  int List(const std::string& directory, std::vector<std::string>& names) override {
    names.clear();
    // An empty directory means the current one; opendir would fail with ENOENT on an empty string.
    DIR* dir = ::opendir(directory.empty() ? "." : directory.c_str());
    if (!dir) return errno;
    while (dirent* entry = ::readdir(dir)) {
      std::string name = entry->d_name;
      if (name != "." && name != "..") names.push_back(std::move(name));
    }
    ::closedir(dir);
    return 0;
  }

  // Making a file takes write and search permission on the directory, hence both bits. The answer
  // holds for the moment of asking; a later open can still fail.
  int CheckWriteAccess(const std::string& directory) override {
    // The effective ids, as the opens that follow use them.
    return ::faccessat(AT_FDCWD, directory.empty() ? "." : directory.c_str(), W_OK | X_OK,
                       AT_EACCESS) == 0
               ? 0
               : errno;
  }
};

}  // namespace

FileSystem& SystemFileSystem() {
  static PosixFileSystem disk;
  return disk;
}
