// The real TGCASINO's sysop commands under a pseudo-terminal: an install
// from nothing that TARN (the host simulator) then starts a visit from, the
// commands running while visits run on the same world, the ways out, and
// the damaged or unwritable files.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <mutex>
#include <thread>

#include "casino/admin/admin_files.h"
#include "platform/system/clock.h"
#include "tests/admin/admin_world.h"
#include "tests/support/pty_run.h"
#include "tests/support/sample_visit.h"
#include "tools/host_sim.h"
#include "tools/sample_world.h"

namespace {

namespace fs = std::filesystem;

// TGC_BINARY_DIR has to be a string literal, because it is joined to "/TGCASINO" at compile time.
const std::string kBinary = TGC_BINARY_DIR "/TGCASINO";

// The starting point for most of the terminal runs. It returns a fresh object each time, so a test
// can change the size or the user on its own copy without touching the others.
PtyOptions AtTheConsole() {
  PtyOptions o;
  o.Utf8 = true;
  return o;
}

// A sample world with the real program in it.
struct World {
  // As before INSTALL: the sample world's TGCEDIT.CFG is INSTALL's to make.
  World() : w(MakeSampleWorld(root.str(), kBinary)) { fs::remove(w.CasinoDir + "TGCEDIT.CFG"); }
  std::string Tarn(const std::string& name) const { return ReadBytes(w.TarnDir + name); }
  std::string Casino(const std::string& name) const { return ReadBytes(w.CasinoDir + name); }
  // Goes by names alone: a name ending in a capital X counts as a lock and one starting with a dot
  // as a temporary file, so "3RDPARTY.DAT" passes and a fixture called "BOX" would not. Call it
  // once the commands and visits have ended, since a lock in rightful use would fail it too.
  void ExpectNoLocks() const {
    for (const std::string& dir : {w.TarnDir, w.CasinoDir}) {
      for (const auto& e : fs::directory_iterator(dir)) {
        std::string name = e.path().filename().string();
        EXPECT_NE(name.back(), 'X') << "lock left: " << e.path();
        EXPECT_NE(name.front(), '.') << "temporary file left: " << e.path();
      }
    }
  }
  // root must stay above w: members are initialised in the order they are declared, and w is built
  // from root.str().
  TempDir root;
  SampleWorld w;
};

// The screens of a run answered in order: each text awaited, then its keys.
::testing::AssertionResult Play(PtyRun& run,
                                const std::vector<std::pair<std::string, std::string>>& steps) {
  for (const auto& [text, keys] : steps) {
    // The first text that fails to appear ends the run of answers, because the remaining keys
    // would land in the wrong dialogs. The failure carries the screen as it stood, which tells
    // where the program really was.
    if (!run.Answer(text, keys)) {
      return ::testing::AssertionFailure() << "never shown: " << text << "\n" << run.ScreenText();
    }
  }
  return ::testing::AssertionSuccess();
}

TEST(SysopBinary, InstallFromNothingThenTarnStartsAVisitFromItsEntry) {
  World world;
  const SampleWorld& w = world.w;
  // With these three files gone, and TGCEDIT.CFG already removed by World, INSTALL has to create
  // every file it deals with. That is why the answers below include a "has been created" dialog
  // for 3RDPARTY.DAT, LOGNOW.TXT and TGCEDIT.CFG.
  fs::remove(w.TarnDir + "3RDPARTY.DAT");
  fs::remove(w.TarnDir + "LOGNOW.TXT");
  fs::remove(w.CasinoDir + "CASINO.DAT");
  PtyRun run(w.Program, {"INSTALL"}, AtTheConsole());
  // Two answers are wrong on purpose: a directory without TARN.EXE, then TARN's own directory
  // given as the casino's. After each, the same question must come again, so a bad path neither
  // ends the install nor is kept. An empty answer at Max Visits takes the default, seen below as
  // 10.
  ASSERT_TRUE(Play(run, {{"Okay to install TARN Gambling Casino v2.30 IGM?", "\r"},
                         {"Enter path to TARN directory:", w.Root + "nowhere\r"},
                         {"TARN.EXE does not exist in that directory.", "\r"},
                         {"Enter path to TARN directory:", w.TarnDir + "\r"},
                         {"3RDPARTY.DAT file!", "\r"},
                         {"A new 3RDPARTY.DAT file has been created", "\r"},
                         {"Include version data", "y"},
                         {"Version data was included", "\r"},
                         {"Enter path to IGM directory:", w.TarnDir + "\r"},
                         {"TGCASINO.EXE does not exist in that directory.", "\r"},
                         {"Enter path to IGM directory:", w.CasinoDir + "\r"},
                         {"Sysop's First/Last Name:", "Sam Sysop\r"},
                         {"Sysop's TARN Name:", "sysop sam\r"},
                         {"BBS Name:", "The Sample Board\r"},
                         {"Max Visits per Day allowed (MAX(20)", "\r"},
                         {"Max Kids Sold per Day allowed (MAX(500)", "250\r"},
                         {"LOGNOW.TXT file!", "\r"},
                         {"A new LOGNOW.TXT file has been created", "\r"},
                         {"TGCEDIT.CFG file!", "\r"},
                         {"A new TGCEDIT.CFG file has been created", "\r"},
                         {"TARN Gambling Casino IGM Install Completed", "\r"}}));
  // The files are compared after the program has ended, so a write made on its way out is not
  // missed.
  Finished f = run.Finish();
  EXPECT_EQ(f.exitCode, 0) << run.ScreenText();

  // TarnDir ends in a slash, as file names are appended straight to it, but the entry's /G is
  // written without one: ".../tarn/" becomes ".../tarn".
  const std::string tarn = w.TarnDir.substr(0, w.TarnDir.size() - 1);
  // A module's entry is two lines, the command and the title. The title ends in "v2.30" here
  // because the version question was answered with y.
  EXPECT_EQ(world.Tarn("3RDPARTY.DAT"),
            CrLf(ModuleListHeaderLines()) + CrLf({w.Program + " /N* /G" + tarn,
                                                  "`!TARN Gambling Casino`0 v2.30"}));
  // Nine lines in a fixed order. The sysop's own name is kept as typed while the TARN name is
  // stored in capitals ("sysop sam" becomes "SYSOP SAM"). The jackpot winner and amount are filled
  // in without a question, and the last line is the 250 typed for the kids.
  EXPECT_EQ(world.Casino("CASINO.DAT"),
            CrLf({w.TarnDir, w.CasinoDir, "Sam Sysop", "SYSOP SAM", "The Sample Board", "10",
                  "No winner yet", "100000", "250"}));
  EXPECT_EQ(world.Tarn("LOGNOW.TXT"),
            CrLf({"`2  The Daily Happenings....",
                  "`0-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-", " ",
                  "  `$The `@TARN Gambling Casino `$opened outside town today.",
                  "  `%Come have fun playing `#Blackjack, `0Roulette, `%or `!Slot Machines.",
                  "          `2-`0=`2-`0=`2-`0=`2-`0=`2-`0=`2-`0=`2-  "
                  "`2-`0=`2-`0=`2-`0=`2-`0=`2-`0=`2-`0=`2-"}));
  EXPECT_EQ(world.Casino("TGCEDIT.CFG"), CrLf({w.CasinoDir}));
  world.ExpectNoLocks();

  // TARN's side: the entry INSTALL wrote starts a visit that reaches the hall.
  ASSERT_EQ(FindModuleCommand(w.TarnDir), w.Program + " /N* /G" + tarn);
  HostResult visit = RunVisitAsHost(w.TarnDir, VisitOf(0, 1));
  EXPECT_EQ(visit.StepFailed, "") << visit.Output;
  EXPECT_EQ(visit.ExitCode, 0) << visit.Output;
  EXPECT_NE(visit.Output.find("What is your choice?"), std::string::npos);
  // A visit can succeed and still complain on its way, so the exit code alone is not enough.
  EXPECT_EQ(visit.Output.find("ERROR"), std::string::npos) << "no repair of what INSTALL wrote";
}

// A command line run by the shell with no keyboard; its output and
// errors, and its exit code.
std::pair<std::string, int> RunWithoutKeyboard(const std::string& command) {
  FILE* out = popen((command + " </dev/null 2>&1").c_str(), "r");
  if (!out) return {"", -1};
  std::string text;
  // A line longer than 255 characters arrives in several pieces, which the loop joins again.
  char buffer[256];
  while (fgets(buffer, sizeof buffer, out)) text += buffer;
  int status = pclose(out);
  // WEXITSTATUS has a meaning only after a normal exit, so a death by signal is told apart first.
  return {text, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

TEST(SysopBinary, WithoutATerminalEachCommandSaysSoInOneLine) {
  World world;
  const std::string before = world.Tarn("3RDPARTY.DAT");
  // The three spellings differ in case to show that the command word is taken in either case,
  // while the message names it in capitals.
  for (const auto& [word, shown] : {std::pair<const char*, const char*>{"INSTALL", "INSTALL"},
                                    {"config", "CONFIG"}, {"Remove", "REMOVE"}}) {
    auto [text, code] = RunWithoutKeyboard(world.w.Program + " " + word);
    EXPECT_EQ(code, 1) << word;
    EXPECT_EQ(text, std::string("TGCASINO: ") + shown +
                        " needs a terminal: run it at the console of the BBS machine, with its "
                        "keyboard and screen.\n");
  }
  EXPECT_EQ(world.Tarn("3RDPARTY.DAT"), before);
  // The refusal comes before a log is made in the casino's directory.
  EXPECT_FALSE(fs::exists(world.w.CasinoDir + "TGCASINO.LOG"));
}

// The commands take /P as a visit does, with its stated top.
TEST(SysopBinary, APausePercentageAboveTheMostIsRefusedInOneLine) {
  World world;
  const std::string before = world.Tarn("3RDPARTY.DAT");
  // 1001 is the first value past the limit of 1000. There is no terminal here either, yet the text
  // is the /P line alone, so the command line is judged before the terminal is.
  for (const char* word : {"INSTALL", "CONFIG", "REMOVE"}) {
    auto [text, code] = RunWithoutKeyboard(world.w.Program + " " + word + " /P1001");
    EXPECT_EQ(code, 1) << word;
    EXPECT_EQ(text, "TGCASINO: /P1001: the pause percentage must be 1000 or less, like /P50\n");
  }
  EXPECT_EQ(world.Tarn("3RDPARTY.DAT"), before);
}

// Three ways out of a CONFIG that is under way, all of which must give exit code 1, leave
// CASINO.DAT byte for byte as it was and leave no lock behind.
TEST(SysopBinary, CtrlCAndSignalsEndACommandWithOneAndTheTerminalBack) {
  World world;
  const std::string config = world.Casino("CASINO.DAT");
  {
    PtyRun run(world.w.Program, {"CONFIG"}, AtTheConsole());
    // The X changes the field before Ctrl-C (\x03) arrives, so there is a half-made answer that
    // must not reach CASINO.DAT.
    ASSERT_TRUE(Play(run, {{"Okay to reconfigure", "\r"}, {"Sysop's TARN Name:", "X\x03"}}));
    EXPECT_EQ(run.Finish().exitCode, 1);
  }
  for (int sig : {SIGINT, SIGTERM}) {
    PtyRun run(world.w.Program, {"CONFIG"}, AtTheConsole());
    ASSERT_TRUE(Play(run, {{"Okay to reconfigure", "\r"}}));
    // The signal is sent only once the second dialog is on the screen. Sent earlier, it could hit
    // the program before it had set up the terminal it must give back.
    ASSERT_TRUE(run.WaitForScreen("Sysop's TARN Name:"));
    kill(run.Pid(), sig);
    Finished f = run.Finish();
    EXPECT_EQ(f.exitCode, 1) << "signal " << sig;
    // Plain colours, the cursor shown, on the bottom row.
    EXPECT_TRUE(f.output.ends_with("\x1b[0m\x1b[25;1f\r\n")) << ::testing::PrintToString(
        f.output.substr(f.output.size() - 20));
  }
  EXPECT_EQ(world.Casino("CASINO.DAT"), config);
  world.ExpectNoLocks();
}

// With no locale at all the console asks the terminal, as a visit's does:
// one that reads UTF-8 gets the frame in UTF-8, one that reads bytes gets
// code page 437.
TEST(SysopBinary, WithNoLocaleTheDialogsDrawWhatTheTerminalReads) {
  // Each pass builds its own world and terminal. The locale is absent in both, so the terminal's
  // own behaviour is the one thing that differs.
  for (bool utf8 : {true, false}) {
    SCOPED_TRACE(utf8 ? "UTF-8 terminal" : "byte terminal");
    World world;
    PtyOptions o;
    o.Utf8 = utf8;
    o.NoLocale = true;
    PtyRun run(world.w.Program, {"CONFIG"}, o);
    // This waits on the program's output, not on the drawn screen, so it serves the byte terminal
    // as well.
    ASSERT_TRUE(run.WaitFor("Okay to reconfigure"));
    if (utf8) {
      EXPECT_TRUE(run.WaitForScreen("\u2554\u2550")) << run.ScreenText();
      // The bytes C9 CD are the corner and the horizontal bar of the double frame in code page
      // 437. The same corner, U+2554, is E2 95 94 in UTF-8. Each branch looks for its own form and
      // makes sure the other one was not sent.
      EXPECT_EQ(run.Output().find("\xC9\xCD"), std::string::npos);
    } else {
      EXPECT_NE(run.Output().find("\xC9\xCD"), std::string::npos);
      EXPECT_EQ(run.Output().find("\xE2\x95\x94"), std::string::npos);
    }
    // Esc at the opening question declines the command, which counts as a normal end: exit code 0,
    // unlike the 1 that Ctrl-C gives.
    run.Send("\x1b");
    EXPECT_EQ(run.Finish().exitCode, 0);
  }
}

TEST(SysopBinary, RemoveAfterAWaitOfNoTimeWithP0) {
  World world;
  // /P0 sets the pauses to zero percent. The closing text still speaks of 3 seconds, so the
  // wording does not follow the percentage.
  PtyRun run(world.w.Program, {"REMOVE", "/P0"}, AtTheConsole());
  ASSERT_TRUE(Play(run, {{"Okay to remove", "\r"},
                         {"Un-Install Notice was added", "\r"},
                         {"First stage of T. G. Casino Un-Install is completed.", "\r"},
                         {"Do you wish to SKIP deleting IGM data files?", "y"},
                         {"Exiting TGCASINO REMOVE command in 3 seconds.", "\r"}}));
  EXPECT_EQ(run.Finish(5).exitCode, 0);
  // With the casino's entry taken out, the list's header lines must remain exactly as they are.
  EXPECT_EQ(world.Tarn("3RDPARTY.DAT"), CrLf(ModuleListHeaderLines()));
}

TEST(SysopBinary, AnUnwritableTarnDirectoryEndsInstallWithALineAndWritesNothing) {
  World world;
  const SampleWorld& w = world.w;
  // Root is not held back by permission bits, so the program has to run as an ordinary user, and
  // that user must own the world for everything except the directory closed below to work.
  GiveToUnprivileged(w.Root);
  const std::string list = world.Tarn("3RDPARTY.DAT");
  const std::string config = world.Casino("CASINO.DAT");
  // Mode 0555 still lets the directory be listed and its files be read, but no name can be
  // created, renamed or removed in it. INSTALL can therefore find TARN.EXE and ask all its
  // questions before it meets the refusal.
  chmod(w.TarnDir.c_str(), 0555);
  PtyOptions o = AtTheConsole();
  o.Unprivileged = true;
  PtyRun run(w.Program, {"INSTALL"}, o);
  ASSERT_TRUE(Play(run, {{"Okay to install", "\r"},
                         {"Enter path to TARN directory:", w.TarnDir + "\r"},
                         {"Include version data", "n"},
                         {"Version data was omitted", "\r"},
                         {"Enter path to IGM directory:", w.CasinoDir + "\r"},
                         {"Sysop's First/Last Name:", "\r"},
                         {"Sysop's TARN Name:", "\r"},
                         {"BBS Name:", "\r"},
                         {"Max Visits per Day allowed (MAX(20)", "\r"},
                         {"Max Kids Sold per Day allowed (MAX(500)", "\r"}}));
  Finished f = run.Finish();
  // Write permission comes back before the checks, so that the temporary tree can be cleared away
  // when the test ends.
  chmod(w.TarnDir.c_str(), 0755);
  // A failure of the disk exits with the system's error number, here EACCES, where a refused
  // command line or a Ctrl-C exits with 1.
  EXPECT_EQ(f.exitCode, EACCES);
  // Told once every answer is in, before anything is written.
  EXPECT_NE(f.output.find("TGCASINO: cannot write in " + w.TarnDir + ": Permission denied"),
            std::string::npos)
      << f.output;
  EXPECT_EQ(world.Tarn("3RDPARTY.DAT"), list);
  EXPECT_EQ(world.Casino("CASINO.DAT"), config);
  EXPECT_FALSE(fs::exists(w.TarnDir + "3RDPARTY.ZKI"));
}

using Moment = std::chrono::steady_clock::time_point;
// The time a visit or a command took, on the steady clock, so a change of the machine's time
// cannot make two spans seem to overlap.
struct Span {
  Moment Start, End;
  // Both comparisons are strict, so spans that merely touch do not overlap. 10 to 20 and 15 to 30
  // do (10 < 30 and 15 < 20); 10 to 20 and 20 to 30 do not (20 < 20 is false).
  bool Overlaps(const Span& o) const { return Start < o.End && o.Start < End; }
};

// Visits of the sample players, node by node, back to back until told to
// stop (each player stays within the day's ten visits); every one must end
// normally.
struct VisitingNodes {
  // The threads start in the constructor's body, when all members already exist. They hold a
  // pointer to this object, so it must neither move nor go away before Stop() has joined them.
  explicit VisitingNodes(const std::string& tarnDir) {
    for (int node = 1; node <= 3; ++node) {
      threads.emplace_back([this, tarnDir, node] {
        // stop is looked at between rounds, so a round that has begun still plays both of its
        // visits. Nine rounds give each player at most nine visits.
        for (int round = 0; !stop && round < 9; ++round) {
          // Node 1 plays records 0 and 5, node 2 plays 1 and 6, node 3 plays 2 and 7, so no two
          // nodes ever play the same player at once.
          for (uint8_t record : {uint8_t(node - 1), uint8_t(node + 4)}) {
            Span span{std::chrono::steady_clock::now(), {}};
            HostResult r = RunVisitAsHost(tarnDir, VisitOf(record, node));
            span.End = std::chrono::steady_clock::now();
            // The lock is taken after the visit is over. Held any earlier, it would make the nodes
            // take turns and no two visits would run together.
            std::lock_guard<std::mutex> hold(lock);
            results.push_back(r);
            spans.push_back(span);
          }
        }
      });
    }
  }
  // Must be called once before the object is destroyed, as destroying a thread that was not joined
  // ends the whole program. After it returns, results and spans can be read without the lock.
  void Stop() {
    stop = true;
    for (std::thread& t : threads) t.join();
  }
  // Sees finished visits only, since a span is stored when its visit ends. Asked too early, it
  // would miss a visit still running, so the test calls it after Stop().
  bool AnyDuring(const Span& command) {
    std::lock_guard<std::mutex> hold(lock);
    for (const Span& s : spans)
      if (s.Overlaps(command)) return true;
    return false;
  }
  // Atomic because the test's thread sets it while the three node threads read it.
  std::atomic<bool> stop{false};
  std::mutex lock;
  std::vector<HostResult> results;
  std::vector<Span> spans;
  std::vector<std::thread> threads;
};

TEST(SysopBinary, TheCommandsRunWhileVisitsRunOnTheSameWorld) {
  World world;
  const SampleWorld& w = world.w;
  // A second entry of the same program through a link: REMOVE takes out
  // only the entry of the program's own path, so TARN goes on starting
  // visits from this one.
  fs::create_directories(w.Root + "link");
  fs::create_symlink(w.Program, w.Root + "link/TGCASINO");
  // An entry is its command line followed by its title line, so these two appends must stay in
  // this order.
  AppendTextLine(SystemFileSystem(), SystemClock(),
                 w.Root + "link/TGCASINO /N* /G" + w.TarnDir.substr(0, w.TarnDir.size() - 1),
                 w.TarnDir + "3RDPARTY.DAT");
  AppendTextLine(SystemFileSystem(), SystemClock(), "`!TARN Gambling Casino",
                 w.TarnDir + "3RDPARTY.DAT");

  // Whoever reads CASINO.DAT meanwhile finds it whole.
  std::atomic<bool> watching{true};
  // torn counts the looks that found the file missing or incomplete, reads the looks that got its
  // bytes.
  std::atomic<int> torn{0}, reads{0};
  // The thread uses this function's variables by reference, so it has to be joined before they go
  // out of scope.
  std::thread watcher([&] {
    while (watching) {
      std::string bytes;
      try {
        bytes = ReadBytes(w.CasinoDir + "CASINO.DAT");
      } catch (const std::exception&) {
        ++torn;  // missing
        continue;
      }
      ++reads;
      size_t lines = 0;
      // Stepping by 2 moves past the line end just found; otherwise the search would find the same
      // one for ever.
      for (size_t at = 0; (at = bytes.find("\r\n", at)) != std::string::npos; at += 2) ++lines;
      // Whole means nine lines, the last one ended too. The size is tested before the subtraction,
      // because size() - 2 would wrap to a huge number on a shorter text.
      if (lines != 9 || bytes.size() < 2 || bytes.substr(bytes.size() - 2) != "\r\n") ++torn;
    }
  });
  // The visits start before the first command, so that each command has some to meet.
  VisitingNodes nodes(w.TarnDir);
  std::vector<Span> commands;
  // Runs one command from start to finish and notes its span. The commands follow one another;
  // what they compete with is the visits and the watcher.
  auto command = [&](const std::vector<std::string>& args,
                     const std::vector<std::pair<std::string, std::string>>& steps) {
    Span span{std::chrono::steady_clock::now(), {}};
    PtyRun run(w.Program, args, AtTheConsole());
    EXPECT_TRUE(Play(run, steps)) << args[0];
    EXPECT_EQ(run.Finish().exitCode, 0) << args[0];
    span.End = std::chrono::steady_clock::now();
    commands.push_back(span);
  };
  // The list, the log and CASINO.DAT exist this time, so of the creation dialogs only the one for
  // TGCEDIT.CFG appears.
  command({"INSTALL"}, {{"Okay to install", "\r"},
                        {"Enter path to TARN directory:", w.TarnDir + "\r"},
                        {"Include version data", "y"},
                        {"Version data was included", "\r"},
                        {"Enter path to IGM directory:", w.CasinoDir + "\r"},
                        {"Sysop's First/Last Name:", "Sam Sysop\r"},
                        {"Sysop's TARN Name:", "Sysop Sam\r"},
                        {"BBS Name:", "The Sample Board\r"},
                        {"Max Visits per Day allowed (MAX(20)", "20\r"},
                        {"Max Kids Sold per Day allowed (MAX(500)", "\r"},
                        {"TGCEDIT.CFG file!", "\r"},
                        {"A new TGCEDIT.CFG file has been created", "\r"},
                        {"Install Completed", "\r"}});
  // Enter keeps the value on offer, so the 20 visits set by INSTALL must survive. Esc at the
  // jackpot amount leaves that one question and not the command: the next question still comes,
  // and so does the one about saving.
  command({"CONFIG"}, {{"Okay to reconfigure", "\r"},
                       {"Sysop's TARN Name:", "\r"},
                       {"BBS Name:", "Another Board\r"},
                       {"Max Visits per Day allowed (MAX(20)", "\r"},
                       {"Name of previous Jackpot Winner:", "\r"},
                       {"Amount of last Jackpot Won", "\x1b"},
                       {"Max Kids Sold per Day allowed (MAX(500)", "\r"},
                       {"Do you wish to SAVE", "y"},
                       {"Config File Update is completed", "\r"}});
  // Answering y keeps the data files. The visits still running through the linked entry need them,
  // and the watcher would count a deleted CASINO.DAT as torn.
  command({"REMOVE", "/P0"}, {{"Okay to remove", "\r"},
                              {"Un-Install Notice was added", "\r"},
                              {"First stage of T. G. Casino Un-Install is completed.", "\r"},
                              {"Do you wish to SKIP deleting IGM data files?", "y"},
                              {"Exiting TGCASINO REMOVE command", "\r"}});
  // The visits end before the watcher does, so every write a visit makes to CASINO.DAT happens
  // under its eye.
  nodes.Stop();
  watching = false;
  watcher.join();

  // Without any visit the loop below would pass with nothing checked.
  ASSERT_FALSE(nodes.results.empty());
  for (const HostResult& r : nodes.results) {
    EXPECT_EQ(r.StepFailed, "") << r.Output;
    EXPECT_EQ(r.ExitCode, 0) << r.Output;
  }
  for (const Span& c : commands) EXPECT_TRUE(nodes.AnyDuring(c)) << "a visit ran while each command ran";
  // A watcher that never managed to read the file would make the zero below worthless.
  EXPECT_GT(reads, 0);
  EXPECT_EQ(torn, 0) << "CASINO.DAT seen torn or missing";
  // The board CONFIG named, with the jackpot as the visits left it.
  std::string config = world.Casino("CASINO.DAT");
  EXPECT_NE(config.find("\r\nAnother Board\r\n20\r\n"), std::string::npos) << config;
  // The linked entry is all that is left of the module in TARN's list.
  std::string list = world.Tarn("3RDPARTY.DAT");
  EXPECT_EQ(list.find(w.Program), std::string::npos) << list;
  EXPECT_NE(list.find(w.Root + "link/TGCASINO /N*"), std::string::npos) << list;
  world.ExpectNoLocks();
}

}  // namespace

namespace {

// Dialogs wrap into garbage on a terminal smaller than 80 by 24: each
// command refuses it with the visit's one line, naming itself, and draws
// nothing.
TEST(SysopBinary, ATerminalSmallerThan80By24IsRefusedInOneLine) {
  World world;
  const std::string list = world.Tarn("3RDPARTY.DAT"), config = world.Casino("CASINO.DAT");
  // The first size is too small both ways, the second lacks a single column and the third a single
  // row, so each bound is tested by itself and right at its edge.
  for (const auto& [columns, rows] : {std::pair{60, 20}, std::pair{79, 30}, std::pair{100, 23}}) {
    for (const char* word : {"INSTALL", "CONFIG", "REMOVE"}) {
      SCOPED_TRACE(std::string(word) + " at " + std::to_string(columns) + "x" + std::to_string(rows));
      PtyOptions o = AtTheConsole();
      o.Columns = columns;
      o.Rows = rows;
      PtyRun run(world.w.Program, {word}, o);
      // No keys are sent: the command has to end by itself, without waiting for an answer.
      Finished f = run.Finish();
      EXPECT_EQ(f.exitCode, 1);
      EXPECT_NE(f.output.find("TGCASINO: This terminal has " + std::to_string(columns) +
                              " columns and " + std::to_string(rows) + " rows; " + word +
                              " needs at least 80 columns and 24 rows."),
                std::string::npos)
          << f.output;
      EXPECT_EQ(f.output.find("\u2554"), std::string::npos) << "no dialog drawn";
    }
  }
  EXPECT_EQ(world.Tarn("3RDPARTY.DAT"), list);
  EXPECT_EQ(world.Casino("CASINO.DAT"), config);
  // 80 by 24 is enough.
  PtyOptions o = AtTheConsole();
  // The columns keep the default of PtyOptions; only the rows are brought down to the limit.
  o.Rows = 24;
  PtyRun run(world.w.Program, {"CONFIG"}, o);
  ASSERT_TRUE(run.Answer("Okay to reconfigure", "\x1b"));
  EXPECT_EQ(run.Finish().exitCode, 0);
}

// Ctrl-C or a signal in a dialog ends the command with the screen cleared,
// as a normal end leaves it: no dialog above the shell's prompt.
TEST(SysopBinary, CtrlCOrASignalInADialogLeavesTheScreenCleared) {
  World world;
  // 0 is no real signal number, so it can stand for the pass that presses Ctrl-C.
  for (int sig : {0, SIGINT, SIGTERM}) {
    SCOPED_TRACE(sig == 0 ? std::string("Ctrl-C") : "signal " + std::to_string(sig));
    PtyRun run(world.w.Program, {"INSTALL"}, AtTheConsole());
    ASSERT_TRUE(Play(run, {{"Okay to install", "\r"},
                           {"Enter path to TARN directory:", world.w.TarnDir + "\r"}}));
    // The way out is taken with a dialog on the screen; before that there would be nothing to
    // clear.
    ASSERT_TRUE(run.WaitForScreen("Include version data"));
    if (sig == 0) {
      run.Send("\x03");
    } else {
      kill(run.Pid(), sig);
    }
    Finished f = run.Finish();
    EXPECT_EQ(f.exitCode, 1);
    const std::string screen = run.ScreenText();
    EXPECT_EQ(screen.find("Include version data"), std::string::npos) << screen;
    EXPECT_EQ(screen.find("\u2554"), std::string::npos) << screen;
    // Nothing but blanks and line ends may be left. The two checks above are narrower and name the
    // likely leftovers when they fail.
    EXPECT_EQ(screen.find_first_not_of(" \n"), std::string::npos) << screen;
  }
}

TEST(SysopBinary, FromAScriptInstallAndConfigNeedNoTerminal) {
  World world;
  const SampleWorld& w = world.w;
  fs::remove(w.TarnDir + "3RDPARTY.DAT");
  fs::remove(w.CasinoDir + "CASINO.DAT");
  // The exit code is read without testing for a signal, so the text each call prints is compared
  // as well. fread returns 0 at the end of the output, which ends the loop, and the bytes are
  // appended by count, not up to a zero byte.
  auto run = [](const std::string& command) {
    std::string output;
    FILE* p = popen((command + " </dev/null 2>&1").c_str(), "r");
    char buffer[512];
    while (size_t n = fread(buffer, 1, sizeof buffer, p)) output.append(buffer, n);
    int status = pclose(p);
    return std::pair{output, WEXITSTATUS(status)};
  };
  // The options answer what the dialogs would ask, and --yes stands in for the consent. The names
  // hold blanks, hence the inner quotes for the shell.
  auto [installed, code] = run(w.Program + " INSTALL --tarn-dir " + w.TarnDir +
                               " --sysop 'Sam Sysop' --sysop-tarn-name 'sysop sam' --bbs 'The Sample Board' --yes");
  EXPECT_EQ(code, 0) << installed;
  EXPECT_NE(installed.find(w.TarnDir + "3RDPARTY.DAT: created, with the casino's entry\n"),
            std::string::npos)
      << installed;
  // One call both changes and shows. The 20 in its output is the new value, and the board's name
  // proves that what INSTALL stored was read back and kept.
  auto [shown, showCode] = run(w.Program + " CONFIG --visits 20 --show");
  EXPECT_EQ(showCode, 0) << shown;
  EXPECT_NE(shown.find("BBS name:          The Sample Board\n"), std::string::npos) << shown;
  EXPECT_NE(shown.find("Visits per day:    20\n"), std::string::npos) << shown;
  // TARN starts a visit from the entry the script made.
  HostResult visit = RunVisitAsHost(w.TarnDir, VisitOf(0, 1));
  EXPECT_EQ(visit.ExitCode, 0) << visit.Output;
  EXPECT_NE(visit.Output.find("What is your choice?"), std::string::npos);
  // 21 is the first number past the top of 20 that the dialog names too. The whole output is
  // compared, so the refusal has to be this one line.
  auto [refused, refusedCode] = run(w.Program + " CONFIG --visits 21");
  EXPECT_EQ(refusedCode, 1);
  EXPECT_EQ(refused, "TGCASINO: --visits: \"21\" is not a number from 1 to 20\n");
  world.ExpectNoLocks();
}

}  // namespace
