// Names and file texts holding terminal controls, at every place the real
// program shows them: the caller's screen, the local status line (and the
// closing lines under it), REPORT on a terminal and into a pipe,
// TGCUSAGE.TXT, an error line quoting a damaged file, and its line in
// TGCASINO.LOG. The text is marked "Bo...b" so it can be found; what must
// arrive is the text with each control byte as a blank (a '?' in the
// report), and no control byte of it anywhere.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "casino/records/host_player.h"
#include "casino/records/node_info.h"
#include "casino/records/tarn_files.h"
#include "common/records.h"
#include "common/text_files.h"
#include "platform/terminal/cp437.h"
#include "tests/support/fakes.h"
#include "tests/support/pipe_run.h"
#include "tests/support/pty_run.h"
#include "tests/support/sample_visit.h"
#include "tools/host_sim.h"
#include "tools/sample_world.h"

namespace {

// The sample world's players used here (tools/sample_world.cc).
constexpr uint8_t Gareth = 0;
constexpr uint8_t Pip = 2;  // unmarried: the visit reads MARRAGE.DAT

struct Payload {
  const char* what;
  std::string bytes;
  std::string shown;  // as a terminal shows it
  bool lineFile;      // a text line can hold it: no line feed
};

// Short enough that "`!Bo" + bytes + "b" fits a 20-character name.
const Payload kPayloads[] = {
    {"ESC [2J, a clear", "\x1b[2J", " [2J", true},
    {"OSC 0, the window title", "\x1b]0;X\x07", " ]0;X ", true},
    {"OSC 52, the clipboard", "\x1b]52;c;SGk=\x07", " ]52;c;SGk= ", true},
    {"a cursor move", "\x1b[5;5H", " [5;5H", true},
    {"BEL", "\x07", " ", true},
    {"CR", "\r", " ", true},
    {"LF", "\n", " ", false},
    {"BS", "\b", " ", true},
    {"NUL", std::string(1, '\0'), " ", true},
    {"DEL", "\x7F", " ", true},
    {"code page 437 letters, which stay", "\x80\x9A\x9F", "\x80\x9A\x9F", true},
};

std::string Marked(const std::string& text) { return "Bo" + text + "b"; }

bool IsControl(const Payload& k) { return k.bytes != k.shown; }

// What arrives of the marked text, and that nothing of it acts: the text
// with its stand-ins is there, its raw bytes are not, and the output holds
// none of the bytes the program itself never sends (its own are CR, LF and
// the escape sequences of colours, cursor moves and clears).
void ExpectShownNotObeyed(const std::string& out, const Payload& k, bool utf8, char standIn = ' ') {
  std::string shown = Marked(k.shown);
  if (IsControl(k)) std::replace(shown.begin() + 2, shown.end() - 1, ' ', standIn);
  EXPECT_NE(out.find(utf8 ? Cp437ToUtf8(shown) : shown), std::string::npos)
      << k.what << ": " << shown << "\n" << out;
  if (!IsControl(k)) return;
  EXPECT_EQ(out.find("Bo" + k.bytes.substr(0, 1)), std::string::npos) << k.what;
  for (char never : {'\0', '\a', '\b', '\x7F'})
    EXPECT_EQ(out.find(never), std::string::npos) << k.what << ": byte " << int(never);
  EXPECT_EQ(out.find("\x1b]"), std::string::npos) << k.what;
}

// A sample world with the real program in it.
struct ProgramWorld {
  ProgramWorld() : w(MakeSampleWorld(root.str(), TGC_BINARY_DIR "/TGCASINO")) {}
  std::string Tarn(const std::string& name) const { return w.TarnDir + name; }
  std::string Module(const std::string& name) const { return w.CasinoDir + name; }
  void RenamePlayer(uint8_t record, const std::string& name) const {
    std::string bytes = ReadBytes(Tarn(HostPlayerFileName));
    HostPlayer p = DecodeHostPlayer(bytes.substr(record * HostPlayerSize, HostPlayerSize));
    p.Name = name;
    bytes.replace(record * HostPlayerSize, HostPlayerSize, EncodeHostPlayer(p));
    WriteBytes(Tarn(HostPlayerFileName), bytes);
  }
  std::vector<std::string> Visit(int node) const {
    std::vector<std::string> args = ModuleCommandLine(w.TarnDir, node);
    args.erase(args.begin());
    args.push_back("/P0");
    return args;
  }
  TempDir root;
  SampleWorld w;
};

TEST(ControlBytes, OfATarnNameReachTheCallerAsBlanksAndItsColoursStay) {
  for (const Payload& k : kPayloads) {
    SCOPED_TRACE(k.what);
    ProgramWorld world;
    world.RenamePlayer(Gareth, "`!" + Marked(k.bytes));
    HostResult r = RunVisitAsHost(world.w.TarnDir, VisitOf(Gareth));
    EXPECT_EQ(r.StepFailed, "") << r.Output;
    EXPECT_EQ(r.ExitCode, 0);
    ExpectShownNotObeyed(r.Output, k, false);
    // `! is light cyan: the name's colour code still colours it.
    EXPECT_NE(r.Output.find("Greetings, \x1b[;1;33m\x1b[40m\x1b[;1;36m\x1b[40mBo"), std::string::npos) << r.Output;
  }
}

TEST(ControlBytes, OfTheCallersNamesReachTheStatusLineAndClosingLinesAsBlanks) {
  for (const Payload& k : kPayloads) {
    if (!k.lineFile) continue;  // INFO.<node> is lines: its name holds no line feed
    SCOPED_TRACE(k.what);
    ProgramWorld world;
    NodeInfo info = SampleNodeInfo(Gareth, Marked(k.bytes), true);
    WriteTextLinesAtomically(SystemFileSystem(), world.Tarn(NodeInfoName(1)),
                             FormatNodeInfo(info, info.Minutes));
    std::vector<std::string> args = world.Visit(1);
    args.push_back("/L");
    PtyOptions options;
    options.Utf8 = true;
    PtyRun run(world.w.Program, args, options);
    ASSERT_TRUE(run.Started());
    for (const HostStep& step : LeaveAtOnceSteps()) {
      ASSERT_TRUE(run.WaitForNext(step.Expect)) << step.Expect << "\n" << run.ScreenText();
      run.Send(step.Send);
    }
    Finished f = run.Finish();
    EXPECT_EQ(f.exitCode, 0);
    ExpectShownNotObeyed(f.output, k, true);
    EXPECT_NE(f.output.find(Cp437ToUtf8(Marked(k.shown)) + " leaves node 1"), std::string::npos)
        << f.output;
  }
}

// A day book of one player under the given TARN name, beside the program.
void PutDayBook(const ProgramWorld& world, const std::string& name) {
  CasinoPlayer p;
  p.RealName = "John Smith";
  p.PlayerName = name;
  p.VisitsToday = 1;
  WriteBytes(world.Module("TGCPLAY.DAT"), EncodeCasinoPlayer(p));
}

// REPORT of that day book, on a terminal or into a pipe (a cron job's mail).
Finished Report(const ProgramWorld& world, bool onTerminal) {
  PtyOptions options;
  options.Utf8 = true;
  if (onTerminal) {
    PtyRun run(world.w.Program, {"REPORT", "/P0"}, options);
    return run.Finish();
  }
  PipeRun run(world.w.Program, {"REPORT", "/P0"}, options);
  return run.Finish();
}

TEST(ControlBytes, OfTheDayBookReachReportsOnATerminalIntoAPipeAndTheFileAsStandIns) {
  for (const Payload& k : kPayloads) {
    for (bool onTerminal : {true, false}) {
      SCOPED_TRACE(std::string(k.what) + (onTerminal ? " on a terminal" : " into a pipe"));
      ProgramWorld world;
      PutDayBook(world, "`!" + Marked(k.bytes));
      Finished f = Report(world, onTerminal);
      EXPECT_EQ(f.exitCode, 0) << f.output;
      ExpectShownNotObeyed(f.output, k, true, '?');
      if (!onTerminal) {
        EXPECT_EQ(f.output.find('\x1b'), std::string::npos) << f.output;
      }

      // TGCUSAGE.TXT: every line whole, the name's colour codes kept, no
      // control byte but the line ends.
      std::string report = ReadBytes(world.Module("TGCUSAGE.TXT"));
      std::string lineEnds = report;
      for (size_t at = 0; (at = lineEnds.find("\r\n", at)) != std::string::npos;)
        lineEnds.replace(at, 2, "");
      ExpectShownNotObeyed(lineEnds, k, false, '?');
      EXPECT_EQ(ControlBytesIn(lineEnds), "");
      EXPECT_EQ(ReadTextLines(SystemFileSystem(), world.Module("TGCUSAGE.TXT")).size(), 20u);
      EXPECT_NE(report.find("`!Bo"), std::string::npos);
    }
  }
}

// MARRAGE.DAT's first line is a record number; garbage there ends the visit
// with a line that quotes it, on the console and in the log.
TEST(ControlBytes, OfADamagedFileReachTheErrorLineAndTheLogAsBlanks) {
  for (const Payload& k : kPayloads) {
    if (!k.lineFile) continue;  // a quoted line holds no line feed
    SCOPED_TRACE(k.what);
    ProgramWorld world;
    WriteBytes(world.Tarn(VizidaMarriageName), Marked(k.bytes) + "\r\n");
    WriteSampleInfo(world.w, 1, Pip, false);
    PipeRun run(world.w.Program, world.Visit(1));
    ASSERT_TRUE(run.Started());
    Finished f = run.Finish();
    EXPECT_EQ(f.exitCode, InvalidNumberCode) << f.output;
    std::string quoted = "TGCASINO: invalid numeric format in " + world.Tarn(VizidaMarriageName) +
                         ": \"" + Marked(k.shown) + "\"\n";
    EXPECT_NE(f.output.find(quoted), std::string::npos) << f.output;
    ExpectShownNotObeyed(f.output, k, false);

    std::string log = ReadBytes(world.Module("TGCASINO.LOG"));
    ASSERT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
    ExpectShownNotObeyed(log.substr(0, log.size() - 2), k, false);
    EXPECT_EQ(log.substr(log.size() - 2), "\r\n");
  }
}

}  // namespace
