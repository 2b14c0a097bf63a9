#include "casino/core/casino.h"

#include "common/files.h"
#include "common/module_log.h"

std::string ModuleFile(const Casino& c, const std::string& name) {
  return ResolveName(*c.disk, c.HomeDirectory + name);
}

std::string HostFile(const Casino& c, const std::string& name) {
  return ResolveName(*c.disk, c.Host.HostDirectory + name);
}

void LogForSysop(Casino& c, const std::string& text) {
  // Before the program knows its own directory there is no log to write to.
  if (c.HomeDirectory.empty()) return;
  Clock& clock = c.screen.clock ? *c.screen.clock : SystemClock();
  AppendModuleLog(*c.disk, c.HomeDirectory, clock, c.Host.Node, text);
}
