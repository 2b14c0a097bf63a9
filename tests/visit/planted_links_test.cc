// A link planted in the place of each file a visit writes, before a real
// visit of the real program: the file the link leads to is never changed
// (nor made, for a link to nothing), and the visit either replaces the link
// with a file of its own or refuses it with one line naming the file and
// the reason, logged, with the error number as its exit code.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "casino/records/tarn_files.h"
#include "common/module_files.h"
#include "common/text_files.h"
#include "tests/support/planted_link.h"
#include "tests/support/pty_run.h"
#include "tests/support/sample_visit.h"
#include "tests/visit/visit_world.h"
#include "tools/host_sim.h"

namespace {

// How a visit must meet the link: replace it (or delete the name), or
// refuse it with the line and the error as its exit code.
struct Expected {
  NameAfter name;
  int exitCode = 0;
  std::string reason;  // the end of the refusal line; empty when nothing is refused
};

struct PlantCase {
  const char* file;
  bool inTarn;   // the TARN directory's, else the module's
  bool damaged;  // CASINO.DAT damaged first, so the visit repairs, logs and rewrites it
  Expected symbolic, dangling, hard;
  const Expected& For(Plant plant) const {
    return plant == Plant::SymbolicLink ? symbolic : plant == Plant::DanglingLink ? dangling : hard;
  }
};

void PrintTo(const PlantCase& k, std::ostream* os) { *os << k.file; }

const Expected kReplaced{NameAfter::Replaced, 0, ""};
const Expected kRefusedLink{NameAfter::StillTheLink, ELOOP, "is a symbolic link"};
const Expected kRefusedNames{NameAfter::StillTheLink, EMLINK, "has 2 hard links"};
// Read first, through the link as every read goes: its target is missing.
const Expected kLinkToNothing{NameAfter::StillTheLink, ENOENT, "is a symbolic link to a missing file"};

const PlantCase kCases[] = {
    // Written in place.
    {"TGCPLAY.DAT", false, false, kRefusedLink, kLinkToNothing, kRefusedNames},
    {"PLAYER.DAT", true, false, kRefusedLink, kLinkToNothing, kRefusedNames},
    // Appended to: never an error of its own, said in a last line.
    {"TGCASINO.LOG", false, true, {NameAfter::StillTheLink, 0, "is a symbolic link"},
     {NameAfter::StillTheLink, 0, "is a symbolic link"}, {NameAfter::StillTheLink, 0, "has 2 hard links"}},
    // Replaced whole through a temporary file and a rename.
    {"TGCBACK.DAT", false, false, kReplaced, kReplaced, kReplaced},
    {"CASINO.DAT", false, true, kReplaced, kLinkToNothing, kReplaced},
    {"TGCUSAGE.TXT", false, false, kReplaced, kReplaced, kReplaced},
    {"INFO.1", true, false, kReplaced, kLinkToNothing, kReplaced},
    {"OUT.0", true, false, {NameAfter::Gone, 0, ""}, {NameAfter::Gone, 0, ""}, {NameAfter::Gone, 0, ""}},
};

struct BinaryWorld {
  BinaryWorld() : w(MakeSampleWorld(root.str(), TGC_BINARY_DIR "/TGCASINO")) {
    std::filesystem::create_directories(elsewhere);
  }
  TempDir root;
  SampleWorld w;
  std::string elsewhere = root.str() + "elsewhere/";
};

// Answers every MORE prompt and leaves at the hall's menu, however many
// notices come first, until the program ends.
void LeaveAtFirstChance(PtyRun& run) {
  size_t from = 0;
  for (int turn = 0; turn < 400 && !run.Ended(); ++turn) {
    run.ReadFor(20);
    const std::string& out = run.Output();
    size_t more = out.find("MORE", from);
    size_t menu = out.find("What is your choice?", from);
    if (menu != std::string::npos && (more == std::string::npos || menu < more)) {
      run.Send("Q");
      from = menu + 1;
    } else if (more != std::string::npos) {
      run.Send("\r");
      from = more + 1;
    }
  }
}

struct PlantedLinks : testing::TestWithParam<PlantCase> {};

TEST_P(PlantedLinks, AVisitReplacesOrRefusesEachAndTheOtherFileStaysAsItWas) {
  const PlantCase& k = GetParam();
  for (Plant plant : AllPlants) {
    SCOPED_TRACE(std::string(k.file) + " as " + NameOf(plant));
    BinaryWorld world;
    // A first visit makes the day's files, as a second visit finds them.
    HostResult first = RunVisitAsHost(world.w.TarnDir, VisitOf(Gareth));
    ASSERT_EQ(first.ExitCode, 0) << first.Output;
    if (k.damaged) {
      const std::string config = world.w.CasinoDir + ConfigFileName;
      std::vector<std::string> lines = ReadTextLines(SystemFileSystem(), config);
      lines[5] = "0";  // visits per day: repaired to 10, logged
      WriteTextLinesAtomically(SystemFileSystem(), config, lines);
    }
    WriteSampleInfo(world.w, 1, Gareth, false);
    PlantedLink link = PlantLink((k.inTarn ? world.w.TarnDir : world.w.CasinoDir) + k.file,
                                 world.elsewhere, plant);

    std::vector<std::string> args = ModuleCommandLine(world.w.TarnDir, 1);
    args.erase(args.begin());
    args.push_back("/P0");
    PtyRun run(world.w.Program, args);
    ASSERT_TRUE(run.Started());
    LeaveAtFirstChance(run);
    Finished f = run.Finish();

    const Expected& want = k.For(plant);
    EXPECT_TRUE(VictimUntouched(link));
    EXPECT_EQ(NameAfterRun(link), want.name);
    EXPECT_EQ(f.exitCode, want.exitCode) << f.output;
    if (want.reason.empty()) continue;
    const std::string said = link.Path + ": " + want.reason;
    EXPECT_NE(f.output.find(said + "\r\n"), std::string::npos) << f.output;
    if (std::string(k.file) == "TGCASINO.LOG") continue;
    std::vector<std::string> log = ModuleLogTexts(world.w.CasinoDir);
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back().substr(log.back().size() - said.size()), said);
  }
}

INSTANTIATE_TEST_SUITE_P(Files, PlantedLinks, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<PlantCase>& info) {
                           std::string name = info.param.file;
                           for (char& ch : name)
                             if (ch == '.') ch = '_';
                           return name;
                         });

}  // namespace
