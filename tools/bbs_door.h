#pragma once
// TARN's part when a Linux BBS runs the module as its door: what the BBS's
// drop file says about the caller, the INFO file TARN would write for the
// caller's node, the module's command line for the transport the BBS hands
// over, the line a refused caller reads, and the end of the player's TARN
// session once the module has ended. tarn_door (tarn_door_main.cc) puts
// them together.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "casino/records/host_player.h"
#include "casino/records/node_info.h"

// The caller as DOOR.SYS (52 or 31 lines) or DOOR32.SYS (11 lines) gives it.
struct DropFile {
  bool Door32 = false;
  // COM0: or comm type 0, which the formats define as the sysop at the
  // console. BBS software writes it for every standard-I/O door (Synchronet
  // does), so it never makes a local visit: tarn_door's --local does.
  bool Local = false;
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

// TARN's players, PLAYER.DAT's records in order (tarnDir with its "/"), as
// far as an INFO file can name them: record numbers up to 255.
std::vector<HostPlayer> ReadTarnPlayers(const std::string& tarnDir);

// The caller's record in TARN's PLAYER.DAT (tarnDir with its "/"): the first
// whose full name is the drop file's real name, else whose player name is
// its alias, letters in any case; -1 when TARN has no such player. An INFO
// file holds record numbers up to 255, so later records are not found.
int FindTarnPlayer(const std::string& tarnDir, const DropFile& drop);

// The caller TARN does not know (FindTarnPlayer found no record).
struct UnknownCaller : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The INFO file TARN writes before it starts the module: the record, the
// minutes, the caller's names, the port (0 for the sysop at the console, so
// a local visit; a remote port for every caller) and the rates.
NodeInfo DoorNodeInfo(const DropFile& drop, uint8_t record, bool sysopAtConsole);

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

// The one line a caller whose visit cannot start reads, in plain ASCII
// (the reason itself goes to the BBS's log, on standard error).
inline constexpr const char* UnknownCallerLine =
    "The TARN Gambling Casino found no TARN player of your name: play TARN first, then come back.";
inline constexpr const char* RefusedCallerLine =
    "The TARN Gambling Casino cannot open for you now; the sysop's log says why.";

// What ending the player's TARN session found in the player's record.
enum class SessionEnd {
  TurnedOff,     // On_Now was still 1 (a hang-up, the time limit, the sysop): now 0
  AlreadyOff,    // the visit's own exit had cleared it
  OtherPlayer,   // the record holds someone else now: left alone
  NoPlayerFile,  // PLAYER.DAT is gone: nothing to write
};

// After the module has ended, however it ended, tarn_door ends the
// player's TARN session as TARN does when its caller leaves: On_Now of the
// caller's record in PLAYER.DAT becomes 0, the whole record read and
// written back under PLAYER.DAX, as the module writes it. The record must
// still hold the caller (real name, else alias, as FindTarnPlayer matched).
SessionEnd EndTarnSession(const std::string& tarnDir, int record, const DropFile& drop);
