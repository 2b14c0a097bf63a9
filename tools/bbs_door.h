#pragma once
// TARN's part when a Linux BBS runs the module as its door: what the BBS's
// drop file says about the caller, the INFO file TARN would write for the
// caller's node, and the module's command line for the transport the BBS
// hands over. tarn_door (tarn_door_main.cc) puts them together.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "casino/records/node_info.h"

// The caller as DOOR.SYS (52 or 31 lines) or DOOR32.SYS (11 lines) gives it.
struct DropFile {
  bool Door32 = false;
  bool Local = false;       // the sysop at the console: COM0: / comm type 0
  int ComPort = 0;          // DOOR.SYS line 1, COMn:
  int CommType = -1;        // DOOR32.SYS line 1: 0 local, 1 serial, 2 telnet
  int Handle = -1;          // DOOR32.SYS line 2: the socket or comm handle
  int32_t ConnectRate = 0;  // DOOR.SYS line 2, DOOR32.SYS line 3
  int32_t PortRate = 0;     // DOOR.SYS line 5 (the locked rate), else as above
  std::string RealName;     // DOOR.SYS line 10, DOOR32.SYS line 6
  std::string Alias;        // DOOR.SYS line 36, DOOR32.SYS line 7
  int MinutesLeft = 0;      // DOOR.SYS line 19, DOOR32.SYS line 9
  int Node = -1;            // DOOR.SYS line 4, DOOR32.SYS line 11
};

// A drop file that cannot be read as either kind; the text names the file
// and the line.
struct DropFileError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Reads a drop file: DOOR32.SYS by its name or, under another name, by a
// first line that is a comm type; DOOR.SYS otherwise.
DropFile ReadDropFile(const std::string& path);
DropFile ParseDropFile(const std::vector<std::string>& lines, bool door32, const std::string& path);

// The caller's record in TARN's PLAYER.DAT (tarnDir with its "/"): the first
// whose full name is the drop file's real name, else whose player name is
// its alias, letters in any case; -1 when TARN has no such player. An INFO
// file holds record numbers up to 255, so later records are not found.
int FindTarnPlayer(const std::string& tarnDir, const DropFile& drop);

// The INFO file TARN writes before it starts the module: the record, the
// minutes, the caller's names, the port (0 for the sysop at the console, a
// remote port otherwise) and the rates.
NodeInfo DoorNodeInfo(const DropFile& drop, uint8_t record);

// How the BBS hands the caller to the door.
struct DoorTransport {
  enum Kind { Stdio, Socket, Connect } How = Stdio;
  int Fd = -1;          // Socket: inherited; Connect: the connection made
  bool Telnet = false;  // the socket carries telnet, which the module strips
};

// The module's command line as TARN starts it from its 3RDPARTY.DAT entry,
// the node in place of "*", then the transport's options (/H<fd>, /T) and
// the sysop's extra options. Empty when 3RDPARTY.DAT has no entry.
std::vector<std::string> DoorModuleArgs(const std::string& tarnDir, int node,
                                        const DoorTransport& transport,
                                        const std::vector<std::string>& extra);
