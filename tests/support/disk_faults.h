#pragma once
// The disk seam's fake: a file system that hands every call on to another
// (the real one, on a test's temporary directory) and fails the calls a
// test names, by call and by file, with the error it names: once, a few
// times, or from that moment on. A failed call does nothing; a failed
// Close still lets the descriptor go, as close() does.
#include <cerrno>
#include <string>
#include <vector>

#include "common/file_system.h"

// The calls of a FileSystem, one each.
enum class DiskCall {
  Open, Read, Write, Sync, SyncData, Close, OpenStatus, ChangePermissions,
  Status, LinkStatus, Rename, Link, Remove, List, CheckWriteAccess,
};
const char* NameOf(DiskCall call);

class FaultyFileSystem final : public FileSystem {
 public:
  explicit FaultyFileSystem(FileSystem& inner) : inner_(inner) {}

  static constexpr int Always = -1;
  // Fails the next `times` calls of `call` on a path that holds pathPart
  // (either path of a rename or a link; the path a file was opened by for
  // the calls on an open file) with error. Faults set earlier stand too;
  // the first that matches decides.
  void Fail(DiskCall call, std::string pathPart, int error = ENOSPC, int times = Always);
  void FailOnce(DiskCall call, std::string pathPart, int error = ENOSPC) {
    Fail(call, std::move(pathPart), error, 1);
  }
  // Fails only the nth call of `call` (counted from 1 over every path) with
  // error: a sweep over the calls of a visit, one run for each.
  void FailNth(DiskCall call, int nth, int error = EIO) { nth_.push_back({call, nth, error}); }
  // Every fault lifted.
  void Heal() {
    faults_.clear();
    nth_.clear();
  }
  // The calls failed so far, as "<call> <path>" (and the second path of a
  // rename or a link).
  const std::vector<std::string>& Failures() const { return failures_; }
  // Every call made so far, failed or not, in the same words.
  const std::vector<std::string>& Calls() const { return calls_; }

  int Open(const std::string& path, OpenMode mode, OpenFile& file) override;
  int Read(OpenFile& file, char* data, size_t size, int64_t offset, size_t& got) override;
  int Write(OpenFile& file, const char* data, size_t size, int64_t offset,
            size_t& written) override;
  int Sync(OpenFile& file) override;
  int SyncData(OpenFile& file) override;
  int Close(OpenFile& file) override;
  int OpenStatus(OpenFile& file, FileStatus& status) override;
  int ChangePermissions(OpenFile& file, uint32_t permissions) override;
  int Status(const std::string& path, FileStatus& status) override;
  int LinkStatus(const std::string& path, FileStatus& status) override;
  int Rename(const std::string& from, const std::string& to) override;
  int Link(const std::string& from, const std::string& to) override;
  int Remove(const std::string& path) override;
  int List(const std::string& directory, std::vector<std::string>& names) override;
  int CheckWriteAccess(const std::string& directory) override;

 private:
  struct Fault {
    DiskCall call;
    std::string pathPart;
    int error;
    int left;  // Always, or how many more calls fail
  };
  // The error a call on path (and other, for a call on two) is to fail
  // with, or 0.
  int Planned(DiskCall call, const std::string& path, const std::string& other = {});

  FileSystem& inner_;
  std::vector<Fault> faults_;
  struct NthFault {
    DiskCall call;
    int nth;
    int error;
  };
  std::vector<NthFault> nth_;
  int counts_[static_cast<int>(DiskCall::CheckWriteAccess) + 1] = {};
  std::vector<std::string> failures_;
  std::vector<std::string> calls_;
};
