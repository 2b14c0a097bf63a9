// tarn_door: stands in for TARN when a Linux BBS runs the casino as its
// door. It reads the BBS's drop file, writes INFO.<node> for the caller as
// TARN would, and becomes the module started from TARN's 3RDPARTY.DAT entry
// on the transport the BBS hands over:
//
//   tarn_door [--socket[=FD] | --connect=[HOST:]PORT] [--raw | --telnet]
//             [--node=N] DROPFILE TARNDIR [MODULE OPTION...]
//
//   (none)          the caller is on standard input and output, often the
//                   BBS's pseudo-terminal
//   --socket[=FD]   the caller is on an inherited socket, FD or DOOR32.SYS
//                   line 2; it carries telnet unless --raw
//   --connect=PORT  connect to the BBS on 127.0.0.1:PORT (or HOST:PORT),
//                   which hands over a connection stripped of telnet unless
//                   --telnet
//
// The program replaces itself with the module (exec), so the caller's
// socket stays open exactly as long as the module runs, and the BBS's
// SIGHUP on a hang-up reaches the module, which saves and writes INFO back.
// With the caller on a socket the module gets /dev/null as its standard
// input and output: no local console, no status line, no sysop keys.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

#include "casino/records/tarn_files.h"
#include "common/paths.h"
#include "common/text_files.h"
#include "platform/system/ascii.h"
#include "tools/bbs_door.h"

namespace {

struct Usage : std::runtime_error {
  using std::runtime_error::runtime_error;
};
// --help: the usage on standard output, and a plain end.
struct HelpAsked {};

constexpr const char* UsageText =
    "usage: tarn_door [--socket[=FD] | --connect=[HOST:]PORT] [--raw | --telnet] [--node=N]\n"
    "                 DROPFILE TARNDIR [MODULE OPTION...]\n";

struct Options {
  DoorTransport::Kind how = DoorTransport::Stdio;
  int socketFd = -1;
  std::string host = "127.0.0.1";
  std::string port;
  int telnet = -1;  // -1: the transport's own default
  int node = -1;
  std::string dropFile, tarnDir;
  std::vector<std::string> extra;
};

int WholeNumber(const std::string& text, const std::string& option) {
  int32_t value = 0;
  if (!ParseWholeInteger(text, value) || value < 0)
    throw Usage(option + ": \"" + text + "\" is not a number of 0 or more");
  return value;
}

Options ParseArgs(int argc, char** argv) {
  Options o;
  std::vector<std::string> positional;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (positional.size() >= 2) {
      o.extra.push_back(a);
    } else if (a == "--socket") {
      o.how = DoorTransport::Socket;
    } else if (a.starts_with("--socket=")) {
      o.how = DoorTransport::Socket;
      o.socketFd = WholeNumber(a.substr(9), "--socket");
    } else if (a.starts_with("--connect=")) {
      o.how = DoorTransport::Connect;
      std::string target = a.substr(10);
      size_t colon = target.rfind(':');
      if (colon != std::string::npos) {
        o.host = target.substr(0, colon);
        target = target.substr(colon + 1);
      }
      WholeNumber(target, "--connect");
      o.port = target;
    } else if (a == "--raw") {
      o.telnet = 0;
    } else if (a == "--telnet") {
      o.telnet = 1;
    } else if (a.starts_with("--node=")) {
      o.node = WholeNumber(a.substr(7), "--node");
    } else if (a == "--help" || a == "-h") {
      throw HelpAsked{};
    } else if (a.starts_with("--")) {
      throw Usage(a + ": no such option");
    } else {
      positional.push_back(a);
    }
  }
  if (positional.size() < 2) throw Usage("the drop file and TARN's directory are needed");
  o.dropFile = positional[0];
  o.tarnDir = AddBackslash(positional[1]);
  return o;
}

