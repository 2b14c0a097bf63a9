/*
 * Wraps another file system and decides for each call whether it goes through or fails. Every
 * override first asks Planned, which logs the call, counts it and looks for a matching fault; a
 * nonzero answer is returned as the call's error and the inner file system is not reached. Close
 * is the exception and always reaches it. The log, the counters and the faults are shared by all
 * files used through one object, so the order of calls across files decides which fault applies.
 */
#include "tests/support/disk_faults.h"

#include <utility>

// These words begin each entry of Calls and Failures, so tests that compare those entries depend
// on them. The switch has no default, which lets a compiler warn when a new call is left out.
const char* NameOf(DiskCall call) {
  switch (call) {
    case DiskCall::Open:
      return "Open";
    case DiskCall::Read:
      return "Read";
    case DiskCall::Write:
      return "Write";
    case DiskCall::Sync:
      return "Sync";
    case DiskCall::SyncData:
      return "SyncData";
    case DiskCall::Close:
      return "Close";
    case DiskCall::OpenStatus:
      return "OpenStatus";
    case DiskCall::ChangePermissions:
      return "ChangePermissions";
    case DiskCall::Status:
      return "Status";
    case DiskCall::LinkStatus:
      return "LinkStatus";
    case DiskCall::Rename:
      return "Rename";
    case DiskCall::Link:
      return "Link";
    case DiskCall::Remove:
      return "Remove";
    case DiskCall::List:
      return "List";
    case DiskCall::CheckWriteAccess:
      return "CheckWriteAccess";
  }
  return "?";
}

// Faults are added at the end and searched from the front, so an earlier one hides a later one for
// the same call until it is used up.
void FaultyFileSystem::Fail(DiskCall call, std::string pathPart, int error, int times) {
  faults_.push_back({call, std::move(pathPart), error, times});
}

int FaultyFileSystem::Planned(DiskCall call, const std::string& path, const std::string& other) {
  // A rename reads "Rename a b"; a call on one path has no second part.
  const std::string words = std::string(NameOf(call)) + " " + path + (other.empty() ? "" : " " + other);
  calls_.push_back(words);
  // Counted before any fault is looked at, so calls that fail count too. Heal does not reset the
  // counts: an nth given later still counts from the object's first call.
  const int count = ++counts_[static_cast<int>(call)];
  // Faults by number go first. When one applies, the path faults below are not consulted and none
  // of their remaining times is used up. The count reaches each number once, so such a fault needs
  // no removal.
  for (const NthFault& f : nth_) {
    if (f.call != call || f.nth != count) continue;
    failures_.push_back(words);
    return f.error;
  }
  for (Fault& f : faults_) {
    // A fault that is used up stays in the list with 0 left and is passed over.
    if (f.call != call || f.left == 0) continue;
    if (path.find(f.pathPart) == std::string::npos &&
        (other.empty() || other.find(f.pathPart) == std::string::npos))
      continue;
    // Always is negative and is never counted down. A fault set for 2 calls goes from 2 to 1 to 0,
    // and the third call passes.
    if (f.left > 0) --f.left;
    failures_.push_back(calls_.back());
    return f.error;
  }
  return 0;
}

int FaultyFileSystem::Open(const std::string& path, OpenMode mode, OpenFile& file) {
  if (int error = Planned(DiskCall::Open, path)) return error;
  return inner_.Open(path, mode, file);
}

int FaultyFileSystem::Read(OpenFile& file, char* data, size_t size, int64_t offset, size_t& got) {
  // Cleared before the fault is checked, so a caller that looks at the count after a planned
  // failure sees that nothing was read.
  got = 0;
  if (int error = Planned(DiskCall::Read, file.Path)) return error;
  return inner_.Read(file, data, size, offset, got);
}

int FaultyFileSystem::Write(OpenFile& file, const char* data, size_t size, int64_t offset,
                            size_t& written) {
  // As for Read: a planned failure reports no bytes written, and none reach the file.
  written = 0;
  if (int error = Planned(DiskCall::Write, file.Path)) return error;
  return inner_.Write(file, data, size, offset, written);
}

int FaultyFileSystem::Sync(OpenFile& file) {
  if (int error = Planned(DiskCall::Sync, file.Path)) return error;
  return inner_.Sync(file);
}

int FaultyFileSystem::SyncData(OpenFile& file) {
  if (int error = Planned(DiskCall::SyncData, file.Path)) return error;
  return inner_.SyncData(file);
}

int FaultyFileSystem::Close(OpenFile& file) {
  // The inner Close runs whatever was planned, or the test would leak a descriptor for each
  // planned failure. If both fail, the planned error is the one returned.
  int error = Planned(DiskCall::Close, file.Path);
  int closed = inner_.Close(file);
  return error ? error : closed;
}

int FaultyFileSystem::OpenStatus(OpenFile& file, FileStatus& status) {
  if (int error = Planned(DiskCall::OpenStatus, file.Path)) return error;
  return inner_.OpenStatus(file, status);
}

int FaultyFileSystem::ChangePermissions(OpenFile& file, uint32_t permissions) {
  if (int error = Planned(DiskCall::ChangePermissions, file.Path)) return error;
  return inner_.ChangePermissions(file, permissions);
}

int FaultyFileSystem::Status(const std::string& path, FileStatus& status) {
  if (int error = Planned(DiskCall::Status, path)) return error;
  return inner_.Status(path, status);
}

int FaultyFileSystem::LinkStatus(const std::string& path, FileStatus& status) {
  if (int error = Planned(DiskCall::LinkStatus, path)) return error;
  return inner_.LinkStatus(path, status);
}

// Both paths go to Planned, so a fault can name either the temporary file or its target.
int FaultyFileSystem::Rename(const std::string& from, const std::string& to) {
  if (int error = Planned(DiskCall::Rename, from, to)) return error;
  return inner_.Rename(from, to);
}

int FaultyFileSystem::Link(const std::string& from, const std::string& to) {
  if (int error = Planned(DiskCall::Link, from, to)) return error;
  return inner_.Link(from, to);
}

int FaultyFileSystem::Remove(const std::string& path) {
  if (int error = Planned(DiskCall::Remove, path)) return error;
  return inner_.Remove(path);
}

int FaultyFileSystem::List(const std::string& directory, std::vector<std::string>& names) {
  if (int error = Planned(DiskCall::List, directory)) return error;
  return inner_.List(directory, names);
}

int FaultyFileSystem::CheckWriteAccess(const std::string& directory) {
  if (int error = Planned(DiskCall::CheckWriteAccess, directory)) return error;
  return inner_.CheckWriteAccess(directory);
}
