#include "common/module_log.h"

#include <cstdio>

#include "common/files.h"
#include "platform/system/ascii.h"

std::string ModuleLogLine(Clock& clock, int node, const std::string& text) {
  DateTime now = clock.Now();
  char stamp[40];
  std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d %02d:%02d:%02d node %d: ", now.Year,
                now.Month, now.Day, now.Hour, now.Minute, now.Second, node);
  return stamp + text;
}

bool AppendModuleLog(FileSystem& disk, const std::string& directory, Clock& clock, int node,
                     const std::string& text) {
  // One entry is one line, whatever the text held, and a sysop paging the
  // log meets no control byte a damaged file put in it.
  std::string line = WithControlBytesBlanked(ModuleLogLine(clock, node, text)) + "\r\n";
  OpenFile log;
  if (disk.Open(ResolveName(disk, directory + ModuleLogName), OpenMode::Append, log) != 0)
    return false;
  return WriteWhole(disk, log, line) == 0;
}
