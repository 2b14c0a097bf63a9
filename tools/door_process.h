#pragma once
// tarn_door's own process work: the signals it holds, the module it starts
// and waits for (as TARN waits for its modules), and the line it leaves a
// caller whose visit cannot start.
#include <string>
#include <vector>

// Blocks the signals tarn_door takes in its own time, from its first
// instruction: a caller's Ctrl-C, Ctrl-\ and Ctrl-Z (keys, never an end,
// as in the module), and SIGHUP, SIGTERM and SIGCHLD, which the waits below
// read. SIGCHLD's action is made the default, so the module's end is seen
// even where the BBS started the door with it ignored.
void HoldDoorSignals();

// How the module ended: its exit code, or the signal that killed it.
struct ModuleEnd {
  int ExitCode = 0;
  int Signal = 0;
  // tarn_door's own exit code for it: the module's, or 128 + the signal.
  int Code() const { return Signal ? 128 + Signal : ExitCode; }
};

// Starts the module (args[0] its path) and waits for it. SIGHUP and SIGTERM
// sent to tarn_door go on to the module; the wait ends when the module
// does. callerFd >= 0 is the caller's socket: the module inherits it and
// gets /dev/null as its standard input and output (a terminal the BBS runs
// the door on is nobody's console), and tarn_door closes its own copy once
// the module runs, so the socket lives exactly as long as the module.
// Throws std::runtime_error, with callerFd still open, when the module
// cannot be started.
ModuleEnd RunModule(const std::vector<std::string>& args, int callerFd);

// Writes line and CR LF to outFd, then leaves it on the caller's screen up
// to 3 seconds, less when a key or the end of input comes on inFd: a BBS
// may clear the screen at once when the door ends. SIGHUP or SIGTERM in the
// meantime ends tarn_door as their default does.
void TellCaller(int outFd, int inFd, const std::string& line);
