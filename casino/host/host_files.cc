#include "casino/host/host_files.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "casino/records/tarn_files.h"
#include "common/files.h"
#include "common/locks.h"
#include "common/output.h"
#include "common/record_files.h"
#include "common/text_files.h"
#include "platform/system/program_end.h"
#include "platform/system/ascii.h"

namespace {

constexpr size_t InfoLines = 14;

Clock& LockClock(Casino& c) { return c.screen.clock ? *c.screen.clock : SystemClock(); }

// One record of PLAYER.DAT, read under its lock. ReadRecord refuses a
// record number past the end as a short read, never a player of zeros.
HostPlayer ReadHostRecord(Casino& c, uint32_t index) {
  std::string path = HostPlayerPath(c);
  FileLock lock(LockClock(c), path);
  return DecodeHostPlayer(ReadRecord(*c.disk, path, index, HostPlayerSize));
}

// The record number on the first line of a marriage file; an empty file
// names record 0.
int32_t MarriageRecord(Casino& c, const std::string& path) {
  std::vector<std::string> lines;
  {
    FileLock lock(LockClock(c), path);
    lines = ReadTextLines(*c.disk, path);
  }
  if (lines.empty()) return 0;
  const std::string& first = lines.front();
  size_t from = first.find_first_not_of(" \t");
  if (from == std::string::npos) return 0;
  size_t to = first.find_last_not_of(" \t");
  int32_t value = 0;
  // The quote is blanked here already: an exception's text ends at a NUL.
  if (!ParseWholeInteger(first.substr(from, to - from + 1), value))
    throw IoError(InvalidNumberCode, path,
                  "invalid numeric format in " + path + ": \"" + WithControlBytesBlanked(first) + "\"");
  return value;
}

}  // namespace

std::string NodeInfoPath(const Casino& c) { return HostFile(c, NodeInfoName(c.Host.Node)); }

std::string HostPlayerPath(const Casino& c) { return HostFile(c, HostPlayerFileName); }

std::string OutFilePath(const Casino& c) { return HostFile(c, OutFileName(c.Host.Info.RecordNumber)); }

void ReadNodeInfoFile(Casino& c) {
  ReadNodeInfo(c);
  LoadHostPlayer(c);
}

void ReadNodeInfo(Casino& c) {
  std::string path = NodeInfoPath(c);
  if (!FileExists(*c.disk, path)) {
    std::string message = "Error1 opening " + path + " File, screaching to program halt!";
    // A visit that never ran is no success: TARN must not read one.
    if (c.screen.out) FatalError(c.screen, message, ENOENT);
    // Before the kit is open the console is the only screen there is.
    std::fprintf(stderr, "ERROR: %s\n", WithControlBytesBlanked(message).c_str());
    throw ProgramEnd{ENOENT, message};
  }
  std::vector<std::string> lines = ReadTextLines(*c.disk, path);
  if (lines.size() > InfoLines) lines.resize(InfoLines);
  c.Host.Info = ParseNodeInfo(lines);
}

void FillDoorSession(const NodeInfo& info, DoorSession& session) {
  session.CallerName = info.CallerName.substr(0, 30);
  session.CallerAlias = info.CallerName.substr(0, 20);
  session.MinutesAtEntry = info.Minutes;
  session.Port = info.Port;
  session.Local = info.Port == 0;
  session.PortRate = info.PortRate;
}

void LoadHostPlayer(Casino& c) {
  c.Host.Player = ReadHostRecord(c, c.Host.Info.RecordNumber);
  c.Host.Loaded = true;
}

void SaveHostPlayer(Casino& c, Durability durability) {
  if (!c.Host.Loaded) return;
  std::string path = HostPlayerPath(c);
  FileLock lock(LockClock(c), path);
  // The host file must still be there: writing would otherwise make a new
  // PLAYER.DAT with nothing but this record.
  if (!FileExists(*c.disk, path)) ThrowIoError(ENOENT, path, "open");
  WriteRecord(*c.disk, path, c.Host.Info.RecordNumber, EncodeHostPlayer(c.Host.Player), durability);
}

void CommitHostPlayer(Casino& c, Durability durability) {
  if (!c.Host.Loaded) LoadHostPlayer(c);
  c.Host.Player.On_Now = 1;
  SaveHostPlayer(c, durability);
}

std::string FindSpouseName(Casino& c) {
  const HostPlayer& p = c.Host.Player;
  if (p.MarriedTo >= 0) return ReadHostRecord(c, static_cast<uint32_t>(p.MarriedTo)).Name;
  std::string file, name;
  if (p.Sex == 0) {
    file = VizidaMarriageName;
    name = "Vizida";
  } else if (p.Sex == 5) {
    file = BardMarriageName;
    name = "Tam Lyren";
  } else {
    return " ";
  }
  std::string path = HostFile(c, file);
  if (!FileExists(*c.disk, path)) return " ";
  return MarriageRecord(c, path) == c.Host.Info.RecordNumber ? name : " ";
}

void WriteOutFile(Casino& c, const std::string& location) {
  std::string path = OutFilePath(c);
  FileLock lock(LockClock(c), path);
  // One line of TARN's file, whatever the name holds. Deleted at the
  // visit's end and written afresh by the next: not synced.
  std::string warrior = WithControlBytesBlanked(c.Host.Player.Name);
  WriteTextLinesAtomically(*c.disk, path, {location, " ", "  OUT file in use by warrior:  " + warrior},
                           Durability::Cached);
}

void WriteNodeInfo(Casino& c) {
  int used = 0;
  if (c.screen.visit) used = c.screen.visit->MinutesUsed();
  // More used than the host gave would wrap to some 65,000 minutes; none
  // are left then.
  int left = std::clamp(c.Host.Info.Minutes - used, 0, 65535);
  WriteTextLinesAtomically(*c.disk, NodeInfoPath(c),
                           FormatNodeInfo(c.Host.Info, static_cast<uint16_t>(left)));
}

void FinishNodeInfo(Casino& c) {
  WriteNodeInfo(c);
  if (c.screen.out && c.screen.clock) DelayMs(c.screen, 1200);
  // The module's exit step has saved (and synced) the same record.
  if (!c.Flags.ExitCompleted && c.Host.Loaded) SaveHostPlayer(c, Durability::Cached);
  if (c.screen.out) ClearScreen(c.screen);
}
