// A link planted in the place of each file INSTALL, CONFIG and REMOVE
// write, as a symbolic link, one to nothing and a hard link: the file the
// link leads to is never changed (nor made), and the command replaces the
// link, deletes only the name, leaves a file it has no reason to write as
// it is, or refuses the link with one line naming the file and the reason,
// on the error number.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "tests/admin/admin_world.h"
#include "tests/support/planted_link.h"

namespace {

using namespace keys;

struct Expected {
  NameAfter name;
  int exitCode = 0;
  std::string reason;  // the end of the refusal line; empty when nothing is refused
};

const Expected kReplaced{NameAfter::Replaced, 0, ""};
const Expected kGone{NameAfter::Gone, 0, ""};
const Expected kLeftAlone{NameAfter::StillTheLink, 0, ""};  // there already: nothing to write
const Expected kRefusedLink{NameAfter::StillTheLink, ELOOP, "is a symbolic link"};
const Expected kRefusedNames{NameAfter::StillTheLink, EMLINK, "has 2 hard links"};
const Expected kLinkToNothing{NameAfter::StillTheLink, ENOENT, "is a symbolic link to a missing file"};

// An installed module: its entry in TARN's list, the news, the editor's
// file, CASINO.DAT and the day's data files.
struct InstalledWorld : AdminWorld {
  InstalledWorld() {
    WriteBytes(Tarn + "3RDPARTY.DAT",
               CrLf({";list", Home + "TGCASINO /N* /G" + Tarn.substr(0, Tarn.size() - 1),
                     "`!TARN Gambling Casino`0 v2.30"}));
    WriteBytes(Tarn + "LOGNOW.TXT", "`2  The Daily Happenings....\r\n");
    WriteBytes(Home + "TGCEDIT.CFG", CrLf({Home}));
    WriteBytes(Home + "CASINO.DAT",
               CrLf({Tarn, Home, "Sam", "SAM", "Board", "7", "W", "1000", "9"}));
    for (const char* f : {"TGCPLAY.DAT", "TGCBACK.DAT", "TGCTIME.DAT", "TGCUSAGE.TXT"})
      WriteBytes(Home + f, f);
    std::filesystem::create_directories(Elsewhere);
  }
  std::string Elsewhere = root.str() + "elsewhere/";
};

int Install(InstalledWorld& w) {
  return w.RunKeys("INSTALL", {Enter, w.Tarn, Enter, "y", Enter, w.Home, Enter, "Sam", Enter,
                               "sam", Enter, "Board", Enter, "3", Enter, "7", Enter, Enter});
}
int Configure(InstalledWorld& w) {
  return w.RunKeys("CONFIG", {Enter, "new handle", Enter, "New Board", Enter, "15", Enter, "bob",
                              Enter, "5000", Enter, "300", Enter, "y", Enter});
}
// The module's lines out, then every data file deleted.
int Remove(InstalledWorld& w) {
  std::vector<std::string> keys = {Enter, Enter, Enter, Esc};
  for (int file = 0; file < 6; ++file) keys.insert(keys.end(), {"y", Enter});
  keys.push_back(Enter);
  return w.RunKeys("REMOVE", keys);
}

struct PlantCase {
  const char* command;
  int (*run)(InstalledWorld&);
  const char* file;
  bool inTarn;
  Expected symbolic, dangling, hard;
  const Expected& For(Plant plant) const {
    return plant == Plant::SymbolicLink ? symbolic : plant == Plant::DanglingLink ? dangling : hard;
  }
};

void PrintTo(const PlantCase& k, std::ostream* os) { *os << k.command << " " << k.file; }

const PlantCase kCases[] = {
    // Lines appended where the file lies.
    {"INSTALL", Install, "3RDPARTY.DAT", true, kRefusedLink, kRefusedLink, kRefusedNames},
    {"INSTALL", Install, "LOGNOW.TXT", true, kRefusedLink, kRefusedLink, kRefusedNames},
    {"REMOVE", Remove, "LOGNOW.TXT", true, kRefusedLink, kRefusedLink, kRefusedNames},
    // Replaced whole through a temporary file and a rename.
    {"INSTALL", Install, "CASINO.DAT", false, kReplaced, kLinkToNothing, kReplaced},
    {"INSTALL", Install, "3RDPARTY.ZKI", true, kReplaced, kReplaced, kReplaced},
    {"CONFIG", Configure, "CASINO.DAT", false, kReplaced, kLinkToNothing, kReplaced},
    {"REMOVE", Remove, "3RDPARTY.DAT", true, kReplaced, kLinkToNothing, kReplaced},
    {"REMOVE", Remove, "3RDPARTY.BAK", true, kReplaced, kReplaced, kReplaced},
    // Made only when missing.
    {"INSTALL", Install, "TGCEDIT.CFG", false, kLeftAlone, kLeftAlone, kLeftAlone},
    // Deleted: the name goes, never the file it leads to.
    {"REMOVE", Remove, "TGCPLAY.DAT", false, kGone, kGone, kGone},
    {"REMOVE", Remove, "TGCUSAGE.TXT", false, kGone, kGone, kGone},
    {"REMOVE", Remove, "TGCEDIT.CFG", false, kGone, kGone, kGone},
};

struct PlantedLinks : testing::TestWithParam<PlantCase> {};

TEST_P(PlantedLinks, TheCommandReplacesDeletesLeavesOrRefusesAndTheOtherFileStays) {
  const PlantCase& k = GetParam();
  for (Plant plant : AllPlants) {
    SCOPED_TRACE(std::string(k.command) + " " + k.file + " as " + NameOf(plant));
    InstalledWorld w;
    PlantedLink link = PlantLink((k.inTarn ? w.Tarn : w.Home) + k.file, w.Elsewhere, plant);
    int code = k.run(w);
    const Expected& want = k.For(plant);
    EXPECT_TRUE(VictimUntouched(link));
    EXPECT_EQ(NameAfterRun(link), want.name);
    EXPECT_EQ(code, want.exitCode) << ::testing::PrintToString(w.ErrorLines);
    if (want.reason.empty()) {
      EXPECT_TRUE(w.ErrorLines.empty()) << ::testing::PrintToString(w.ErrorLines);
      continue;
    }
    ASSERT_EQ(w.ErrorLines.size(), 1u) << ::testing::PrintToString(w.ErrorLines);
    const std::string said = link.Path + ": " + want.reason;
    EXPECT_EQ(w.ErrorLines[0].substr(w.ErrorLines[0].size() - said.size()), said);
    std::vector<std::string> log = ModuleLogTexts(w.Home);
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back().substr(log.back().size() - said.size()), said);
  }
}

INSTANTIATE_TEST_SUITE_P(Files, PlantedLinks, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<PlantCase>& info) {
                           std::string name = std::string(info.param.command) + "_" + info.param.file;
                           for (char& ch : name)
                             if (ch == '.') ch = '_';
                           return name;
                         });

}  // namespace
