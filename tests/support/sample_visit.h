#pragma once
// A sample-world player's visit as the host simulator plays it: in through
// the three MORE prompts of a caller who is not the sysop, out at once from
// the hall's menu, with no pauses.
#include <cstdint>
#include <vector>

#include "tools/host_sim.h"
#include "tools/sample_world.h"

inline std::vector<HostStep> LeaveAtOnceSteps() {
  return {{"MORE", "\r"}, {"MORE", "\r"}, {"MORE", "\r"}, {"What is your choice?", "Q"},
          {"Turned player's", ""}};
}

inline HostVisit VisitOf(uint8_t record, int node = 1) {
  HostVisit v;
  v.Node = node;
  v.RecordNumber = record;
  v.CallerName = SamplePlayers()[record].RealName;
  v.ExtraArgs = {"/P0"};
  v.Steps = LeaveAtOnceSteps();
  v.TimeoutSeconds = 60;
  return v;
}
