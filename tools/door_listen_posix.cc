// The server of tarn_door --listen: the listening socket, one child process
// per caller, and the end on a stop signal.
#include <arpa/inet.h>
#include <poll.h>
#include <signal.h>
#include <sys/signalfd.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <stdexcept>

#include "tools/door_listen.h"
#include "tools/tcp_socket.h"

namespace {

// An address as "host:port" ("[host]:port" for IPv6).
std::string AddressText(const sockaddr_storage& address) {
  char host[INET6_ADDRSTRLEN] = "?";
  int port = 0;
  if (address.ss_family == AF_INET6) {
    auto* a = reinterpret_cast<const sockaddr_in6*>(&address);
    inet_ntop(AF_INET6, &a->sin6_addr, host, sizeof host);
    return "[" + std::string(host) + "]:" + std::to_string(ntohs(a->sin6_port));
  }
  auto* a = reinterpret_cast<const sockaddr_in*>(&address);
  inet_ntop(AF_INET, &a->sin_addr, host, sizeof host);
  port = ntohs(a->sin_port);
  return std::string(host) + ":" + std::to_string(port);
}

struct Session {
  int Node;
  int Record;
  std::string Name;
};

// The stop signals and the end of a visit, read as descriptor events.
int SignalDescriptor() {
  sigset_t set;
  sigemptyset(&set);
  for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGCHLD}) sigaddset(&set, sig);
  // Blocking comes first: a signal that is not blocked takes its usual action instead of waiting
  // to be read from the descriptor.
  sigprocmask(SIG_BLOCK, &set, nullptr);
  int fd = signalfd(-1, &set, SFD_CLOEXEC);
  if (fd < 0) throw std::runtime_error(std::string("signalfd: ") + std::strerror(errno));
  return fd;
}

void Say(const std::string& line) {
  std::fputs((line + "\n").c_str(), stdout);
  std::fflush(stdout);
}

}  // namespace

int ServeCallers(const TcpAddress& at, const std::string& tarnDir, const DropFile* base,
                 const std::function<int(const ListenVisit&)>& visit) {
  int listener = ListenTcp(at);
  int signals = SignalDescriptor();
  sockaddr_storage bound{};
  socklen_t length = sizeof bound;
  // Reads the address back, since a request for port 0 leaves the choice of port to the system.
  getsockname(listener, reinterpret_cast<sockaddr*>(&bound), &length);
  Say("tarn_door: serving " + tarnDir + " to telnet callers on " + AddressText(bound) +
      "; Ctrl-C ends every visit and the server");

  ListenSeats seats;
  std::map<pid_t, Session> sessions;
  bool stopping = false;
  auto hangUpAll = [&] {
    for (const auto& [pid, session] : sessions) kill(pid, SIGHUP);
  };
  while (!stopping || !sessions.empty()) {
    // poll passes over a negative descriptor, so the closed listener drops out once stopping is
    // set.
    pollfd fds[2] = {{signals, POLLIN, 0}, {stopping ? -1 : listener, POLLIN, 0}};
    if (poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      throw std::runtime_error(std::string("poll: ") + std::strerror(errno));
    }
    if (fds[0].revents & POLLIN) {
      signalfd_siginfo info{};
      if (read(signals, &info, sizeof info) != sizeof info) continue;
      if (info.ssi_signo != SIGCHLD) {
        if (!stopping) {
          stopping = true;
          close(listener);
          Say("tarn_door: stopping; " + std::to_string(sessions.size()) +
              " visit(s) end as on a hang-up");
        }
        // Outside the test above, so a second stop signal sends SIGHUP again to the visits still
        // running.
        hangUpAll();
        continue;
      }
      int status = 0;
      // Pending SIGCHLDs merge into one, so a single read may stand for several ended visits; the
      // loop reaps until none is left.
      for (pid_t pid; (pid = waitpid(-1, &status, WNOHANG)) > 0;) {
        auto s = sessions.find(pid);
        if (s == sessions.end()) continue;
        seats.Nodes.erase(s->second.Node);
        seats.Players.erase(s->second.Record);
        // A visit killed by signal 9 shows as 137, one that exited with 1 as 1.
        Say("node " + std::to_string(s->second.Node) + ": " + s->second.Name + " left (exit code " +
            std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status)) +
            ")");
        sessions.erase(s);
      }
      continue;
    }
    if (stopping || !(fds[1].revents & POLLIN)) continue;

    sockaddr_storage from{};
    socklen_t fromLength = sizeof from;
    int caller = accept4(listener, reinterpret_cast<sockaddr*>(&from), &fromLength, SOCK_CLOEXEC);
    if (caller < 0) continue;
    std::vector<HostPlayer> players;
    std::string refusal;
    const char* told = RefusedCallerLine;
    // PLAYER.DAT is read anew for each connection. A read that throws turns this caller away and
    // leaves the server running.
    try {
      players = ReadTarnPlayers(tarnDir);
      if (players.empty()) {
        refusal = "found no player in PLAYER.DAT";
      } else if (NextPlayer(seats, players) < 0) {
        refusal = "found every player in a visit";
        told = NoPlayerFreeLine;
      }
    } catch (const std::exception& e) {
      refusal = std::string("was refused: ") + e.what();
    }
    if (!refusal.empty()) {
      std::string line = std::string(told) + "\r\n";
      (void)!write(caller, line.data(), line.size());
      close(caller);
      Say("tarn_door: a caller from " + AddressText(from) + " " + refusal);
      continue;
    }
    // Gives the record the check above found, as seats and players have not changed since; it
    // cannot be -1 here.
    int record = NextPlayer(seats, players);
    ListenVisit v;
    v.Record = record;
    v.Fd = caller;
    v.Drop = ListenCaller(base, players[record], NextFreeNode(seats), caller);
    // Empties the stdio buffers, or the child would hold a copy of unwritten output and write it a
    // second time.
    std::fflush(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
      // The child's copy of the listener would keep the port open after the server has closed its
      // own.
      close(listener);
      close(signals);
      setpgid(0, 0);
      int code = 1;
      try {
        code = visit(v);
      } catch (const std::exception& e) {
        std::fprintf(stderr, "tarn_door: %s\n", e.what());
      }
      std::fflush(nullptr);
      // _exit ends the child without the server's exit handlers and static destructors, and keeps
      // it out of the loop.
      _exit(code);
    }
    // The child has its own copy; while this one stayed open, the connection would outlive the
    // visit.
    close(caller);
    if (pid < 0) {
      Say(std::string("tarn_door: cannot start a visit: ") + std::strerror(errno));
      continue;
    }
    // Set on both sides of the fork, so the group exists whichever process runs first.
    setpgid(pid, pid);
    seats.Nodes.insert(v.Drop.Node);
    seats.Players.insert(record);
    seats.LastPlayer = record;
    std::string name = players[record].Name + " (" + players[record].RealName + ")";
    // A visit that has ended by now is not missed: its SIGCHLD waits in the descriptor until the
    // next round, when the pid is in the map.
    sessions[pid] = {v.Drop.Node, record, name};
    Say("node " + std::to_string(v.Drop.Node) + ": " + name + " from " + AddressText(from));
  }
  close(signals);
  Say("tarn_door: every visit has ended");
  return 0;
}
