#include "casino/program/entry.h"

#include <cstdio>
#include <optional>

#include "casino/admin/sysop_command.h"
#include "casino/core/config.h"
#include "casino/core/player_database.h"
#include "casino/host/host_files.h"
#include "casino/program/report_command.h"
#include "casino/program/usage_screen.h"
#include "casino/visit/visit.h"
#include "common/format.h"
#include "common/locks.h"
#include "common/output.h"
#include "common/paths.h"
#include "common/visit_disk.h"
#include "platform/door/door_open.h"
#include "platform/system/ascii.h"

namespace {

// The kit's default inactivity limit is 4 minutes; the sysop at the local
// keyboard gets longer.
constexpr int LocalInactivityMinutes = 15;
constexpr int RemoteInactivityMinutes = 4;

// The host interface's step was installed before ours at start-up, so it
// runs after ModuleExitStep: it goes to the bottom of the chain.
void InstallFinishNodeInfo(Casino& c) {
  c.exits.Steps.insert(c.exits.Steps.begin(), [&c] { FinishNodeInfo(c); });
}

// An input/output error that ends a visit is the caller's to see too; the
// error itself, not a failure met while telling it, ends the program.
[[noreturn]] void TellCallerAndRethrow(Casino& c, const IoError& e,
                                       const std::function<void()>& openDoor) {
  try {
    openDoor();
    TellCallerOfError(c, e);
  } catch (...) {
  }
  throw e;
}

}  // namespace

bool IsVisitCommand(const char* firstArgument) {
  return firstArgument && !FindSysopCommand(firstArgument) &&
         !IsWordInAnyCase(firstArgument, "REPORT");
}

void StartProgram(Casino& c, const std::string& programPath) {
  // The casino's start-up turns colour codes on for everything after it, so
  // the REPORT pager strips the codes of the names in TGCUSAGE.TXT too.
  c.screen.ColourCodesOn = true;
  c.VisitMode = false;
  InstallExitStep(c.exits, [&c] { ModuleExitStep(c); });
  c.ModuleTitle = std::string("`!") + CasinoName + "`0" + ProgramVersion;
  c.ProgramPath = programPath;
  c.HomeDirectory = DirectoryOf(programPath);
}

void DispatchCommand(Casino& c, const std::vector<std::string>& args, const DoorFactory& doors,
                     std::shared_ptr<Door>& door) {
  std::string word = args.empty() ? std::string() : UpperCase(args.front());
  bool console = args.empty() || word == "REPORT";
  if (console) {
    door = doors.OpenConsole(*c.screen.clock);
    AttachDoor(c.screen, *door);
  }
  if (args.empty()) ShowCommandUsage(c);
  if (!args.empty() && FindSysopCommand(args.front().c_str())) {
    RunSysopCommandLine(c, args);
    return;
  }
  if (word == "REPORT") {
    // Of the words after REPORT only /P counts: it scales the pauses as in
    // a visit, for scripts and tests.
    DoorOptions options = ParseDoorOptions(std::vector<std::string>(args.begin() + 1, args.end()));
    if (!options.Mistake.empty()) throw StartRefused{1, options.Mistake};
    c.screen.PausePercent = options.PausePercent;
    RunReportCommand(c);
  }
  RunVisit(c, args, doors, door);
}

DoorSession VisitSession(const Casino& c, const DoorOptions& options) {
  DoorSession session;
  FillDoorSession(c.Host.Info, session);
  session.ProgramName = std::string(CasinoName) + ProgramVersion;
  session.Version = ProgramVersion;
  session.Author = AuthorText;
  session.Node = options.Node;
  // /H can make a port-0 visit remote, and a remote caller keeps the
  // shorter limit.
  session.Local = OpensLocalVisit(options, session);
  session.InactivityMinutes = session.Local ? LocalInactivityMinutes : RemoteInactivityMinutes;
  return session;
}

void RunVisit(Casino& c, const std::vector<std::string>& args, const DoorFactory& doors,
              std::shared_ptr<Door>& door) {
  c.VisitMode = true;
  DoorOptions options = ParseDoorOptions(args);
  if (options.ShowHelp) {
    std::fputs(DoorOptionsHelp().c_str(), stdout);
    std::fflush(stdout);
    throw ProgramEnd{0};
  }
  // Told before anything is read or opened: the BBS's door line is wrong.
  if (!options.Mistake.empty()) {
    if (options.Node >= 0) c.Host.Node = options.Node;  // for the log's stamp
    throw StartRefused{1, options.Mistake};
  }
  if (!options.InGameModule) {
    // The kit's drop-file mode is not used: TARN always starts us with /G.
    std::puts("TGCASINO: a visit is started by TARN with /N(node#) /G(path to TARN);"
              " run TGCASINO without arguments for help.");
    std::fflush(stdout);
    throw ProgramEnd{0};
  }
  c.Host.HostDirectory = AddBackslash(options.HostDirectory);
  c.Host.Node = options.Node;
  c.Host.InGameModule = true;
  // The kit opens only once the INFO file has said where the caller is.
  ReadNodeInfo(c);
  auto openDoor = [&] {
    door = doors.OpenVisit(options, VisitSession(c, options), *c.screen.clock);
    AttachDoor(c.screen, *door);
    c.screen.PausePercent = options.PausePercent;
    c.screen.ColourCodesOn = true;
  };
  try {
    LoadHostPlayer(c);
  } catch (const IoError& e) {
    // The caller is known from the INFO file: told before the visit ends.
    TellCallerAndRethrow(c, e, openDoor);
  }
  InstallFinishNodeInfo(c);
  openDoor();
  try {
    StartVisit(c);
  } catch (const IoError& e) {
    TellCallerAndRethrow(c, e, [] {});
  }
}