// The BBS's door server on a port of its own; the connection is the caller.
int ConnectToBbs(const std::string& host, const std::string& port) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (int e = getaddrinfo(host.c_str(), port.c_str(), &hints, &found))
    throw std::runtime_error("cannot find " + host + ":" + port + ": " + gai_strerror(e));
  int fd = -1, error = 0;
  for (addrinfo* a = found; a && fd < 0; a = a->ai_next) {
    fd = socket(a->ai_family, a->ai_socktype, a->ai_protocol);
    if (fd >= 0 && connect(fd, a->ai_addr, a->ai_addrlen) != 0) {
      error = errno;
      close(fd);
      fd = -1;
    }
  }
  freeaddrinfo(found);
  if (fd < 0)
    throw std::runtime_error("cannot connect to the BBS on " + host + ":" + port + ": " +
                             std::strerror(error));
  return fd;
}

int Run(int argc, char** argv) {
  Options o = ParseArgs(argc, argv);
  DropFile drop = ReadDropFile(o.dropFile);
  int node = o.node >= 0 ? o.node : drop.Node;
  if (node < 0) throw Usage(o.dropFile + " names no node; give --node=N");

  int record = FindTarnPlayer(o.tarnDir, drop);
  if (record < 0)
    throw std::runtime_error("TARN has no player \"" + drop.RealName + "\" (alias \"" +
                             drop.Alias + "\") in " + o.tarnDir +
                             "PLAYER.DAT: the caller must enter TARN first");

  DoorTransport transport;
  transport.How = o.how;
  if (o.how == DoorTransport::Socket) {
    transport.Fd = o.socketFd >= 0 ? o.socketFd : drop.Handle;
    if (transport.Fd < 0 || fcntl(transport.Fd, F_GETFD) < 0)
      throw std::runtime_error("--socket: descriptor " + std::to_string(transport.Fd) +
                               " is not open");
    transport.Telnet = o.telnet != 0;
    // A socket handed over as a standard descriptor (inetd does so) would
    // be lost when those become /dev/null below: it moves up first.
    if (transport.Fd <= STDERR_FILENO) {
      int moved = fcntl(transport.Fd, F_DUPFD, STDERR_FILENO + 1);
      if (moved < 0)
        throw std::runtime_error("--socket: cannot keep descriptor " +
                                 std::to_string(transport.Fd) + ": " + std::strerror(errno));
      transport.Fd = moved;
    }
  } else if (o.how == DoorTransport::Connect) {
    transport.Fd = ConnectToBbs(o.host, o.port);
    transport.Telnet = o.telnet == 1;
  }
  std::vector<std::string> args = DoorModuleArgs(o.tarnDir, node, transport, o.extra);
  if (args.empty())
    throw std::runtime_error("no TARN Gambling Casino entry in " + o.tarnDir + ModuleListName);

  NodeInfo info = DoorNodeInfo(drop, static_cast<uint8_t>(record));
  WriteTextLinesAtomically(SystemFileSystem(), o.tarnDir + NodeInfoName(node),
                           FormatNodeInfo(info, static_cast<uint16_t>(info.Minutes)));

  if (transport.Fd >= 0) {
    fcntl(transport.Fd, F_SETFD, 0);  // the module inherits it
    // The caller is on the socket. A BBS may still run the door on a
    // terminal nobody reads; the module must not take it for a sysop's
    // console (status line, sysop keys) and block on it.
    int null = open("/dev/null", O_RDWR);
    if (null >= 0) {
      dup2(null, STDIN_FILENO);
      dup2(null, STDOUT_FILENO);
      if (null > STDERR_FILENO) close(null);
    }
  }
  std::vector<char*> argvModule;
  for (std::string& a : args) argvModule.push_back(a.data());
  argvModule.push_back(nullptr);
  execv(argvModule[0], argvModule.data());
  throw std::runtime_error("cannot start " + args[0] + ": " + std::strerror(errno));
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return Run(argc, argv);
  } catch (const HelpAsked&) {
    std::fputs(UsageText, stdout);
    return 0;
  } catch (const Usage& e) {
    std::fprintf(stderr, "tarn_door: %s\n%s", e.what(), UsageText);
  } catch (const std::exception& e) {
    // The line may quote the drop file's names: they reach the terminal as
    // text.
    std::fprintf(stderr, "tarn_door: %s\n", WithControlBytesBlanked(e.what()).c_str());
  }
  return 1;
}
