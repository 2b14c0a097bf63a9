#pragma once
// The disk of one visit: another file system's calls, passed on as they
// are, with the names the visit resolves kept until it ends (KeptNames,
// files.h), so a file found in any letter case costs one directory scan a
// visit instead of one each time it is used.
#include "common/file_system.h"
#include "common/files.h"

class VisitDisk final : public FileSystem {
 public:
  explicit VisitDisk(FileSystem& inner) : inner_(inner) {}

  KeptNames* Kept() override { return &kept_; }

  int Open(const std::string& path, OpenMode mode, OpenFile& file) override {
    return inner_.Open(path, mode, file);
  }
  int Read(OpenFile& file, char* data, size_t size, int64_t offset, size_t& got) override {
    return inner_.Read(file, data, size, offset, got);
  }
  int Write(OpenFile& file, const char* data, size_t size, int64_t offset,
            size_t& written) override {
    return inner_.Write(file, data, size, offset, written);
  }
  int Sync(OpenFile& file) override { return inner_.Sync(file); }
  int SyncData(OpenFile& file) override { return inner_.SyncData(file); }
  int Close(OpenFile& file) override { return inner_.Close(file); }
  int OpenStatus(OpenFile& file, FileStatus& status) override {
    return inner_.OpenStatus(file, status);
  }
  int ChangePermissions(OpenFile& file, uint32_t permissions) override {
    return inner_.ChangePermissions(file, permissions);
  }
  int Status(const std::string& path, FileStatus& status) override {
    return inner_.Status(path, status);
  }
  int LinkStatus(const std::string& path, FileStatus& status) override {
    return inner_.LinkStatus(path, status);
  }
  // A name this visit moves or erases is no longer what any name resolves to.
  int Rename(const std::string& from, const std::string& to) override {
    ForgetName(kept_, from);
    return inner_.Rename(from, to);
  }
  int Link(const std::string& from, const std::string& to) override {
    return inner_.Link(from, to);
  }
  int Remove(const std::string& path) override {
    ForgetName(kept_, path);
    return inner_.Remove(path);
  }
  // Always the directory as it is now; what it holds is kept for the names
  // looked up after.
  int List(const std::string& directory, std::vector<std::string>& names) override {
    int code = inner_.List(directory, names);
    if (code == 0) KeepListing(kept_, directory, names);
    return code;
  }
  int CheckWriteAccess(const std::string& directory) override {
    return inner_.CheckWriteAccess(directory);
  }

 private:
  FileSystem& inner_;
  KeptNames kept_;
};
