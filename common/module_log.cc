#include "common/module_log.h"

#include <cstdio>

#include "common/files.h"

std::string ModuleLogLine(Clock& clock, int node, const std::string& text) {
  DateTime now = clock.Now();
  char stamp[40];
  std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d %02d:%02d:%02d node %d: ", now.Year,
                now.Month, now.Day, now.Hour, now.Minute, now.Second, node);
  return stamp + text;
}

bool AppendModuleLog(FileSystem& disk, const std::string& directory, Clock& clock, int node,
                     const std::string& text) {
  std::string line = ModuleLogLine(clock, node, text);
  // One entry is one line, whatever the text held.
  for (char& ch : line) {
    if (ch == '\r' || ch == '\n') ch = ' ';
  }
  line += "\r\n";
  OpenFile log;
  if (disk.Open(ResolveName(disk, directory + ModuleLogName), OpenMode::Append, log) != 0)
    return false;
  return WriteWhole(disk, log, line) == 0;
}
