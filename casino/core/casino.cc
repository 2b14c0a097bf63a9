#include "casino/core/casino.h"

#include "common/files.h"

std::string ModuleFile(const Casino& c, const std::string& name) {
  return ResolveName(c.HomeDirectory + name);
}

std::string HostFile(const Casino& c, const std::string& name) {
  return ResolveName(c.Host.HostDirectory + name);
}
