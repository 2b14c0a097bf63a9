// The real TGCEDIT in a sample world: without a terminal, and under a
// pseudo-terminal as the sysop runs it, from any working directory, with
// its pauses off (/P0), ended by Q, Ctrl-C or a signal.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <cstdio>

#include "common/screen.h"
#include "tests/editor/editor_harness.h"
#include "tests/support/pty_run.h"
#include "tools/sample_world.h"

namespace {

struct EditorBinaryWorld {
  EditorBinaryWorld() : w(MakeSampleWorld(root.str(), TGC_BINARY_DIR "/TGCASINO")) {
    std::string bytes;
    // The sample world's day book is replaced by three known records, which is why the tests can
    // wait for "Record Number: 1 of 3".
    for (const CasinoPlayer& p : ThreePlayers()) bytes += EncodeCasinoPlayer(p);
    WriteBytes(Book(), bytes);
  }
  std::string Editor() const { return w.CasinoDir + "TGCEDIT"; }
  std::string Book() const { return w.CasinoDir + "TGCPLAY.DAT"; }
  // Must stay declared before w: members are built in declaration order, and w's initializer
  // already uses root's path.
  TempDir root;
  SampleWorld w;
};

// Starting in / means that a lookup relative to the working directory would miss the world's
// files.
PtyOptions Utf8FromRoot() {
  PtyOptions o;
  o.Utf8 = true;
  o.WorkingDirectory = "/";
  return o;
}

// Runs a command line through the shell without a terminal: its output and
// exit code.
std::pair<std::string, int> RunWithoutTerminal(const std::string& command) {
  std::string output;
  // popen hands back standard output only, so standard error is merged into it. The redirections
  // bind to the last command of the string, so pass a single command.
  FILE* p = popen((command + " </dev/null 2>&1").c_str(), "r");
  if (!p) return {"", -1};
  char buffer[512];
  while (size_t n = fread(buffer, 1, sizeof buffer, p)) output.append(buffer, n);
  int status = pclose(p);
  // WEXITSTATUS means something only after a normal exit. The -1 used otherwise, as when popen
  // fails, cannot be mistaken for a real status of 0 to 255.
  return {output, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

TEST(EditorBinary, SaysInOneLineThatItNeedsATerminalOrThatAPauseIsWrong) {
  EditorBinaryWorld world;
  EXPECT_EQ(RunWithoutTerminal(world.Editor() + " /P0"),
            (std::pair<std::string, int>{
                "TGCEDIT needs a terminal: run it at the console of the BBS machine, with its "
                "keyboard and screen.\n",
                1}));
  // There is no terminal here either, yet the complaint is about the pause, so arguments are
  // checked before the terminal. The next case is a number too large for 32 bits, which must be
  // refused and not wrap into the permitted range.
  EXPECT_EQ(RunWithoutTerminal(world.Editor() + " /Pfast"),
            (std::pair<std::string, int>{
                "TGCEDIT: /Pfast: the pause percentage must be a number of 0 or more, like /P50\n",
                1}));
  EXPECT_EQ(RunWithoutTerminal(world.Editor() + " /P99999999999999"),
            (std::pair<std::string, int>{
                "TGCEDIT: /P99999999999999: the pause percentage must be 1000 or less, like /P50\n",
                1}));
}

// The argument after the -c script becomes $0, here the editor's path. The script saves $? at once
// because stty would overwrite it, and grep -x takes whole lines, so a mode that is off, printed
// as -icanon, does not match.
TEST(EditorBinary, RunsFromAnyDirectoryAndGivesTheTerminalBackAtTheEnd) {
  EditorBinaryWorld world;
  // The shell reports the terminal's mode after the editor has gone.
  PtyRun run("/bin/sh",
             {"-c", "\"$0\" /P0; code=$?; stty -a | tr ' ;' '\\n\\n' | grep -x -e icanon -e echo "
                    "| tr '\\n' ' '; echo \"[$code]\"",
              world.Editor()},
             Utf8FromRoot());
  // The prompt is the last thing the screen draws.
  ASSERT_TRUE(run.WaitForScreen("Input key to change, or Q to Quit and Save.")) << run.ScreenText();
  EXPECT_NE(run.ScreenText().find("Record Number: 1 of 3"), std::string::npos);
  // The stored name carries colour codes such as `% and `@; the row shows it without them.
  EXPECT_EQ(run.Screen().Utf8Row(4), "  (1) Real Name    : Bartholomew Quentin Featherstonehaugh-Smythe");
  ASSERT_TRUE(run.Answer("Record Number: 1 of 3", "]"));
  ASSERT_TRUE(run.Answer("Record Number: 2 of 3", "q"));
  ASSERT_TRUE(run.WaitForScreen("Database Path: " + world.Book())) << run.ScreenText();
  EXPECT_NE(run.ScreenText().find("╔"), std::string::npos) << "UTF-8 on a UTF-8 locale";
  run.Send("\r");
  EXPECT_TRUE(run.WaitFor("icanon echo [0]")) << run.Output();
  // This is the shell's own exit code, that of its last echo; the editor's code is the one in
  // brackets above.
  EXPECT_EQ(run.Finish().exitCode, 0);
}

TEST(EditorBinary, CtrlCAndSignalsEndWithOneAndNothingWritten) {
  EditorBinaryWorld world;
  const std::string before = ReadBytes(world.Book());
  {
    PtyRun run("/bin/sh",
               {"-c", "\"$0\" /P0; code=$?; stty -a | tr ' ;' '\\n\\n' | grep -x -e icanon "
                      "| tr '\\n' ' '; echo \"[$code]\"",
                world.Editor()},
               Utf8FromRoot());
    // Ctrl-C inside a question, half an answer typed.
    ASSERT_TRUE(run.Answer("Record Number: 1 of 3", "9"));
    // The byte 0x03 follows the digits with no Enter, so 55 is never submitted as an answer.
    ASSERT_TRUE(run.Answer("Gold Coins Change", "55\x03"));
    EXPECT_TRUE(run.WaitFor("icanon [1]")) << run.Output();
    run.Finish();
  }
  for (int sig : {SIGINT, SIGTERM}) {
    // Run without a shell around it, so that Pid() names the editor and the signal reaches it
    // directly.
    PtyRun run(world.Editor(), {"/P0"}, Utf8FromRoot());
    // A signal sent before the editor is up could meet the default action, which kills the process
    // without an exit code of 1.
    ASSERT_TRUE(run.WaitForScreen("Record Number: 1 of 3"));
    kill(run.Pid(), sig);
    Finished f = run.Finish();
    EXPECT_EQ(f.exitCode, 1) << "signal " << sig;
    EXPECT_NE(f.output.rfind("\x1b[?25h"), std::string::npos) << "the cursor given back";
  }
  // Compared once for all three runs, since none of them may change the book.
  EXPECT_EQ(ReadBytes(world.Book()), before);
}

TEST(EditorBinary, DebugInSmallLettersAllowsThePlayerNumber) {
  EditorBinaryWorld world;
  PtyRun run(world.Editor(), {"/debug", "/P0"}, Utf8FromRoot());
  // This 3 picks the field to change. The first record's number also starts as 3, so finding 12 in
  // the file proves the change was saved.
  ASSERT_TRUE(run.Answer("Record Number: 1 of 3", "3"));
  ASSERT_TRUE(run.WaitForScreen("CAUTION because it is a VERY important database field."));
  ASSERT_TRUE(run.Answer("Enter player's TARN Player # (0-160)?", "12\r"));
  ASSERT_TRUE(run.Answer("(3) Player #: 12", "q"));
  ASSERT_TRUE(run.Answer("Database Path:", "\r"));
  EXPECT_EQ(run.Finish().exitCode, 0);
  EXPECT_EQ(DecodeCasinoPlayer(ReadBytes(world.Book()).substr(0, CasinoPlayerSize)).HostRecordNumber,
            12);
}

}  // namespace

namespace {

TEST(EditorBinary, HelpPrintsTheUsageAndASmallTerminalIsRefused) {
  EditorBinaryWorld world;
  auto [help, code] = RunWithoutTerminal(world.Editor() + " --help");
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(help.starts_with("usage: TGCEDIT [/DEBUG] [/P<percent>]\n")) << help;
  const std::string book = ReadBytes(world.Book());
  PtyOptions o = Utf8FromRoot();
  o.Columns = 60;
  o.Rows = 20;
  PtyRun run(world.Editor(), {"/P0"}, o);
  Finished f = run.Finish();
  EXPECT_EQ(f.exitCode, 1);
  // The terminal turns the newline into \r\n, unlike the piped runs. Comparing the whole output
  // also shows that nothing is drawn before the refusal.
  EXPECT_EQ(f.output,
            "TGCEDIT: This terminal has 60 columns and 20 rows; TGCEDIT needs at least 80 "
            "columns and 24 rows.\r\n");
  EXPECT_EQ(ReadBytes(world.Book()), book);
}

TEST(EditorBinary, CtrlCOrASignalInADialogLeavesTheScreenCleared) {
  EditorBinaryWorld world;
  // 0 is no signal to send; it marks the round that types Ctrl-C.
  for (int sig : {0, SIGTERM}) {
    SCOPED_TRACE(sig == 0 ? "Ctrl-C" : "SIGTERM");
    PtyRun run(world.Editor(), {"/P0"}, Utf8FromRoot());
    ASSERT_TRUE(run.Answer("Input key to change, or Q to Quit and Save.", "1"));
    // Waits for the frame's corner, so the interruption comes with a dialog drawn and there is
    // something to clear.
    ASSERT_TRUE(run.WaitForScreen("\u2554"));
    if (sig == 0) {
      run.Send("\x03");
    } else {
      kill(run.Pid(), sig);
    }
    EXPECT_EQ(run.Finish().exitCode, 1);
    // Read after Finish, so the emulator has also seen what the editor wrote on its way out.
    const std::string screen = run.ScreenText();
    EXPECT_EQ(screen.find_first_not_of(" \n"), std::string::npos) << screen;
  }
}

}  // namespace
