/*
 * Reads a BBS's drop file into one set of fields, whichever of the two formats it has. The names
 * in it lead to a record number in the player file; that number and the fields make up the node's
 * INFO data, and the same number and names close the session afterwards. Finding the player and
 * closing the session compare names by one rule, so a matched record is recognised again unless
 * its names have changed. An unusable drop file ends in DropFileError, a player not found in -1.
 */
#include "tools/bbs_door.h"

#include <algorithm>

#include "casino/records/host_player.h"
#include "casino/records/tarn_files.h"
#include "common/files.h"
#include "common/format.h"
#include "common/locks.h"
#include "common/paths.h"
#include "common/record_files.h"
#include "common/text_files.h"
#include "platform/system/ascii.h"
#include "tools/host_sim.h"

namespace {

std::string Trimmed(const std::string& line) {
  size_t from = line.find_first_not_of(" \t");
  // A line of blanks alone has to leave here: substr with npos as its start would throw.
  if (from == std::string::npos) return "";
  return line.substr(from, line.find_last_not_of(" \t") - from + 1);
}

// Line n (from 1), trimmed; "" past the end.
std::string Line(const std::vector<std::string>& lines, size_t n) {
  // n has to be 1 or more, as 0 would pass the test and index before the first line.
  return n <= lines.size() ? Trimmed(lines[n - 1]) : "";
}

int32_t Number(const std::vector<std::string>& lines, size_t n, const std::string& path,
               const char* what) {
  int32_t value = 0;
  if (!ParseWholeInteger(Line(lines, n), value))
    throw DropFileError(path + " line " + std::to_string(n) + " (" + what + "): \"" +
                        WithControlBytesBlanked(Line(lines, n)) + "\" is not a number");
  return value;
}

// A rate the BBS may leave empty or write with a suffix ("38400N81"): its
// leading digits, or 0; one too large for 32 bits stops at their limit.
int32_t Rate(const std::vector<std::string>& lines, size_t n) {
  std::string text = Line(lines, n);
  int32_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') break;
    // Tests before multiplying, so value never overflows: at 214748364 a next digit 7 still fits
    // as 2147483647, while 8 returns the limit.
    if (value > (INT32_MAX - (c - '0')) / 10) return INT32_MAX;
    value = value * 10 + (c - '0');
  }
  return value;
}

// A name of PLAYER.DAT against one of the drop file, as the BBS may write
// it: blanks around it and the letter case do not count.
bool SameName(const std::string& field, const std::string& wanted) {
  // An empty wanted name matches nothing; otherwise a caller without an alias would match a record
  // whose name is blank.
  return !wanted.empty() && UpperCase(Trimmed(field)) == UpperCase(wanted);
}

bool IsDoor32Name(const std::string& path) {
  std::string leaf = path.substr(DirectoryOf(path).size());
  return UpperCase(leaf) == "DOOR32.SYS";
}

}  // namespace

DropFile ParseDropFile(const std::vector<std::string>& lines, bool door32, const std::string& path) {
  DropFile d;
  d.Door32 = door32;
  if (door32) {
    if (lines.size() < 11)
      throw DropFileError(path + " has " + std::to_string(lines.size()) +
                          " lines; DOOR32.SYS has 11");
    d.CommType = Number(lines, 1, path, "comm type");
    if (d.CommType < 0 || d.CommType > 2)
      throw DropFileError(path + " line 1 (comm type): " + Line(lines, 1) +
                          " is none of 0 local, 1 serial, 2 telnet");
    d.Local = d.CommType == 0;
    d.Handle = Number(lines, 2, path, "comm handle");
    d.ConnectRate = d.PortRate = Rate(lines, 3);
    d.RealName = Line(lines, 6);
    d.Alias = Line(lines, 7);
    d.MinutesLeft = Number(lines, 9, path, "minutes left");
    d.Node = Number(lines, 11, path, "node");
    return d;
  }
  if (lines.size() < 19)
    throw DropFileError(path + " has " + std::to_string(lines.size()) +
                        " lines; DOOR.SYS has 52 (31 in its short form)");
  std::string port = UpperCase(Line(lines, 1));
  if (!port.starts_with("COM") || port.size() < 4 || port[3] < '0' || port[3] > '9')
    throw DropFileError(path + " line 1 (comm port): \"" + Line(lines, 1) +
                        "\" is not COM0: to COM9:");
  d.ComPort = port[3] - '0';
  d.Local = d.ComPort == 0;
  d.ConnectRate = Rate(lines, 2);
  d.PortRate = Rate(lines, 5) > 0 ? Rate(lines, 5) : d.ConnectRate;
  d.Node = Number(lines, 4, path, "node");
  d.RealName = Line(lines, 10);
  d.MinutesLeft = Number(lines, 19, path, "minutes left");
  d.Alias = Line(lines, 36);
  return d;
}

