#pragma once
// Who owns a lock file or a temporary file, and whether that owner is gone.
// A lock file holds its owner's process id and host name; a temporary file
// carries its writer's host and process id in its name. Only a process on
// this host can be seen to be gone; anything else is judged by its age.
#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

struct FileOwner {
  pid_t Pid = 0;
  std::string Host;
};

// This machine's host name (gethostname), or "" when it has none.
const std::string& ThisHostName();
// This process's id, asked of the system once (and again in a child after
// fork): every lock and temporary file names it.
pid_t ThisProcessId();

// The bytes a lock file holds: "<pid> <host>\n". Empty when the host has no
// name, so the lock then keeps the timed rule.
std::string EncodeLockOwner(pid_t pid, const std::string& host);
// The owner of a lock from its bytes. Anything but one whole owner line (an
// empty lock, one still being written, a peer's own contents) is no owner.
std::optional<FileOwner> DecodeLockOwner(const std::string& bytes);

// True only when the owner ran on this host and its process no longer
// exists. A live process, one of another user, or another host's is not
// known to be gone.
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
