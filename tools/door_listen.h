#pragma once
// tarn_door --listen: TARN's world served on a TCP port of this machine, for
// trying the casino over telnet without a BBS. Each connection is a caller
// on the next free node, entering as the next player of PLAYER.DAT, and
// goes through the same visit a BBS's door starts.
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "casino/records/host_player.h"
#include "tools/bbs_door.h"
#include "tools/tcp_socket.h"

// The nodes and players of the visits on the server now, and the player
// given last.
struct ListenSeats {
  std::set<int> Nodes;
  std::set<int> Players;
  int LastPlayer = -1;
};

// The lowest node from 1 that no visit holds.
int NextFreeNode(const ListenSeats& seats);

// The player after the one given last, in record order and round again
// from the first, that has a name and is in no visit on the server; -1
// when every one is.
int NextPlayer(const ListenSeats& seats, const std::vector<HostPlayer>& players);

// A caller's drop-file fields: the template's (a DOOR32.SYS the sysop
// gives: the rates and the minutes) or, without one, the sample world's
// (38400 bps, 60 minutes); the player's names, the node and the
// connection's descriptor in place of the template's.
DropFile ListenCaller(const DropFile* base, const HostPlayer& player, int node, int fd);

// One caller, as the visit gets it in a process of its own.
struct ListenVisit {
  DropFile Drop;
  int Record = -1;
  int Fd = -1;  // the connection
};

// Serves callers until SIGINT, SIGTERM or SIGHUP (tarn_door holds them, see
// door_process.h): then it takes no more, sends every visit SIGHUP, as a
// hang-up would end it, and returns 0 once all have ended. visit runs in a
// child process per caller, in a process group of its own (the terminal's
// Ctrl-C is the server's alone); its result is the child's exit code. A
// caller who finds every player in a visit is told so and let go. One line
// per caller and per end goes to standard output, the address first
// (port 0 takes a free one, which that line names). Throws
// std::runtime_error when the address cannot be listened on.
int ServeCallers(const TcpAddress& at, const std::string& tarnDir, const DropFile* base,
                 const std::function<int(const ListenVisit&)>& visit);

// What a caller who finds no player free reads.
inline constexpr const char* NoPlayerFreeLine =
    "Every player of TARN is in the casino now; try again when one has left.";
