/*
 * Resolves file names against the module's or the host's directory on each call, and appends the
 * sysop's log lines.
 */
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
  // The append comes first on every call, even after a refusal; LogRefused keeps the first one.
  if (AppendModuleLog(*c.disk, c.HomeDirectory, clock, c.Host.Node, text) || !c.LogRefused.empty())
    return;
  std::string log = ResolveName(*c.disk, c.HomeDirectory + ModuleLogName);
  std::string reason = PlantedLinkReason(*c.disk, log);
  // Other failures leave LogRefused empty, so the next failed append checks again.
  if (!reason.empty()) c.LogRefused = "cannot append to " + log + ": " + reason;
}
