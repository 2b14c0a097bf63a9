// tarn_door: stands in for TARN when a Linux BBS runs the casino as its
// door. It reads the BBS's drop file, writes INFO.<node> for the caller as
// TARN would, starts the module from TARN's 3RDPARTY.DAT entry on the
// transport the BBS hands over, waits for it, and then ends the player's
// TARN session (On_Now 0 in PLAYER.DAT), as TARN does when its caller
// leaves, however the module ended:
//
//   tarn_door [--socket[=FD] | --connect=[HOST:]PORT | --local] [--raw | --telnet]
//             [--node=N] DROPFILE TARNDIR [MODULE OPTION...]
//   tarn_door --listen=[HOST:]PORT [--template=DOOR32.SYS] [--raw] TARNDIR [MODULE OPTION...]
//
//   (none)          the caller is on standard input and output, often the
//                   BBS's pseudo-terminal: no status line, no sysop keys,
//                   whatever the drop file's comm type or port
//   --local         the sysop at this console: a local visit, with the status
//                   line and the sysop keys
//   --socket[=FD]   the caller is on an inherited socket, FD or DOOR32.SYS
//                   line 2; it carries telnet unless --raw
//   --connect=PORT  connect to the BBS on 127.0.0.1:PORT (or HOST:PORT),
//                   which hands over a connection stripped of telnet unless
//                   --telnet
//   --listen=PORT   no BBS: serve telnet callers on 127.0.0.1:PORT (or
//                   HOST:PORT), each on the next free node as the next
//                   player of PLAYER.DAT
//
// SIGHUP and SIGTERM sent to tarn_door go on to the module, which saves and
// writes INFO back; tarn_door holds no copy of the caller's socket while the
// module runs, so a hang-up ends the module at once. A visit that cannot
// start is told on standard error (the BBS's log) and in one line to the
// caller.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "casino/records/tarn_files.h"
#include "common/format.h"
#include "common/paths.h"
#include "common/text_files.h"
#include "platform/system/ascii.h"
#include "tools/bbs_door.h"
#include "tools/door_listen.h"
#include "tools/door_process.h"
#include "tools/host_sim.h"
#include "tools/tcp_socket.h"

namespace {

struct Usage : std::runtime_error {
  using std::runtime_error::runtime_error;
};
// --help: the usage on standard output, and a plain end.
struct HelpAsked {};

constexpr const char* UsageText =
    "usage: tarn_door [--socket[=FD] | --connect=[HOST:]PORT | --local] [--raw | --telnet]\n"
    "                 [--node=N] DROPFILE TARNDIR [MODULE OPTION...]\n"
    "       tarn_door --listen=[HOST:]PORT [--template=DOOR32.SYS] [--raw] TARNDIR\n"
    "                 [MODULE OPTION...]\n"
    "  (no transport)   the caller on standard input and output (a BBS's standard I/O door)\n"
    "  --local          the sysop at this console: status line and sysop keys\n"
    "  --socket[=FD]    the caller on socket FD, else DOOR32.SYS line 2; telnet unless --raw\n"
    "  --connect=PORT   connect to the BBS's door port; no telnet unless --telnet\n"
    "  --node=N         the node, instead of the drop file's\n"
    "  --listen=PORT    serve telnet callers (127.0.0.1 unless HOST:), each on the next\n"
    "                   free node as the next player; the template's rates and minutes\n"
    "  DROPFILE         DOOR.SYS or DOOR32.SYS; TARNDIR holds PLAYER.DAT and 3RDPARTY.DAT\n";

struct Options {
  enum Mode { Bbs, Local, Listen } mode = Bbs;
  DoorTransport::Kind how = DoorTransport::Stdio;
  int socketFd = -1;
  TcpAddress address;  // --connect's or --listen's
  int telnet = -1;        // -1: the transport's own default
  int node = -1;
  std::string templatePath;
  std::string dropFile, tarnDir;
  std::vector<std::string> extra;
};

int WholeNumber(const std::string& text, const std::string& option) {
  int32_t value = 0;
  if (!ParseWholeInteger(text, value) || value < 0)
    throw Usage(option + ": \"" + text + "\" is not a number of 0 or more");
  return value;
}

// "[HOST:]PORT", the host in brackets for an IPv6 address.
TcpAddress HostAndPort(std::string text, const std::string& option) {
  TcpAddress at;
  size_t colon = text.rfind(':');
  if (colon != std::string::npos) {
    at.Host = text.substr(0, colon);
    if (at.Host.size() > 1 && at.Host.front() == '[' && at.Host.back() == ']')
      at.Host = at.Host.substr(1, at.Host.size() - 2);
    text = text.substr(colon + 1);
  }
  WholeNumber(text, option);
  at.Port = text;
  return at;
}

Options ParseArgs(int argc, char** argv) {
  Options o;
  std::vector<std::string> positional;
  // An option's value after "=" or as the next word.
  auto valueOf = [&](const std::string& a, const std::string& name, int& i, std::string& value) {
    if (a.starts_with(name + "=")) {
      value = a.substr(name.size() + 1);
      return true;
    }
    if (a != name) return false;
    if (i + 1 >= argc) throw Usage(name + " needs a value");
    value = argv[++i];
    return true;
  };
  auto transport = [&](DoorTransport::Kind how, Options::Mode mode, const std::string& a) {
    if (o.how != DoorTransport::Stdio || o.mode != Options::Bbs)
      throw Usage(a + ": one of --socket, --connect, --local and --listen at most");
    o.how = how;
    o.mode = mode;
  };
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i], value;
    if (positional.size() >= (o.mode == Options::Listen ? 1u : 2u)) {
      o.extra.push_back(a);
    } else if (a == "--socket") {
      transport(DoorTransport::Socket, Options::Bbs, a);
    } else if (a.starts_with("--socket=")) {
      transport(DoorTransport::Socket, Options::Bbs, "--socket");
      o.socketFd = WholeNumber(a.substr(9), "--socket");
    } else if (valueOf(a, "--connect", i, value)) {
      transport(DoorTransport::Connect, Options::Bbs, "--connect");
      o.address = HostAndPort(value, "--connect");
    } else if (valueOf(a, "--listen", i, value)) {
      transport(DoorTransport::Socket, Options::Listen, "--listen");
      o.address = HostAndPort(value, "--listen");
    } else if (a == "--local") {
      transport(DoorTransport::Stdio, Options::Local, a);
    } else if (valueOf(a, "--template", i, value)) {
      o.templatePath = value;
    } else if (a == "--raw") {
      o.telnet = 0;
    } else if (a == "--telnet") {
      o.telnet = 1;
    } else if (valueOf(a, "--node", i, value)) {
      o.node = WholeNumber(value, "--node");
    } else if (a == "--help" || a == "-h") {
      throw HelpAsked{};
    } else if (a.starts_with("--")) {
      throw Usage(a + ": no such option");
    } else {
      positional.push_back(a);
    }
  }
  if (o.mode == Options::Listen) {
    if (positional.empty()) throw Usage("TARN's directory is needed");
    if (o.node >= 0) throw Usage("--node: --listen gives each caller the next free node");
    o.tarnDir = AddBackslash(positional[0]);
    return o;
  }
  if (!o.templatePath.empty()) throw Usage("--template is for --listen");
  if (positional.size() < 2) throw Usage("the drop file and TARN's directory are needed");
  o.dropFile = positional[0];
  o.tarnDir = AddBackslash(positional[1]);
  return o;
}

