// The console on a real pseudo-terminal: raw keys, the Escape key alone,
// Ctrl-C, signals and a terminal that goes, and the terminal's own mode
// given back on every one of these ends.
#include <gtest/gtest.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <functional>

#include "platform/dialogs/dialogs.h"
#include "platform/system/clock.h"
#include "platform/system/program_end.h"
#include "tests/support/pty_run.h"

namespace {

constexpr int kModeNotRestored = 99;

bool TerminalIsCooked() {
  termios t{};
  return tcgetattr(STDIN_FILENO, &t) == 0 && (t.c_lflag & ICANON) && (t.c_lflag & ECHO);
}

// The child: a console on its terminal, what use returns as the exit code,
// 100 + the code of an end, 99 when the terminal was left raw.
std::function<int()> ConsoleChild(std::function<int(Console&)> use) {
  return [use] {
    int code;
    try {
      auto console = OpenConsole(SystemClock());
      code = use(*console);
    } catch (const ProgramEnd& end) {
      code = 100 + end.ExitCode;
    }
    return TerminalIsCooked() ? code : kModeNotRestored;
  };
}

PtyOptions Utf8() {
  PtyOptions o;
  o.Utf8 = true;
  return o;
}

// The answer as the child's exit code: 1 Yes, 2 No.
int AskQuestion(Console& c) { return AskYesNo(c, " Question ", "Shall we?") == YesNo::Yes ? 1 : 2; }

TEST(ConsoleTerminal, KeysAndTheEscapeKeyAloneAnswerADialog) {
  for (auto [keys, code] : {std::pair<const char*, int>{"n", 2}, {"Y", 1}, {"\x1b", 2}, {"\t\r", 2}}) {
    PtyRun run(ConsoleChild(AskQuestion), Utf8());
    ASSERT_TRUE(run.Answer("Shall we?", keys)) << run.ScreenText();
    EXPECT_NE(run.ScreenText().find("╔═"), std::string::npos) << "UTF-8 on a UTF-8 locale";
    EXPECT_EQ(run.Finish().exitCode, code) << keys;
  }
}

TEST(ConsoleTerminal, CursorKeysEditAPrompt) {
  PtyRun run(ConsoleChild([](Console& c) {
    return PromptString(c, "Name:", "", "", 20, false) == "aXb" ? 0 : 1;
  }), Utf8());
  ASSERT_TRUE(run.Answer("Name:", "ab\x1b[DX\r"));
  EXPECT_EQ(run.Finish().exitCode, 0);
}

TEST(ConsoleTerminal, ACodePage437LocaleGetsCodePage437) {
  PtyOptions plain;
  plain.Environment = {"LC_ALL=C"};
  PtyRun run(ConsoleChild(AskQuestion), plain);
  ASSERT_TRUE(run.WaitFor("Shall we?"));
  EXPECT_NE(run.Output().find("\xC9\xCD"), std::string::npos);
  run.Send("y");
  EXPECT_EQ(run.Finish().exitCode, 1);
}

TEST(ConsoleTerminal, CtrlCAndSignalsEndWithOneAndTheTerminalRestored) {
  {
    PtyRun run(ConsoleChild(AskQuestion), Utf8());
    ASSERT_TRUE(run.Answer("Shall we?", "\x03"));
    EXPECT_EQ(run.Finish().exitCode, 101);
  }
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
    PtyRun run(ConsoleChild(AskQuestion), Utf8());
    ASSERT_TRUE(run.WaitForScreen("Shall we?"));
    kill(run.Pid(), sig);
    EXPECT_EQ(run.Finish().exitCode, 101) << "signal " << sig;
  }
  {
    // A signal in a pause ends it there, not 60 seconds later.
    PtyRun run(ConsoleChild([](Console& c) {
      c.Write("pausing");
      c.Pause(60'000);
      return 0;
    }), Utf8());
    ASSERT_TRUE(run.WaitFor("pausing"));
    kill(run.Pid(), SIGTERM);
    EXPECT_EQ(run.Finish(10).exitCode, 101);
  }
}

}  // namespace
