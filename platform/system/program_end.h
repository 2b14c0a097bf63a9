#pragma once
// How the program ends: every end (normal, the kit's termination, a fatal
// error, a signal) unwinds to main as one of these exceptions, and main runs
// the exit chain exactly once.
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

// A planned end with its exit code. FatalMessage is set when a fatal error
// (FatalError) ended the program, so the end can be logged once.
struct ProgramEnd {
  explicit ProgramEnd(int exitCode = 0, std::string fatalMessage = {})
      : ExitCode(exitCode), FatalMessage(std::move(fatalMessage)) {}
  int ExitCode;
  std::string FatalMessage;
};

// A run refused before it began, such as a command-line mistake: the line
// that says why, and the exit code.
struct StartRefused {
  int ExitCode = 1;
  std::string Line;
};

// An input/output error nobody expected: the operating system's error number
// (or one of the Pascal run-time errors below) and the file's path.
struct IoError : std::runtime_error {
  IoError(int code, std::string path, const std::string& what);
  int Code;
  std::string Path;
};

// "cannot <action> <path>: <reason>", the reason in the system's words
// unless one is given.
[[noreturn]] void ThrowIoError(int code, const std::string& path, const std::string& action,
                               const std::string& reason = {});

// The error numbers of failures the operating system does not number.
inline constexpr int ShortReadCode = 100;      // "disk read error"
inline constexpr int ShortWriteCode = 101;     // "disk write error"
inline constexpr int InvalidNumberCode = 106;  // "invalid numeric format"

// The end-of-program steps; the step installed last runs first.
struct ExitChain {
  std::vector<std::function<void()>> Steps;
};
void InstallExitStep(ExitChain& chain, std::function<void()> step);
// A step that failed: the I/O error's number (0 for any other failure) and
// one line saying what failed.
struct ExitStepFailure {
  int Code = 0;
  std::string Text;
};
// Runs every step once, newest first, and empties the chain. A step that
// fails does not keep the older steps from running; each failure is
// returned, in the order met, for the caller to report and to end on.
std::vector<ExitStepFailure> RunExitChain(ExitChain& chain);
