#pragma once
// Program entry of TGCASINO: start-up, the dispatch on the first command-line
// argument, a visit's opening, and the module's step of the exit chain.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "casino/core/casino.h"
#include "platform/door/door.h"
#include "platform/door/door_open.h"
#include "platform/door/door_options.h"

// Runs the whole program for the command-line arguments after the program's
// own name, and returns the exit code. programPath is the program's own
// resolved path; HomeDirectory is its directory. c.screen.clock, c.random and
// c.disk must be set. The program draws only on the doors it opens through doors
// (KitDoors() in TGCASINO, a fake in a test), when it needs one; c.screen
// points at none before and after. The exit chain has run once when this
// returns, and the door has closed.
int RunProgram(Casino& c, const std::string& programPath, const std::vector<std::string>& args,
               const DoorFactory& doors);

// Whether a command line whose first argument is firstArgument (nullptr when
// there is none) starts a visit: any first argument but REPORT and the
// sysop's command words (FindSysopCommand), in any case. A visit's terminal
// belongs to the caller, so its signal keys are held; the sysop's commands
// keep Ctrl-C as their way out. Allocates nothing, so it may run before the
// program's start-up.
bool IsVisitCommand(const char* firstArgument);

// How a run ended: its exit code and, for each unexpected input/output error
// (in the run or in the exit chain), the one line that tells the sysop which
// file failed.
struct ProgramOutcome {
  int ExitCode = 0;
  std::vector<std::string> ErrorLines;
};
// Runs body, turns whatever ends it (a return, ProgramEnd, IoError) into an
// outcome, and runs the exit chain exactly once. The first failure, in the
// body or in a step of the chain, decides the exit code: an I/O error's
// number, 1 for any other failure. Every failure and every fatal error is
// logged once in TGCASINO.LOG; a log that is a planted link is left alone,
// and a last error line says so without changing the exit code. Any other exception from body runs the chain
// too and is passed on.
ProgramOutcome RunToEnd(Casino& c, const std::function<void()>& body);

// Start-up: colour codes on, VisitMode off, ModuleExitStep at the head of
// the exit chain, ModuleTitle and HomeDirectory.
void StartProgram(Casino& c, const std::string& programPath);

// The dispatch on the first argument. door receives the door when one has
// to be opened, so it outlives the exit chain.
void DispatchCommand(Casino& c, const std::vector<std::string>& args, const DoorFactory& doors,
                     std::shared_ptr<Door>& door);

// A visit: the door options, the INFO file, the door, then the visit itself.
void RunVisit(Casino& c, const std::vector<std::string>& args, const DoorFactory& doors,
              std::shared_ptr<Door>& door);

// The kit's session for a visit started with /G, from the options and the
// INFO file already read: all the kit is told of the visit when its door
// opens, the limit of a local visit (as the door will open it) included.
DoorSession VisitSession(const Casino& c, const DoorOptions& options);

// The module's end-of-program step: in a visit, writes the host record once
// more (synced), the day-book record of an admitted visit that exit
// processing did not finish, and says farewell.
void ModuleExitStep(Casino& c);
