/*
 * Seats a new telnet caller from the sets of taken nodes and players, leaving those sets for the
 * server loop to change.
 */
#include "tools/door_listen.h"

int NextFreeNode(const ListenSeats& seats) {
  int node = 1;
  while (seats.Nodes.count(node)) ++node;
  return node;
}

int NextPlayer(const ListenSeats& seats, const std::vector<HostPlayer>& players) {
  int count = static_cast<int>(players.size());
  for (int step = 1; step <= count; ++step) {
    // With 3 players and LastPlayer 2, the records tried are 0, 1, 2; from -1 the first is 0 as
    // well.
    int record = (seats.LastPlayer + step) % count;
    if (players[record].RealName.empty() || seats.Players.count(record)) continue;
    return record;
  }
  return -1;
}

DropFile ListenCaller(const DropFile* base, const HostPlayer& player, int node, int fd) {
  DropFile d;
  if (base) {
    d = *base;
  } else {
    d.ConnectRate = d.PortRate = 38400;
    d.MinutesLeft = 60;
  }
  d.Door32 = true;
  d.Local = false;
  d.ComPort = 0;
  d.CommType = 2;
  d.Handle = fd;
  d.RealName = player.RealName;
  d.Alias = player.Name;
  d.Node = node;
  return d;
}
