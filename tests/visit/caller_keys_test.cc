// A caller's Ctrl-C and Ctrl-\ on the pseudo-terminal a BBS gives the real
// TGCASINO, with the terminal's signal keys on: typed from the program's
// start, in raw mode, and after the terminal is given back at the end, they
// never end the visit or kill the program. The sysop's commands keep Ctrl-C.
#include <gtest/gtest.h>
#include <signal.h>

#include "tests/support/pty_run.h"
#include "tests/visit/visit_world.h"

namespace {

const std::string Keys = "\x03\x1c";  // Ctrl-C, Ctrl-backslash

// One remote caller's visit that leaves at once, the two keys typed over and
// over wherever the terminal still (or again) turns them into signals. The
// ~0.1 ms the dynamic loader takes after exec run none of the program's
// code, so the keys start once the program has had its first instructions:
// tookKeys tells whether it held them then. (In about one visit in seven
// the terminal is raw already by the time that is seen.)
Finished VisitUnderSignalKeys(const SampleWorld& w, bool& tookKeys) {
  WriteSampleInfo(w, 1, Gareth, false);
  PtyRun run(w.Program, {"/N1", "/G" + w.TarnDir, "/P0"});
  EXPECT_TRUE(run.Started());
  auto holds = [&] { return run.Holds(SIGINT) && run.Holds(SIGQUIT); };
  for (int i = 0; i < 1'000'000 && !holds() && run.SignalKeysOn() && !run.Ended(); ++i) {
  }
  tookKeys = holds();
  while (run.SignalKeysOn() && !run.Ended()) {
    run.SendIfRoom(Keys);
    run.ReadFor(0);
  }
  // In raw mode they are keys, which the prompts pass over.
  for (int more = 0; more < 3 && run.WaitForNext("MORE"); ++more) run.Send(Keys + "\r");
  if (run.WaitForNext("What is your choice?")) run.Send(Keys + "Q");
  // Through the goodbye to the program's end, and after the terminal is
  // given back.
  if (run.WaitForNext("Thanks for using my")) {
    for (int i = 0; i < 200000 && !run.Ended(); ++i) {
      run.SendIfRoom(Keys);
      run.ReadFor(0);
    }
  }
  return run.Finish();
}

TEST(CallerSignalKeys, NeverEndAVisitNorKillTheProgram) {
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    VisitWorld world;
    world.w = MakeSampleWorld(world.root.str(), TGC_BINARY_DIR "/TGCASINO");
    bool tookKeys = false;
    Finished f = VisitUnderSignalKeys(world.w, tookKeys);
    EXPECT_TRUE(tookKeys) << "the program holds the keys from its start";
    EXPECT_EQ(f.signal, 0) << f.output;
    EXPECT_EQ(f.exitCode, 0) << f.output;
    // What the program wrote last may be lost to the terminal: a Ctrl-C
    // with the signal keys on flushes its queue. The files tell the end.
    EXPECT_EQ(world.PlayerOnDisk(Gareth).On_Now, 0) << "the visit ran to its end";
    EXPECT_FALSE(world.Exists(world.Tarn("OUT.0"))) << "the visit ran to its end";
  }
}

// At the console the sysop's Ctrl-C (here the signal it raises) still ends
// the program, as the kit ends on SIGINT: nothing of a command is held.
TEST(CallerSignalKeys, TheSysopsCommandsKeepCtrlCAsTheirWayOut) {
  TempDir home;
  SampleWorld w = MakeSampleWorld(home.str(), TGC_BINARY_DIR "/TGCASINO");
  PtyRun run(w.Program, {});
  ASSERT_TRUE(run.WaitFor("Press any key to carry onward"));
  EXPECT_FALSE(run.Holds(SIGINT));
  kill(run.Pid(), SIGINT);
  Finished f = run.Finish();
  EXPECT_EQ(f.exitCode, 1) << "the signal " << f.signal;
  EXPECT_EQ(f.output.find("Returning you to the DOS command line prompt"), std::string::npos);
}

}  // namespace
