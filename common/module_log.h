#pragma once
// TGCASINO.LOG in the module's directory: fatal errors, repairs of damaged
// files and failed backups, one line each, for a sysop whose BBS software
// throws a door's stderr away. Several nodes append to it at once.
#include <string>

#include "common/file_system.h"
#include "platform/system/clock.h"

inline constexpr const char* ModuleLogName = "TGCASINO.LOG";

// "YYYY-MM-DD HH:MM:SS node N: text", the date and time from clock.
std::string ModuleLogLine(Clock& clock, int node, const std::string& text);

// Appends one line to TGCASINO.LOG in directory (with its trailing "/").
// One write of a file opened for appending, so lines of several nodes never
// mix. The log must never turn the error it records into another one: a
// log that cannot be written is given up on, and false is returned.
bool AppendModuleLog(FileSystem& disk, const std::string& directory, Clock& clock, int node,
                     const std::string& text);
