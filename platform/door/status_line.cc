/*
 * Lays out a door session's fields as one row of text, differently for each mode, then brings it
 * to a fixed width. It only reads the session and keeps nothing between calls.
 */
#include "platform/door/status_line.h"

#include <string>

std::string StatusLineText(const DoorSession& s, StatusMode mode, int minutesLeft) {
  std::string text;
  switch (mode) {
    case StatusMode::Normal: {
      // The caller's name gives way, so the time left and the hint stay.
      std::string head = " " + s.ProgramName + " | ";
      std::string tail = " | Node " + std::to_string(s.Node) + " | Time left " +
                         std::to_string(minutesLeft) + " | F1 Help";
      // The sizes are unsigned, so the comparison must come first: a head and tail over 80 would
      // wrap the subtraction to a huge room. With 20 and 35 the name gets 25 characters.
      size_t room = head.size() + tail.size() < 80 ? 80 - head.size() - tail.size() : 0;
      text = head + s.CallerName.substr(0, room) + tail;
      break;
    }
    case StatusMode::Help:
      text = " F2 Caller  F3 Program  F5 Chat  F7 +5 min  F8 -5 min  F10 Throw out";
      break;
    case StatusMode::Caller:
      // Negative adjustments bring their own minus sign, so only 0 and above get a plus.
      text = " " + s.CallerName + " (" + s.CallerAlias + ")  " +
             (s.Local ? std::string("local") : "port " + std::to_string(s.Port) + " at " +
                                                   std::to_string(s.PortRate)) +
             "  entry " + std::to_string(s.MinutesAtEntry) + " min  sysop " +
             (s.AdjustedMinutes >= 0 ? "+" : "") + std::to_string(s.AdjustedMinutes);
      break;
    case StatusMode::Program:
      text = " " + s.ProgramName + " by " + s.Author + "  idle limit " +
             std::to_string(s.InactivityMinutes) + " min";
      break;
  }
  // Cuts as well as pads, so overlong names in any mode cannot widen the row.
  text.resize(80, ' ');
  return text;
}