DropFile ReadDropFile(const std::string& path) {
  if (!FileExists(SystemFileSystem(), path)) throw DropFileError(path + " does not exist");
  std::vector<std::string> lines =
      ReadTextLines(SystemFileSystem(), ResolveName(SystemFileSystem(), path));
  std::string first = lines.empty() ? "" : Trimmed(lines[0]);
  // A DOOR.SYS that parses starts with COM, so a lone 0, 1 or 2 cannot be one.
  bool door32 = IsDoor32Name(path) || (first.size() == 1 && first[0] >= '0' && first[0] <= '2');
  return ParseDropFile(lines, door32, path);
}

std::vector<HostPlayer> ReadTarnPlayers(const std::string& tarnDir) {
  std::vector<HostPlayer> players;
  for (const std::string& record :
       ReadRecords(SystemFileSystem(), ResolveName(SystemFileSystem(), tarnDir + HostPlayerFileName),
                   HostPlayerSize, 256))
    players.push_back(DecodeHostPlayer(record));
  return players;
}

int FindTarnPlayer(const std::string& tarnDir, const DropFile& drop) {
  std::vector<HostPlayer> players = ReadTarnPlayers(tarnDir);
  auto find = [&](const std::string& wanted, auto field) {
    for (size_t i = 0; i < players.size(); ++i)
      if (SameName(field(players[i]), wanted)) return static_cast<int>(i);
    return -1;
  };
  // The real name is tried against all records before the alias is tried at all: a real name in
  // record 7 wins over an alias in record 2.
  int byName = find(drop.RealName, [](const HostPlayer& p) { return p.RealName; });
  return byName >= 0 ? byName : find(drop.Alias, [](const HostPlayer& p) { return p.Name; });
}

NodeInfo DoorNodeInfo(const DropFile& drop, uint8_t record, bool sysopAtConsole) {
  NodeInfo info;
  info.RecordNumber = record;
  info.Line2 = "1";
  info.Minutes = static_cast<int16_t>(std::clamp(drop.MinutesLeft, 0, 32767));
  info.CallerName = drop.RealName.substr(0, 50);
  size_t blank = drop.RealName.find(' ');
  // "MARY ANN LEE" gives MARY and ANN LEE. Without a blank, find returns npos, the minimum is 20
  // and the last name stays empty.
  info.FirstName = drop.RealName.substr(0, std::min<size_t>(blank, 20));
  info.LastName = blank == std::string::npos ? "" : Trimmed(drop.RealName.substr(blank)).substr(0, 20);
  // COM2: gives 2. COM0: and a DOOR32.SYS caller, whose ComPort stays 0, get 1, because 0 would
  // make the visit local.
  info.Port = static_cast<int16_t>(sysopAtConsole ? 0 : drop.ComPort > 0 ? drop.ComPort : 1);
  info.ConnectRate = drop.ConnectRate;
  info.PortRate = drop.PortRate;
  info.Line12 = "ANSI";
  info.StatusLine = "Playing TARN";
  info.CleanMode = true;
  return info;
}

std::vector<std::string> DoorModuleArgs(const std::string& tarnDir, int node,
                                        const DoorTransport& transport,
                                        const std::vector<std::string>& extra) {
  std::vector<std::string> args = ModuleCommandLine(tarnDir, node);
  // An empty list goes back without options, so that it still tells of the missing entry.
  if (args.empty()) return args;
  if (transport.How != DoorTransport::Stdio) {
    args.push_back("/H" + std::to_string(transport.Fd));
    if (transport.Telnet) args.push_back("/T");
  }
  args.insert(args.end(), extra.begin(), extra.end());
  return args;
}

SessionEnd EndTarnSession(const std::string& tarnDir, int record, const DropFile& drop) {
  FileSystem& disk = SystemFileSystem();
  std::string path = ResolveName(disk, tarnDir + HostPlayerFileName);
  // Held from before the read until after the write, so that no other holder of this lock can
  // change the record in between and have its change overwritten.
  FileLock lock(SystemClock(), path);
  if (!FileExists(disk, path)) return SessionEnd::NoPlayerFile;
  HostPlayer player =
      DecodeHostPlayer(ReadRecord(disk, path, static_cast<uint32_t>(record), HostPlayerSize));
  if (!SameName(player.RealName, drop.RealName) && !SameName(player.Name, drop.Alias))
    return SessionEnd::OtherPlayer;
  if (player.On_Now == 0) return SessionEnd::AlreadyOff;
  player.On_Now = 0;
  WriteRecord(disk, path, static_cast<uint32_t>(record), EncodeHostPlayer(player));
  return SessionEnd::TurnedOff;
}
