/*
 * Turns the sysop's function keys into changes of the status mode and time limits, or into request
 * flags that the key reader acts on later.
 */
#include "platform/door/sysop_keys.h"

#include "platform/door/door_output.h"

namespace {

constexpr int kLightRed = 12;
constexpr int kSysopMinutes = 5;

}  // namespace

bool ApplySysopKey(int fn, StatusMode& mode, DoorLimits& limits, SysopRequests& asked) {
  switch (fn) {
    case 1: case 2: case 3: {
      // The cast relies on StatusMode's order: Help is 1, Caller 2 and Program 3, matching F1 to
      // F3.
      auto shown = static_cast<StatusMode>(fn);
      mode = mode == shown ? StatusMode::Normal : shown;
      return true;
    }
    case 5: asked.Chat = true; return true;
    case 7: limits.AdjustBy(kSysopMinutes); return true;
    case 8: limits.AdjustBy(-kSysopMinutes); return true;
    case 10: asked.ThrowOut = true; return true;
    default: return false;
  }
}

void ShowThrownOut(DoorOutput& out, const std::string& programName) {
  out.NewLine();
  out.SetForeground(kLightRed);
  out.Write("Sorry, the SYSOP has terminated " + programName + "!");
  out.NewLine();
}
