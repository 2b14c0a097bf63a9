/*
 * Builds a stamped log entry and appends it to the log in a given directory, creating the file
 * when there is none. Failure to open or write comes back as false.
 */
#include "common/module_log.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

#include "common/files.h"
#include "common/posix_io.h"

std::string ModuleLogLine(Clock& clock, int node, const std::string& text) {
  DateTime now = clock.Now();
  char stamp[40];
  std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d %02d:%02d:%02d node %d: ", now.Year,
                now.Month, now.Day, now.Hour, now.Minute, now.Second, node);
  return stamp + text;
}

bool AppendModuleLog(const std::string& directory, Clock& clock, int node,
                     const std::string& text) {
  std::string line = ModuleLogLine(clock, node, text);
  // One entry is one line, whatever the text held.
  for (char& ch : line) {
    if (ch == '\r' || ch == '\n') ch = ' ';
  }
  // Added only after the loop, which would have turned this line end into blanks too.
  line += "\r\n";
  int fd = OpenRetrying(ResolveName(directory + ModuleLogName), O_WRONLY | O_APPEND | O_CREAT,
                        0666);
  if (fd < 0) return false;
  bool written = WriteAll(fd, line.data(), line.size());
  close(fd);
  return written;
}
