#pragma once
// Who the caller is and what the kit is told of the visit when its door
// opens. The kit keeps its copy as it was given from then on; the minutes
// change only through DoorVisit (door_visit.h).
#include <cstdint>
#include <string>

struct DoorSession {
  std::string ProgramName;     // status line, at most 30 characters
  std::string Version;         // at most 12
  std::string Author;          // at most 30
  std::string CallerName;      // at most 30
  std::string CallerAlias;     // at most 20
  int Node = 0;
  int Port = 0;                // 0: local visit
  int32_t PortRate = 0;
  bool Local = true;
  int MinutesAtEntry = 0;      // as handed to the kit (it caps them at 180)
  int InactivityMinutes = 4;   // 15 for a local visit
};
