/*
 * Starts the module as a child process, feeds its stdin from a script driven by what appears on
 * its stdout, and gathers output, exit status and the INFO file in one result. RunVisitAsHost
 * writes the INFO file, builds the command line, forks, and then serves the steps, the kill moment
 * and the deadline from a single poll loop. Apart from the ignored SIGPIPE nothing stays behind in
 * this process between calls, so visits for different nodes can run on separate threads. Two
 * visits at once for one node would share its INFO file.
 */
#include "tools/host_sim.h"

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <sstream>

#include "casino/records/tarn_files.h"
#include "common/files.h"
#include "common/text_files.h"
#include "tools/sample_world.h"

namespace {

std::vector<std::string> SplitBlanks(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

// Only the first star of a word is replaced: "/N*" with node 3 gives "/N3".
std::string ReplaceStar(std::string word, int node) {
  auto star = word.find('*');
  if (star != std::string::npos) word.replace(star, 1, std::to_string(node));
  return word;
}

}  // namespace

std::string FindModuleCommand(const std::string& tarnDir) {
  std::vector<std::string> lines =
      ReadTextLines(SystemFileSystem(), ResolveName(SystemFileSystem(), tarnDir + ModuleListName));
  std::vector<std::string> entries;
  // Comments and empty lines go first, so that the rest pairs up: a command at each even index,
  // its title right after it.
  for (const std::string& line : lines)
    if (!line.empty() && line[0] != ';') entries.push_back(line);
  for (size_t i = 0; i + 1 < entries.size(); i += 2)
    if (entries[i + 1].find("TARN Gambling Casino") != std::string::npos) return entries[i];
  return "";
}

std::vector<std::string> ModuleCommandLine(const std::string& tarnDir, int node) {
  std::vector<std::string> args;
  for (const std::string& w : SplitBlanks(FindModuleCommand(tarnDir)))
    args.push_back(ReplaceStar(w, node));
  return args;
}

std::string WhyNoOtherHosts() {
  int report[2];
  if (pipe(report) != 0) return std::strerror(errno);
  pid_t pid = fork();
  if (pid < 0) return std::strerror(errno);
  // The attempt is made in a child, so this process keeps its own namespace and host name whatever
  // the outcome.
  if (pid == 0) {
    close(report[0]);
    int code = 0;
    // The namespace must come first: sethostname without it would rename the whole machine.
    if (unshare(CLONE_NEWUTS) != 0 || sethostname("tgc-probe", 9) != 0) code = errno;
    (void)!write(report[1], &code, sizeof code);
    _exit(0);
  }
  // With this copy of the write end closed, a child that dies before writing gives read an end of
  // file, not an endless wait.
  close(report[1]);
  int code = -1;
  ssize_t n = read(report[0], &code, sizeof code);
  close(report[0]);
  waitpid(pid, nullptr, 0);
  if (n != sizeof code) return "the probe process died";
  if (code == 0) return "";
  return std::string("a UTS namespace of its own (unshare -u) is refused: ") + std::strerror(code);
}

void WriteHostInfo(const std::string& tarnDir, const HostVisit& visit) {
  NodeInfo info = SampleNodeInfo(visit.RecordNumber, visit.CallerName, false);
  std::vector<std::string> infoLines = FormatNodeInfo(info, info.Minutes);
  if (!visit.MinutesLine.empty()) infoLines[4] = visit.MinutesLine;
  WriteTextLinesAtomically(SystemFileSystem(), tarnDir + NodeInfoName(visit.Node), infoLines);
}

HostResult RunVisitAsHost(const std::string& tarnDir, const HostVisit& visit) {
  HostResult result;
  std::string infoPath = tarnDir + NodeInfoName(visit.Node);
  WriteHostInfo(tarnDir, visit);

  std::vector<std::string> args = ModuleCommandLine(tarnDir, visit.Node);
  if (args.empty()) {
    result.StepFailed = "no module entry in 3RDPARTY.DAT";
    return result;
  }
  for (const std::string& a : visit.ExtraArgs) args.push_back(a);

  // Close-on-exec, so a module started meanwhile for another node does not
  // hold this visit's pipes open (it would keep its end-of-input from
  // arriving).
  int toChild[2], fromChild[2];
  if (pipe2(toChild, O_CLOEXEC) != 0) {
    result.StepFailed = "no pipe";
    return result;
  }
  if (pipe2(fromChild, O_CLOEXEC) != 0) {
    close(toChild[0]);
    close(toChild[1]);
    result.StepFailed = "no pipe";
    return result;
  }
  const auto started = std::chrono::steady_clock::now();
  pid_t pid = fork();
  if (pid < 0) {
    for (int fd : {toChild[0], toChild[1], fromChild[0], fromChild[1]}) close(fd);
    result.StepFailed = "no process";
    return result;
  }
  // The child leaves through execv or _exit only; _exit skips the exit handlers and buffered
  // output copied from the parent.
  if (pid == 0) {
    dup2(toChild[0], 0);
    dup2(fromChild[1], 1);
    int devnull = open("/dev/null", O_WRONLY);
    if (devnull >= 0) dup2(devnull, 2);
    close(toChild[1]);
    close(fromChild[0]);
    setsid();  // no controlling terminal: the module must not find one
    if (!visit.HostName.empty() &&
        (unshare(CLONE_NEWUTS) != 0 ||
         sethostname(visit.HostName.data(), visit.HostName.size()) != 0))
      _exit(HostNameRefusedCode);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    // execv does no PATH search, so the entry's first word must name the program by its path. It
    // returns only on failure, which the parent then sees as exit code 127.
    execv(argv[0], argv.data());
    _exit(127);
  }
  // The parent must drop its copy of the module's output end, or the read below would never meet
  // end of file.
  close(toChild[0]);
  close(fromChild[1]);
  // Writing to a module that has already gone now fails with an error instead of ending this
  // process.
  signal(SIGPIPE, SIG_IGN);
  result.Pid = pid;

  auto deadline = started + std::chrono::seconds(visit.TimeoutSeconds);
  bool killing = visit.KillAfterUs >= 0;
  auto killAt = started + std::chrono::microseconds(std::max<int64_t>(visit.KillAfterUs, 0));
  size_t step = 0;
  size_t searchFrom = 0;
  bool reading = true;
  int writeFd = toChild[1];
  while (reading) {
    // Send every step whose text has appeared.
    while (step < visit.Steps.size() && writeFd >= 0) {
      const HostStep& s = visit.Steps[step];
      // Searching on from the last match makes repeated prompts count separately: with
      // "MORE..MORE" in the output, the first step matches at 0 and the second at 6.
      size_t at = s.Expect.empty() ? searchFrom : result.Output.find(s.Expect, searchFrom);
      if (at == std::string::npos) break;
      searchFrom = at + s.Expect.size();
      if (!s.Send.empty() && write(writeFd, s.Send.data(), s.Send.size()) < 0) break;
      ++step;
    }
    const auto now = std::chrono::steady_clock::now();
    if (killing && now >= killAt) {
      kill(pid, SIGKILL);
      result.Killed = true;
      killing = false;
    }
    if (step == visit.Steps.size() && visit.CloseAfterSteps && writeFd >= 0) {
      close(writeFd);
      writeFd = -1;
    }
    if (now >= deadline) {
      result.TimedOut = true;
      break;
    }
    // Both moments are still ahead of now here, so the timeout is never negative. After a kill
    // only the deadline is left, and the closing pipe normally ends the loop sooner.
    auto wake = killing ? std::min(deadline, killAt) : deadline;
    auto wait = std::chrono::duration_cast<std::chrono::nanoseconds>(wake - now).count();
    timespec timeout{static_cast<time_t>(wait / 1'000'000'000), static_cast<long>(wait % 1'000'000'000)};
    pollfd p{fromChild[0], POLLIN, 0};
    if (ppoll(&p, 1, &timeout, nullptr) <= 0) continue;
    char buf[4096];
    ssize_t n = read(fromChild[0], buf, sizeof buf);
    if (n <= 0) {
      reading = false;
    } else {
      result.Output.append(buf, static_cast<size_t>(n));
    }
  }
  // The loop can end with steps unserved, by end of file or by the deadline; the first of them is
  // the one reported.
  if (step < visit.Steps.size()) result.StepFailed = visit.Steps[step].Expect;
  if (writeFd >= 0) close(writeFd);
  close(fromChild[0]);
  int status = 0;
  if (result.TimedOut) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
  } else {
    waitpid(pid, &status, 0);
    // A module ended by a signal gets 128 plus its number, as in a shell: SIGKILL, 9, gives 137.
    // After a timeout ExitCode stays -1.
    result.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  if (FileExists(SystemFileSystem(), infoPath))
    result.InfoAfter = ReadTextLines(SystemFileSystem(), infoPath);
  return result;
}
