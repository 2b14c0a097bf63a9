#pragma once
// Plays TARN's side of a visit: finds the module's entry in 3RDPARTY.DAT,
// writes INFO.<node>, starts the entry's command line with the node number
// in place of "*", talks to it as a remote caller on its stdin and stdout,
// and reads back what the module left in TARN's files.
#include <cstdint>
#include <string>
#include <vector>

#include "casino/records/host_player.h"
#include "casino/records/node_info.h"

// One exchange with the module: wait until Expect appears in its output
// (after the previous match), then send Send. An empty Expect sends at once.
struct HostStep {
  std::string Expect;
  std::string Send;
};

struct HostVisit {
  int Node = 1;
  uint8_t RecordNumber = 0;
  std::string CallerName;
  std::vector<std::string> ExtraArgs;  // appended to the command line, e.g. "/P0"
  std::string MinutesLine;             // INFO line 5 as TARN writes it; "" for 60
  std::vector<HostStep> Steps;
  int TimeoutSeconds = 60;             // the whole visit, a hard bound
  bool CloseAfterSteps = true;         // hang up once the steps are done
  // A node that dies: this many microseconds after its start (-1: never)
  // the module is killed with SIGKILL, wherever it is then.
  int64_t KillAfterUs = -1;
  // A node of another machine sharing the directories: the module runs in a
  // UTS namespace of its own with this host name (as `unshare -u` makes
  // one; it needs root or user namespaces). Empty: this machine's name.
  std::string HostName;
};

// The exit code of a visit whose host name could not be given.
constexpr int HostNameRefusedCode = 125;
// Whether this process may run modules as other hosts (HostVisit::HostName):
// "" when it may, else why not.
std::string WhyNoOtherHosts();

struct HostResult {
  int ExitCode = -1;                   // -1: killed at the timeout
  bool TimedOut = false;
  bool Killed = false;                 // killed at KillAfterUs
  int Pid = -1;
  std::string StepFailed;              // the Expect that never came
  std::string Output;                  // every byte the module sent
  std::vector<std::string> InfoAfter;  // INFO.<node> as the module left it
};

// The command line of the module's entry in 3RDPARTY.DAT, or "" if none.
std::string FindModuleCommand(const std::string& tarnDir);
// That command line split into words, with the node in place of "*", as
// TARN starts it; empty if there is no entry.
std::vector<std::string> ModuleCommandLine(const std::string& tarnDir, int node);

HostResult RunVisitAsHost(const std::string& tarnDir, const HostVisit& visit);
// The INFO.<node> file TARN writes before it starts the visit's entry.
void WriteHostInfo(const std::string& tarnDir, const HostVisit& visit);
