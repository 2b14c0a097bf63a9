// Program entry: start-up, the dispatch on the first argument, the visit's
// wiring to the door kit, and the exit chain under every kind of end.
#include "casino/program/entry.h"
#include "common/output.h"
#include "common/text_files.h"
#include "tests/support/fakes.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <new>

#include <cerrno>
#include <filesystem>
#include <string>

namespace {

using testing::internal::CaptureStderr;
using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStderr;
using testing::internal::GetCapturedStdout;

int RunTgcasino(TestCasino& t, const std::vector<std::string>& args) {
  return RunProgram(t.c, t.module.file("TGCASINO"), args, FakeDoors(t.door));
}

const char* const Farewell =
    "\n"
    "   Returning to Chronicles of Tarnhold.\n"
    "\n"
    "   Thanks for using my TARN Gambling Casino TARN IGM.\n"
    "\n";

// A node's INFO file of 12 lines (TARN's own may be short) and a PLAYER.DAT
// of two records; the caller is on record 1.
void MakeTarnWorld(TestCasino& t, int node, int port, const std::string& caller = "Jane Caller") {
  WriteBytes(t.host.file("INFO." + std::to_string(node)),
             "1\r\n\r\nNO\r\nNO\r\n30\r\n" + caller + "\r\nJane\r\nCaller\r\n" +
                 std::to_string(port) + "\r\n0\r\n38400\r\n\r\n");
  WriteBytes(t.host.file("PLAYER.DAT"), std::string(2 * HostPlayerSize, '\0'));
}

std::vector<std::string> VisitArgs(const TestCasino& t) {
  return {"/N1", "/G" + t.host.path().string(), "/P0"};
}

// TGCASINO.LOG's lines in the module directory, or none.
std::vector<std::string> LogLines(const TestCasino& t) {
  if (!std::filesystem::exists(t.module.file("TGCASINO.LOG"))) return {};
  return ReadTextLines(SystemFileSystem(), t.module.file("TGCASINO.LOG"));
}

// An older end-of-program step, as the host interface installs at start-up.
struct OlderStep {
  int runs = 0;
  bool farewellBefore = false;
  void Install(TestCasino& t) {
    InstallExitStep(t.c.exits, [this, &t] {
      ++runs;
      farewellBefore = t.door.transcript.find("Thanks for using") != std::string::npos;
    });
  }
};

TEST(StartProgram, BuildsTitleAndHomeDirectoryAndHeadsTheExitChain) {
  TestCasino t;
  t.c.VisitMode = true;
  OlderStep older;
  older.Install(t);
  StartProgram(t.c, "/srv/bbs/casino/TGCASINO");
  EXPECT_FALSE(t.c.VisitMode);
  EXPECT_EQ(t.c.HomeDirectory, "/srv/bbs/casino/");
  EXPECT_EQ(t.c.ModuleTitle, "`!TARN Gambling Casino`0 v2.30");
  EXPECT_EQ(t.c.exits.Steps.size(), 2u);
  t.c.exits.Steps.clear();
}

// Standard input from /dev/null for the life of the object, as for a
// command started by a script.
struct NoTerminal {
  NoTerminal() : saved(dup(0)) {
    int null = open("/dev/null", O_RDONLY);
    dup2(null, 0);
    close(null);
  }
  ~NoTerminal() {
    dup2(saved, 0);
    close(saved);
  }
  int saved;
};

TEST(Dispatch, SysopWordsInAnyCaseWithoutATerminalSayInOneLineThatTheyNeedOne) {
  const std::pair<const char*, const char*> cases[] = {
      {"install", "INSTALL"}, {"Config", "CONFIG"}, {"REMOVE", "REMOVE"}};
  for (const auto& [word, shown] : cases) {
    TestCasino t;
    NoTerminal script;
    CaptureStderr();
    int code = RunTgcasino(t, {word, "extra"});
    EXPECT_EQ(GetCapturedStderr(), std::string("TGCASINO: ") + shown +
                                       " needs a terminal: run it at the console of the BBS "
                                       "machine, with its keyboard and screen.\n");
    EXPECT_EQ(code, 1) << word;
    EXPECT_EQ(t.door.transcript, "") << word;
    EXPECT_FALSE(t.c.VisitMode) << word;
    EXPECT_TRUE(std::filesystem::is_empty(t.module.path())) << "nothing written, nothing logged";
  }
}

// Words that are not a command start a visit; without /G it ends at once
// with one line, before any door opens.
TEST(Dispatch, AnyOtherWordIsAVisitNeverTheUsageScreen) {
  for (const char* word : {"HELP", "REPORTX", "/N1", "-x"}) {
    TestCasino t;
    CaptureStdout();
    int code = RunTgcasino(t, {word});
    std::string out = GetCapturedStdout();
    EXPECT_EQ(code, 0) << word;
    EXPECT_TRUE(t.c.VisitMode) << word;
    EXPECT_EQ(out.find("Invalid command line usage"), std::string::npos) << word;
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << word << ": " << out;
    EXPECT_NE(out.find("/G"), std::string::npos) << word << ": " << out;
    EXPECT_EQ(t.door.transcript, "") << word;
    EXPECT_FALSE(t.c.Host.InGameModule) << word;
  }
}

// main holds a visit's signal keys before the dispatch runs, on the same
// decision: the two must agree on every first word.
TEST(Dispatch, IsVisitCommandDecidesAsTheDispatchDoes) {
  EXPECT_FALSE(IsVisitCommand(nullptr)) << "no arguments: the usage screen";
  for (const char* word : {"install", "Config", "REMOVE", "report", "RePoRt", "HELP", "REPORTX",
                           "REPOR", "INSTALL ", "", "/N1", "-x"}) {
    TestCasino t;
    CaptureStdout();
    RunTgcasino(t, {word});
    GetCapturedStdout();
    EXPECT_EQ(IsVisitCommand(word), t.c.VisitMode) << '"' << word << '"';
  }
}

TEST(Dispatch, SlashQuestionMarkPrintsTheKitsOptionList) {
  TestCasino t;
  CaptureStdout();
  int code = RunTgcasino(t, {"/?"});
  EXPECT_EQ(GetCapturedStdout(), DoorOptionsHelp());
  EXPECT_EQ(code, 0);
  EXPECT_EQ(t.door.transcript, "");
}

// A door line the BBS has wrong is told in one line naming the option, with
// exit code 1, before any file is read. A visit's mistake also goes to the
// sysop's log, once, since the BBS may throw the door's stderr away; nothing
// else is written.
TEST(CommandLine, MistakesAreToldInALineNamingTheOptionAndEndWithCodeOne) {
  struct Case {
    std::vector<std::string> args;  // "@" stands for the TARN directory
    std::string line;
  } cases[] = {
      {{"/G@"}, "/G@ without /N: the node is missing, like /N1"},
      {{"/G@", "/P0"}, "/G@ without /N: the node is missing, like /N1"},
      {{"/Nx1", "/G@"}, "/Nx1: the node must be a number, like /N1"},
      {{"/N", "/G@"}, "/N: the node must be a number, like /N1"},
      {{"-n-2", "/G@"}, "-n-2: the node must be a number, like /N1"},
      {{"/N1", "/G@", "/P-5"}, "/P-5: the pause percentage must be a number of 0 or more, like /P50"},
      {{"/N1", "/G@", "/Pfast"},
       "/Pfast: the pause percentage must be a number of 0 or more, like /P50"},
      {{"/N1", "/G@", "-p"}, "-p: the pause percentage must be a number of 0 or more, like /P50"},
      {{"/N1x", "/G@", "/P-5"}, "/N1x: the node must be a number, like /N1"},
      {{"REPORT", "/P-1"}, "/P-1: the pause percentage must be a number of 0 or more, like /P50"},
      {{"/N1", "/G@", "/P99999999999999"},
       "/P99999999999999: the pause percentage must be 1000 or less, like /P50"},
      {{"REPORT", "/P1001"}, "/P1001: the pause percentage must be 1000 or less, like /P50"},
  };
  for (const Case& k : cases) {
    TestCasino t;
    MakeTarnWorld(t, 1, 0);
    std::string tarn = t.host.path().string();
    std::vector<std::string> args;
    for (std::string a : k.args) {
      if (a.ends_with("@")) a = a.substr(0, a.size() - 1) + tarn;
      args.push_back(a);
    }
    std::string line = k.line;
    if (size_t at = line.find('@'); at != std::string::npos) line.replace(at, 1, tarn);
    SCOPED_TRACE(line);
    std::string info = ReadBytes(t.host.file("INFO.1"));
    std::string players = ReadBytes(t.host.file("PLAYER.DAT"));

    CaptureStderr();
    int code = RunTgcasino(t, args);
    EXPECT_EQ(GetCapturedStderr(), "TGCASINO: " + line + "\n");
    EXPECT_EQ(code, 1);
    EXPECT_EQ(t.door.transcript, "");
    EXPECT_EQ(ReadBytes(t.host.file("INFO.1")), info);
    EXPECT_EQ(ReadBytes(t.host.file("PLAYER.DAT")), players);
    bool visit = args.front() != "REPORT";
    EXPECT_EQ(ModuleLogTexts(t.module.str()),
              visit ? std::vector<std::string>{line} : std::vector<std::string>{});
    size_t made = 0;
    for (const auto& e : std::filesystem::directory_iterator(t.module.path())) {
      EXPECT_EQ(e.path().filename(), "TGCASINO.LOG");
      ++made;
    }
    EXPECT_EQ(made, visit ? 1u : 0u);
    // The node, where the line gives one, tells the sysop which node's door
    // line is wrong.
    if (visit && args.front() == "/N1") {
      EXPECT_NE(ReadBytes(t.module.file("TGCASINO.LOG")).find(" node 1: "), std::string::npos);
    }
  }
}

TEST(VisitSession, HandsTheKitTheStatusTextsTheCallerAndTheLimits) {
  struct Case {
    int port;
    bool optionL;
    bool local;
    int inactivity;
  };
  const Case cases[] = {{0, false, true, 15}, {2, false, false, 4}, {2, true, true, 15}};
  for (const Case& k : cases) {
    TestCasino t;
    t.c.Host.Info.Port = static_cast<int16_t>(k.port);
    t.c.Host.Info.PortRate = 19200;
    t.c.Host.Info.Minutes = 200;
    t.c.Host.Info.CallerName = "Bartholomew Quentin Fitzgerald-Smythe III";  // 41
    DoorOptions options;
    options.Node = 3;
    options.Local = k.optionL;
    DoorSession s = VisitSession(t.c, options);
    std::string label = "port=" + std::to_string(k.port) + " /L=" + std::to_string(k.optionL);
    EXPECT_EQ(s.ProgramName, "TARN Gambling Casino v2.30") << label;
    EXPECT_EQ(s.Version, " v2.30") << label;
    EXPECT_EQ(s.CallerName, "Bartholomew Quentin Fitzgerald") << label;
    EXPECT_EQ(s.CallerAlias, "Bartholomew Quentin ") << label;
    EXPECT_EQ(s.Node, 3) << label;
    EXPECT_EQ(s.Port, k.port) << label;
    EXPECT_EQ(s.PortRate, 19200) << label;
    EXPECT_EQ(s.MinutesAtEntry, 200) << label;
    EXPECT_EQ(s.Local, k.local) << label;
    EXPECT_EQ(s.InactivityMinutes, k.inactivity) << label;
  }
}

// Without CASINO.DAT the visit's start refuses the player (its ERROR #1),
// which shows the whole road from the command line to both exit steps.
TEST(Visit, ReadsTheInfoFileOpensTheDoorAndEndsThroughBothExitSteps) {
  TestCasino t;
  MakeTarnWorld(t, 1, 0);
  t.c.screen.ColourCodesOn = false;
  EXPECT_EQ(RunTgcasino(t, VisitArgs(t)), ENOENT);
  EXPECT_NE(t.door.transcript.find("ERROR #1"), std::string::npos) << t.door.transcript;
  EXPECT_EQ(t.door.closingScreens, 1);
  EXPECT_TRUE(t.c.Host.Loaded);

  EXPECT_TRUE(t.c.VisitMode);
  EXPECT_TRUE(t.c.Host.InGameModule);
  EXPECT_EQ(t.c.Host.HostDirectory, t.host.str());
  EXPECT_EQ(t.c.Host.Node, 1);
  EXPECT_EQ(t.door.session.ProgramName, "TARN Gambling Casino v2.30");
  EXPECT_EQ(t.door.session.CallerName, "Jane Caller");
  EXPECT_EQ(t.door.session.MinutesAtEntry, 30);
  EXPECT_EQ(t.door.session.InactivityMinutes, 15);
  EXPECT_EQ(t.c.screen.PausePercent, 0);
  EXPECT_TRUE(t.c.screen.ColourCodesOn);
  EXPECT_EQ(t.clock.SleptMs(), 0);  // /P0

  // The farewell reached the caller; FinishNodeInfo ran after it: it cleared
  // the screen and wrote the INFO file back with all 14 lines.
  EXPECT_NE(t.door.transcript.find(Farewell), std::string::npos) << t.door.transcript;
  EXPECT_EQ(t.door.screen.Text(), "");
  std::string info = ReadBytes(t.host.file("INFO.1"));
  EXPECT_EQ(std::count(info.begin(), info.end(), '\n'), 14) << info;
  EXPECT_TRUE(t.c.exits.Steps.empty());
}

TEST(Visit, AMissingInfoFileIsToldOnTheConsoleAndNothingIsWritten) {
  TestCasino t;
  MakeTarnWorld(t, 2, 0);  // INFO.2, while the command line names node 1
  std::string player = ReadBytes(t.host.file("PLAYER.DAT"));
  CaptureStderr();
  int code = RunTgcasino(t, VisitArgs(t));
  EXPECT_EQ(GetCapturedStderr(),
            "ERROR: Error1 opening " + t.host.file("INFO.1") + " File, screaching to program halt!\n");
  EXPECT_EQ(code, ENOENT) << "TARN must not read success from a visit that never ran";
  EXPECT_FALSE(std::filesystem::exists(t.host.file("INFO.1")));
  EXPECT_EQ(ReadBytes(t.host.file("PLAYER.DAT")), player);
  EXPECT_EQ(t.door.transcript, "");
  // The sysop whose BBS throws stderr away finds it in the log.
  EXPECT_EQ(LogLines(t), std::vector<std::string>{"2008-09-03 15:04:09 node 1: Error1 opening " +
                                                  t.host.file("INFO.1") +
                                                  " File, screaching to program halt!"});
}

// A fatal error on the open kit is logged once, by the one place the
// program ends; a planned end is not logged at all.
TEST(RunToEnd, AFatalErrorIsLoggedOnceAPlannedEndNever) {
  TestCasino t;
  t.c.Host.Node = 4;
  ProgramOutcome outcome = RunToEnd(t.c, [&] { FatalError(t.c.screen, "INFO.4 is gone"); });
  EXPECT_EQ(outcome.ExitCode, 0);
  EXPECT_TRUE(outcome.ErrorLines.empty());
  EXPECT_EQ(LogLines(t), std::vector<std::string>{"2008-09-03 15:04:11 node 4: INFO.4 is gone"});

  TestCasino planned;
  RunToEnd(planned.c, [] { throw ProgramEnd{1}; });
  EXPECT_TRUE(LogLines(planned).empty());
}

TEST(ExitChain, RunsOnceOnANormalEndAndOnAPlannedEnd) {
  const std::pair<std::vector<std::string>, int> cases[] = {{{"CONFIG"}, 1}, {{"REPORT"}, 0}};
  for (const auto& [args, code] : cases) {
    TestCasino t;
    OlderStep older;
    older.Install(t);
    NoTerminal script;  // CONFIG refuses to start
    CaptureStdout();
    CaptureStderr();
    EXPECT_EQ(RunTgcasino(t, args), code) << args[0];
    GetCapturedStderr();
    GetCapturedStdout();
    EXPECT_EQ(older.runs, 1) << args[0];
    EXPECT_TRUE(t.c.exits.Steps.empty()) << args[0];
    // Outside a visit the module's step says nothing.
    EXPECT_EQ(t.door.transcript.find("Thanks for using"), std::string::npos) << args[0];
  }
}

TEST(ExitChain, ModuleExitStepRunsBeforeTheOlderSteps) {
  TestCasino t;
  MakeTarnWorld(t, 1, 0);
  OlderStep older;
  older.Install(t);
  EXPECT_EQ(RunTgcasino(t, VisitArgs(t)), ENOENT) << "no CASINO.DAT";
  EXPECT_EQ(older.runs, 1);
  EXPECT_TRUE(older.farewellBefore);
  EXPECT_EQ(t.door.transcript.find("Thanks for using"),
            t.door.transcript.rfind("Thanks for using"));  // said once
}

TEST(RunToEnd, TurnsEveryEndIntoAnExitCodeAndRunsTheChainOnce) {
  std::string path = "/srv/casino/CASINO.DAT";
  const std::string lastStepLine = "TGCASINO: cannot write /srv/tarn/INFO.1: Input/output error";
  struct Case {
    const char* label;
    std::function<void()> body;
    bool lastStepFails;  // an exit step fails with EIO after the body
    int code;
    std::string errorLine;
  };
  const Case cases[] = {
      {"return", [] {}, false, 0, ""},
      {"planned end", [] { throw ProgramEnd{0}; }, false, 0, ""},
      {"kit's end", [] { throw ProgramEnd{1}; }, false, 1, ""},
      {"io error", [&] { ThrowIoError(ENOTDIR, path, "write"); }, false, ENOTDIR,
       "TGCASINO: cannot write /srv/casino/CASINO.DAT: Not a directory"},
      {"short write", [&] { ThrowIoError(101, path, "write"); }, false, 101,
       "TGCASINO: cannot write /srv/casino/CASINO.DAT: short write"},
      // The first failure is the exit code; a kit's end is none.
      {"return, then a last step fails", [] {}, true, EIO, ""},
      {"kit's end, then a last step fails", [] { throw ProgramEnd{1}; }, true, EIO, ""},
      {"io error, then a last step fails", [&] { ThrowIoError(ENOTDIR, path, "write"); }, true,
       ENOTDIR, "TGCASINO: cannot write /srv/casino/CASINO.DAT: Not a directory"},
  };
  for (const Case& k : cases) {
    TestCasino t;
    OlderStep older;
    older.Install(t);
    if (k.lastStepFails)
      InstallExitStep(t.c.exits, [] { ThrowIoError(EIO, "/srv/tarn/INFO.1", "write"); });
    ProgramOutcome outcome = RunToEnd(t.c, k.body);
    EXPECT_EQ(outcome.ExitCode, k.code) << k.label;
    std::vector<std::string> lines;
    if (!k.errorLine.empty()) lines.push_back(k.errorLine);
    if (k.lastStepFails) lines.push_back(lastStepLine);
    EXPECT_EQ(outcome.ErrorLines, lines) << k.label;
    EXPECT_EQ(older.runs, 1) << k.label;
  }
}

TEST(RunToEnd, AnUnexpectedExceptionStillRunsTheChainAndIsPassedOn) {
  TestCasino t;
  OlderStep older;
  older.Install(t);
  EXPECT_THROW(RunToEnd(t.c, [] { throw std::logic_error("bug"); }), std::logic_error);
  EXPECT_EQ(older.runs, 1);
  EXPECT_TRUE(t.c.exits.Steps.empty());
}

// A step that fails in any way hands on to the older steps: they save the
// record and write the INFO file back.
TEST(ExitChain, AFailingStepDoesNotKeepTheOlderStepsFromRunning) {
  ExitChain chain;
  std::vector<std::string> ran;
  InstallExitStep(chain, [&] { ran.push_back("oldest"); });
  InstallExitStep(chain, [&] {
    ran.push_back("bad alloc");
    throw std::bad_alloc();
  });
  InstallExitStep(chain, [&] {
    ran.push_back("io error");
    ThrowIoError(EIO, "/srv/tarn/PLAYER.DAT", "write");
  });
  InstallExitStep(chain, [&] {
    ran.push_back("ends again");
    throw ProgramEnd{1};
  });
  std::vector<ExitStepFailure> failures = RunExitChain(chain);
  EXPECT_EQ(ran, (std::vector<std::string>{"ends again", "io error", "bad alloc", "oldest"}));
  EXPECT_TRUE(chain.Steps.empty());
  // Both failures come back, in the order met; a step ending the program
  // again is no failure.
  ASSERT_EQ(failures.size(), 2u);
  EXPECT_EQ(failures[0].Code, EIO);
  EXPECT_EQ(failures[0].Text, "cannot write /srv/tarn/PLAYER.DAT: Input/output error");
  EXPECT_EQ(failures[1].Code, 0);
  EXPECT_EQ(failures[1].Text, std::bad_alloc().what());
}

// PLAYER.DAT loses the caller's record once the door is open: loading it
// again fails inside the visit's start. The program names the file in one
// line, still says farewell and runs the older steps, and exits with the
// error's code.
TEST(IoErrors, AFailedFileEndsWithOneLineNamingItAndTheChainStillRuns) {
  TestCasino t;
  MakeTarnWorld(t, 1, 0);
  OlderStep older;
  older.Install(t);
  DoorFactory doors = FakeDoors(t.door);
  doors.OpenVisit = [&, open = doors.OpenVisit](const DoorOptions& options,
                                                const DoorSession& session, Clock& clock) {
    std::filesystem::resize_file(t.host.file("PLAYER.DAT"), HostPlayerSize);
    return open(options, session, clock);
  };
  CaptureStderr();
  int code = RunProgram(t.c, t.module.file("TGCASINO"), VisitArgs(t), doors);
  std::string err = GetCapturedStderr();
  EXPECT_NE(code, 0);
  EXPECT_EQ(err.rfind("TGCASINO: ", 0), 0u) << err;
  EXPECT_NE(err.find(t.host.file("PLAYER.DAT")), std::string::npos) << err;
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  EXPECT_EQ(older.runs, 1);
  EXPECT_TRUE(older.farewellBefore);
  // The same line, once, in the log.
  std::vector<std::string> log = LogLines(t);
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].substr(log[0].find(": ") + 2), err.substr(10, err.size() - 11));
}

TEST(IoErrors, AReportThatCannotBeWrittenEndsTheSameWay) {
  TestCasino t;
  WriteBytes(t.module.file("TGCPLAY.DAT"), "");
  std::filesystem::create_directory(t.module.file("TGCUSAGE.TXT"));
  OlderStep older;
  older.Install(t);
  CaptureStderr();
  int code = RunTgcasino(t, {"REPORT"});
  std::string err = GetCapturedStderr();
  EXPECT_NE(code, 0);
  EXPECT_EQ(err.rfind("TGCASINO: ", 0), 0u) << err;
  EXPECT_NE(err.find("TGCUSAGE.TXT"), std::string::npos) << err;
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  EXPECT_EQ(older.runs, 1);
}

}  // namespace