// The caller's socket as the BBS hands it over; -1 for standard I/O.
int CallerSocket(const Options& o, const std::optional<DropFile>& drop) {
  if (o.how == DoorTransport::Connect) return ConnectTcp(o.address);
  if (o.how != DoorTransport::Socket) return -1;
  int fd = o.socketFd >= 0 ? o.socketFd : drop ? drop->Handle : -1;
  if (fd < 0 && !drop) return -1;  // no descriptor known: the drop file's fault is told
  if (fd < 0 || fcntl(fd, F_GETFD) < 0)
    throw std::runtime_error("--socket: descriptor " + std::to_string(fd) + " is not open");
  // A socket handed over as a standard descriptor (inetd does so) would be
  // lost when those become /dev/null for the module: it moves up first,
  // and /dev/null takes its place here too, so no other copy stays open.
  if (fd <= STDERR_FILENO) {
    int moved = fcntl(fd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
    if (moved < 0)
      throw std::runtime_error("--socket: cannot keep descriptor " + std::to_string(fd) + ": " +
                               std::strerror(errno));
    int null = open("/dev/null", O_RDWR | O_CLOEXEC);
    if (null >= 0) {
      dup2(null, fd);
      close(null);
    }
    fd = moved;
  }
  return fd;
}

// One visit, as TARN runs one: the INFO file, the module, and the end of
// the player's session after it. The same for a BBS's caller and for one
// of --listen.
struct VisitPlan {
  std::string tarnDir;
  DropFile drop;
  int record = -1;
  int node = -1;
  DoorTransport transport;
  bool sysopAtConsole = false;
  std::vector<std::string> extra;
};

int RunVisit(const VisitPlan& v) {
  std::vector<std::string> args = DoorModuleArgs(v.tarnDir, v.node, v.transport, v.extra);
  if (args.empty())
    throw std::runtime_error("no TARN Gambling Casino entry in " + v.tarnDir + ModuleListName);
  NodeInfo info = DoorNodeInfo(v.drop, static_cast<uint8_t>(v.record), v.sysopAtConsole);
  WriteTextLinesAtomically(SystemFileSystem(), v.tarnDir + NodeInfoName(v.node),
                           FormatNodeInfo(info, static_cast<uint16_t>(info.Minutes)));
  ModuleEnd end = RunModule(args, v.transport.Fd);
  if (end.Signal)
    std::fprintf(stderr, "tarn_door: %s ended by signal %d\n", args[0].c_str(), end.Signal);
  try {
    if (EndTarnSession(v.tarnDir, v.record, v.drop) == SessionEnd::OtherPlayer)
      std::fprintf(stderr, "tarn_door: record %d of %sPLAYER.DAT no longer holds %s; its On_Now is left as it is\n",
                   v.record, v.tarnDir.c_str(), WithControlBytesBlanked(v.drop.RealName).c_str());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "tarn_door: the player's On_Now stays 1: %s\n",
                 WithControlBytesBlanked(e.what()).c_str());
  }
  return end.Code();
}

