#include "common/owners.h"

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

#include "common/paths.h"
#include "platform/system/ascii.h"

namespace {

// A process id as written: digits only, above 0, within pid_t.
std::optional<pid_t> ParsePid(const std::string& text) {
  if (!AllDigits(text) || text.size() > 10) return std::nullopt;
  long long value = 0;
  for (char c : text) value = value * 10 + (c - '0');
  if (value <= 0 || value > INT_MAX) return std::nullopt;
  return static_cast<pid_t>(value);
}

// kill(pid, 0) tells only of processes on this host: ESRCH means none.
bool ProcessGone(pid_t pid) { return pid > 0 && kill(pid, 0) != 0 && errno == ESRCH; }

}  // namespace

const std::string& ThisHostName() {
  static const std::string name = [] {
    char buffer[HOST_NAME_MAX + 1] = {};
    if (gethostname(buffer, sizeof buffer - 1) != 0) return std::string();
    return std::string(buffer);
  }();
  return name;
}

pid_t ThisProcessId() {
  static pid_t pid = [] {
    pthread_atfork(nullptr, nullptr, [] { pid = getpid(); });
    return getpid();
  }();
  return pid;
}

std::string EncodeLockOwner(pid_t pid, const std::string& host) {
  if (host.empty() || host.find('\n') != std::string::npos) return "";
  return std::to_string(pid) + " " + host + "\n";
}

std::optional<FileOwner> DecodeLockOwner(const std::string& bytes) {
  // The line end is written last, so a lock read while its owner is still
  // being written never passes for a whole owner.
  if (bytes.empty() || bytes.back() != '\n') return std::nullopt;
  std::string line = bytes.substr(0, bytes.size() - 1);
  size_t blank = line.find(' ');
  if (blank == std::string::npos || line.find('\n') != std::string::npos) return std::nullopt;
  std::optional<pid_t> pid = ParsePid(line.substr(0, blank));
  std::string host = line.substr(blank + 1);
  if (!pid || host.empty()) return std::nullopt;
  return FileOwner{*pid, host};
}

bool OwnerGone(const FileOwner& owner) {
  return !owner.Host.empty() && owner.Host == ThisHostName() && ProcessGone(owner.Pid);
}

std::string HostTag(const std::string& host) {
  std::string tag = host;
  for (char& c : tag) {
    bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
    if (!plain) c = '_';
  }
  return tag;
}

std::string TempNameBeside(const std::string& target) {
  static unsigned serial = 0;
  const std::string directory = DirectoryOf(target);
  const std::string leaf = target.substr(directory.size());
  return directory + "." + leaf + "." + HostTag(ThisHostName()) + "." + std::to_string(ThisProcessId()) +
         "." + std::to_string(serial++);
}

std::optional<TempName> ParseTempName(const std::string& fileName) {
  if (fileName.size() < 2 || fileName[0] != '.') return std::nullopt;
  const std::string body = fileName.substr(1);
  // From the end: the serial number, the process id, the host tag (which
  // holds no dot); what is left is the leaf, which may hold dots.
  size_t serialDot = body.rfind('.');
  if (serialDot == std::string::npos || serialDot == 0) return std::nullopt;
  size_t pidDot = body.rfind('.', serialDot - 1);
  if (pidDot == std::string::npos || pidDot == 0) return std::nullopt;
  size_t tagDot = body.rfind('.', pidDot - 1);
  if (tagDot == std::string::npos || tagDot == 0) return std::nullopt;
  if (!AllDigits(body.substr(serialDot + 1))) return std::nullopt;
  std::optional<pid_t> pid = ParsePid(body.substr(pidDot + 1, serialDot - pidDot - 1));
  if (!pid) return std::nullopt;
  TempName name;
  name.Writer = FileOwner{*pid, body.substr(tagDot + 1, pidDot - tagDot - 1)};
  name.Leaf = body.substr(0, tagDot);
  // A copy made into a temporary file has a temporary of its own beside it.
  if (std::optional<TempName> inner = ParseTempName(name.Leaf)) name.Leaf = inner->Leaf;
  return name;
}

bool WriterGone(const TempName& name) {
  const std::string tag = HostTag(ThisHostName());
  return !tag.empty() && name.Writer.Host == tag && ProcessGone(name.Writer.Pid);
}