void ModuleExitStep(Casino& c) {
  if (!c.VisitMode) return;
  // The last write of the player's record in every visit, synced: a visit
  // the kit cut short ends its step that moved gold here.
  SaveHostPlayer(c, Durability::OnDisk);
  // A visit cut short (the kit's end, an error) took the coins it fed from
  // the player just saved: they belong in the shared jackpot, as a win does.
  if (JackpotChanged(c)) SaveJackpot(c);
  // A visit the kit ended (a hang-up, a limit, F10) skipped exit processing;
  // the rounds of the game it was in still belong in the day book.
  if (c.Flags.Admitted && !c.Flags.ExitCompleted) SaveCasinoPlayer(c, Durability::OnDisk);
  // A visit that ended before the kit opened has no screen to say goodbye on.
  if (!c.screen.out) return;
  NewLines(c.screen, 1);
  ShowLine(c.screen, "   `0Returning to `@Chronicles of Tarnhold.");
  NewLines(c.screen, 1);
  ShowLine(c.screen, "   `%Thanks for using my `0TARN Gambling Casino `@TARN IGM.");
  NewLines(c.screen, 1);
  DelayMs(c.screen, 1500);
}

ProgramOutcome RunToEnd(Casino& c, const std::function<void()>& body) {
  ProgramOutcome outcome;
  bool failed = false;
  auto fail = [&](int code, const std::string& text) {
    LogForSysop(c, text);
    outcome.ErrorLines.push_back("TGCASINO: " + text);
    // The first failure is the cause; later ones follow from it.
    if (failed) return;
    failed = true;
    outcome.ExitCode = code != 0 ? code : 1;
  };
  try {
    body();
  } catch (const ProgramEnd& end) {
    outcome.ExitCode = end.ExitCode;
    if (!end.FatalMessage.empty()) LogForSysop(c, end.FatalMessage);
  } catch (const IoError& e) {
    fail(e.Code, e.what());
  } catch (const StartRefused& e) {
    // A mistake on the command line, before anything ran. A visit's is
    // logged too: the BBS may throw the door's stderr away, and a wrong door
    // line is what the sysop must find. The sysop's commands are told at
    // the console.
    if (c.VisitMode) LogForSysop(c, e.Line);
    outcome.ExitCode = e.ExitCode;
    outcome.ErrorLines.push_back("TGCASINO: " + e.Line);
    failed = true;
  } catch (...) {
    // Not ours to turn into an exit code: main reports it. It and whatever
    // the chain meets after it are still logged and said.
    try {
      throw;
    } catch (const std::exception& e) {
      LogForSysop(c, e.what());
    } catch (...) {
    }
    for (const ExitStepFailure& f : RunExitChain(c.exits)) {
      LogForSysop(c, f.Text);
      std::fprintf(stderr, "TGCASINO: %s\n", WithControlBytesBlanked(f.Text).c_str());
    }
    throw;
  }
  // An error in the last steps (the INFO write-back, the final PLAYER.DAT
  // write) is as much a failure as one before them: TARN must not read
  // success from it.
  for (const ExitStepFailure& f : RunExitChain(c.exits)) fail(f.Code, f.Text);
  // Said, never counted: the log never turns into an error of its own.
  if (!c.LogRefused.empty()) outcome.ErrorLines.push_back("TGCASINO: " + c.LogRefused);
  return outcome;
}

namespace {

// A visit resolves its file names on a disk that keeps them (visit_disk.h)
// until its end, the exit steps included; the sysop's commands look each
// time, as they may run for as long as the sysop likes.
class VisitDiskScope {
 public:
  VisitDiskScope(Casino& c, const std::vector<std::string>& args) : c_(c), was_(c.disk) {
    if (!c.disk || !IsVisitCommand(args.empty() ? nullptr : args.front().c_str())) return;
    disk_.emplace(*c.disk);
    c.disk = &*disk_;
  }
  ~VisitDiskScope() { c_.disk = was_; }
  VisitDiskScope(const VisitDiskScope&) = delete;
  VisitDiskScope& operator=(const VisitDiskScope&) = delete;

 private:
  Casino& c_;
  FileSystem* was_;
  std::optional<VisitDisk> disk_;
};

}  // namespace

int RunProgram(Casino& c, const std::string& programPath, const std::vector<std::string>& args,
               const DoorFactory& doors) {
  DetachDoor(c.screen);
  VisitDiskScope visitDisk(c, args);
  // A wait on a lock a live node holds for half a minute is the sysop's to
  // know of: a node stuck inside a file holds up every other.
  SetLockWaitNotice([&c](const std::string& line) { LogForSysop(c, line); });
  struct NoticeReset {
    ~NoticeReset() { SetLockWaitNotice(nullptr); }
  } noticeReset;
  std::shared_ptr<Door> door;  // opened on demand; lives until the chain has run
  ProgramOutcome outcome = RunToEnd(c, [&] {
    StartProgram(c, programPath);
    DispatchCommand(c, args, doors, door);
  });
  DetachDoor(c.screen);
  door.reset();  // gives the terminal back before the error lines
  // A line may quote a damaged file or a command line: it reaches the
  // terminal as text.
  for (const std::string& line : outcome.ErrorLines)
    std::fprintf(stderr, "%s\n", WithControlBytesBlanked(line).c_str());
  std::fflush(stderr);
  return outcome.ExitCode;
}
