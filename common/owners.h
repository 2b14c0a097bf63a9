#pragma once
// Who owns a lock file or a temporary file, and whether that owner is gone.
// A lock file holds its owner's process id, the process's start time and
// its host name; a temporary file carries its writer's host and process id
// in its name. Only a process on this host can be seen to be gone or alive;
// anything else is judged by its age.
#include <sys/types.h>

#include <cstdint>

#include <optional>
#include <string>
#include <vector>

struct FileOwner {
  pid_t Pid = 0;
  std::string Host;
  // The process's start time in clock ticks since the host booted (field 22
  // of /proc/<pid>/stat), which tells a reused process id from its first
  // holder; 0 when not known (an older build's lock).
  uint64_t StartTime = 0;
};

// This machine's host name (gethostname), or "" when it has none.
const std::string& ThisHostName();
// This process's id, asked of the system once (and again in a child after
// fork): every lock and temporary file names it.
pid_t ThisProcessId();
// The start time of a process of this host, or 0 when /proc does not tell.
uint64_t ProcessStartTime(pid_t pid);
// This process as a lock's owner.
FileOwner ThisProcessOwner();

// The bytes a lock file holds: "<pid> <start time> <host>\n", or
// "<pid> <host>\n" without a start time, as older builds wrote it (their
// reading of the longer line takes it for another host's, and keeps the
// timed rule). Empty when the host has no name, so the lock then keeps the
// timed rule.
std::string EncodeLockOwner(const FileOwner& owner);
// The owner of a lock from its bytes. Anything but one whole owner line (an
// empty lock, one still being written, a peer's own contents) is no owner.
std::optional<FileOwner> DecodeLockOwner(const std::string& bytes);

// What this host can tell of an owner: its process is gone (or the process
// id now belongs to a process started at another time); it is alive, the
// very process that wrote the lock; or nothing (another host's, or an
// older build's whose process id is in use).
enum class OwnerState { Gone, Alive, Unknown };
OwnerState StateOf(const FileOwner& owner);
// StateOf(owner) == OwnerState::Gone.
bool OwnerGone(const FileOwner& owner);

// A fresh name for a temporary file beside target, never used before by
// this process: ".<leaf>.<host>.<pid>.<n>", the host with every character
// but letters, digits and '-' made '_'.
std::string TempNameBeside(const std::string& target);
// The host as it appears in the names of this host's temporary files.
std::string HostTag(const std::string& host);

// A temporary file's name taken apart: the file it was to become (the
// innermost leaf, for a temporary of a temporary) and its writer, whose Host
// is the tag of its name.
struct TempName {
  std::string Leaf;
  FileOwner Writer;
};
std::optional<TempName> ParseTempName(const std::string& fileName);
// True only when the temporary file was written on this host by a process
// that no longer exists.
bool WriterGone(const TempName& name);