// The reason to the BBS's log, one line to the caller; exit code 1. The
// reason may quote the drop file's names: they reach the log as text.
int Refuse(const std::exception& e, int callerOut, int callerIn) {
  std::fprintf(stderr, "tarn_door: %s\n%s", WithControlBytesBlanked(e.what()).c_str(),
               dynamic_cast<const Usage*>(&e) ? UsageText : "");
  bool unknown = dynamic_cast<const UnknownCaller*>(&e) != nullptr;
  TellCaller(callerOut, callerIn, unknown ? UnknownCallerLine : RefusedCallerLine);
  return 1;
}

// A BBS's caller (or the sysop's own visit): where a refusal is told is
// known once the caller's socket is.
int RunDoor(const Options& o) {
  std::optional<DropFile> drop;
  std::optional<DropFileError> badDrop;
  try {
    drop = ReadDropFile(o.dropFile);
  } catch (const DropFileError& e) {
    badDrop = e;
  }
  int caller = -1;
  try {
    caller = CallerSocket(o, drop);
    if (badDrop) throw *badDrop;
    VisitPlan v;
    v.tarnDir = o.tarnDir;
    v.drop = *drop;
    v.node = o.node >= 0 ? o.node : drop->Node;
    if (v.node < 0) throw Usage(o.dropFile + " names no node; give --node=N");
    v.record = FindTarnPlayer(o.tarnDir, *drop);
    if (v.record < 0)
      throw UnknownCaller("TARN has no player \"" + drop->RealName + "\" (alias \"" +
                          drop->Alias + "\") in " + o.tarnDir +
                          "PLAYER.DAT: the caller must enter TARN first");
    v.transport.How = o.how;
    v.transport.Fd = caller;
    v.transport.Telnet = o.how == DoorTransport::Socket ? o.telnet != 0 : o.telnet == 1;
    v.sysopAtConsole = o.mode == Options::Local;
    v.extra = o.extra;
    return RunVisit(v);
  } catch (const std::exception& e) {
    if (caller < 0) return Refuse(e, STDOUT_FILENO, STDIN_FILENO);
    int code = Refuse(e, caller, caller);
    close(caller);
    return code;
  }
}

// Telnet callers without a BBS, each through RunVisit in a process of its own.
int RunListener(const Options& o) {
  if (DoorModuleArgs(o.tarnDir, 1, {}, {}).empty())
    throw std::runtime_error("no TARN Gambling Casino entry in " + o.tarnDir + ModuleListName);
  std::optional<DropFile> base;
  if (!o.templatePath.empty()) base = ReadDropFile(o.templatePath);
  return ServeCallers(o.address, o.tarnDir, base ? &*base : nullptr, [&](const ListenVisit& c) {
    VisitPlan v;
    v.tarnDir = o.tarnDir;
    v.drop = c.Drop;
    v.record = c.Record;
    v.node = c.Drop.Node;
    v.transport = {DoorTransport::Socket, c.Fd, o.telnet != 0};
    v.extra = o.extra;
    try {
      return RunVisit(v);
    } catch (const std::exception& e) {
      return Refuse(e, c.Fd, c.Fd);
    }
  });
}

}  // namespace

// A caller's Ctrl-C typed before the module has its terminal raw must not
// end tarn_door, which would leave the module running under the BBS; the
// signals are held from the first instruction, as the module holds them.
void HoldSignalsOfTheDoor(int, char**, char**) { HoldDoorSignals(); }
[[gnu::section(".preinit_array"), gnu::used]] void (*const HoldDoorSignalsFirst)(int, char**, char**) =
    HoldSignalsOfTheDoor;

int main(int argc, char** argv) {
  Options o;
  try {
    o = ParseArgs(argc, argv);
  } catch (const HelpAsked&) {
    std::fputs(UsageText, stdout);
    return 0;
  } catch (const Usage& e) {
    return Refuse(e, STDOUT_FILENO, STDIN_FILENO);
  }
  if (o.mode != Options::Listen) return RunDoor(o);
  try {
    return RunListener(o);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "tarn_door: %s\n", WithControlBytesBlanked(e.what()).c_str());
    return 1;
  }
}
