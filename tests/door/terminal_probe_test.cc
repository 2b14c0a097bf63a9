// With no locale set, the local console asks the terminal whether it draws
// UTF-8, and never waits long on one that does not answer.
#include <cstdlib>

#include <gtest/gtest.h>

#include "platform/door/terminal_probe.h"
#include "tests/door/door_harness.h"
#include "tests/support/pty_run.h"
#include "tests/visit/visit_world.h"

namespace {

const std::string kAsked = "\r\xC3\xA9\x1b[6n";
const std::string kErased = "\r\x1b[K";

TEST(TerminalProbe, TheCursorReportDecides) {
  struct Case {
    const char* name;
    std::string answer;  // empty: the terminal says nothing
    bool utf8;
  } cases[] = {
      {"one column", "\x1b[7;2R", true},
      {"two columns", "\x1b[7;3R", false},
      {"a key typed first", "x\x1b[12;2R", true},
      {"an answer in pieces", "\x1b[1", true},  // the rest follows below
      {"no answer", "", false},
      {"something else", "\x1b[?1;2c", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeClock clock;
    ScriptedWaiter waiter{clock};
    Pipe keys;
    MemoryOut screen;
    int64_t start = clock.MonotonicMs();
    if (!c.answer.empty()) waiter.script.push_back({start + 20, keys.WriteEnd(), c.answer});
    if (std::string(c.name) == "an answer in pieces")
      waiter.script.push_back({start + 40, keys.WriteEnd(), ";2R"});
    EXPECT_EQ(TerminalAnswersUtf8(keys.ReadEnd(), screen.fd, clock, &waiter, 300), c.utf8);
    EXPECT_EQ(screen.Bytes(), kAsked + kErased);
    EXPECT_LE(clock.MonotonicMs() - start, 300);
  }
}

// A set locale is the sysop's word: the terminal is not asked.
TEST(TerminalProbe, ALocaleIsTakenAsItIs) {
  struct Case {
    const char* variable;
    const char* value;
    bool utf8;
  } cases[] = {{"LANG", "C.UTF-8", true}, {"LC_ALL", "C", false}, {"LC_CTYPE", "en_US.utf8", true}};
  const char* names[] = {"LC_ALL", "LC_CTYPE", "LANG"};
  std::string saved[3];
  bool had[3];
  for (int i = 0; i < 3; ++i) {
    const char* v = std::getenv(names[i]);
    had[i] = v != nullptr;
    if (v) saved[i] = v;
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.variable) + "=" + c.value);
    for (const char* n : names) unsetenv(n);
    setenv(c.variable, c.value, 1);
    Pipe keys;
    MemoryOut screen;
    EXPECT_EQ(LocalConsoleUtf8(keys.ReadEnd(), screen.fd, SystemClock()), c.utf8);
    EXPECT_EQ(screen.Bytes(), "");
  }
  for (int i = 0; i < 3; ++i) {
    if (had[i]) setenv(names[i], saved[i].c_str(), 1);
    else unsetenv(names[i]);
  }
}

// The real program in a local visit with no locale: a terminal that reads
// UTF-8 gets the slot machine's frame in UTF-8, one that reads bytes gets
// the code page 437 bytes.
TEST(TerminalProbe, TheRealProgramDrawsWhatTheTerminalReads) {
  for (bool utf8 : {true, false}) {
    SCOPED_TRACE(utf8 ? "UTF-8 terminal" : "byte terminal");
    TempDir root;
    SampleWorld w = MakeSampleWorld(root.str(), TGC_BINARY_DIR "/TGCASINO");
    WriteSampleInfo(w, 1, Gareth, true);
    PtyOptions options;
    options.Utf8 = utf8;
    options.NoLocale = true;
    PtyRun run(w.Program, {"/N1", "/G" + w.TarnDir, "/L", "/P0"}, options);
    for (int i = 1; i <= 3; ++i) {
      ASSERT_TRUE(run.WaitForNext("MORE"));
      run.Send("\r");
    }
    ASSERT_TRUE(run.WaitFor("What is your choice?"));
    run.Send("3");
    ASSERT_TRUE(run.WaitFor("Choose a Slot Menu option"));
    if (utf8) {
      EXPECT_TRUE(run.WaitForScreen("\u250c\u2500\u2500\u2500")) << run.ScreenText();
    } else {
      ASSERT_TRUE(run.WaitFor("\xDA\xC4\xC4\xC4"));
      EXPECT_EQ(run.Output().find("\xE2\x94\x8C"), std::string::npos);
    }
  }
}

}  // namespace
