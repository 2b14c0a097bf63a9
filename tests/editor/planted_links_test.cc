// A link planted in the place of the files TGCEDIT writes or reads, as a
// symbolic link, one to nothing and a hard link, before a change of a
// record: the file the link leads to is never changed (nor made), and the
// editor refuses the link with the line its main prints ("TGCEDIT: cannot
// ... <path>: <reason>"), on the error number, or leaves a file it has no
// reason to write as it is.
#include <gtest/gtest.h>

#include <cerrno>
#include <optional>
#include <string>

#include "tests/editor/editor_harness.h"
#include "tests/support/planted_link.h"

namespace {

using namespace keys;

struct Outcome {
  int code = 0;
  std::string line;  // the error's line, empty when the editor ended well
};

// A change of the gold of the first record, then the end.
Outcome ChangeTheGold(EditorRun& run) {
  run.sc.Type({"9", "5", Enter, "q", Enter});
  try {
    return {run.Run(), ""};
  } catch (const IoError& e) {
    return {e.Code, e.what()};
  }
}

TEST(PlantedLinks, TheDayBookWrittenInPlaceIsRefusedAndTheOtherFileStays) {
  const struct {
    Plant plant;
    int code;
    const char* reason;
  } cases[] = {
      {Plant::SymbolicLink, ELOOP, "is a symbolic link"},
      {Plant::DanglingLink, ENOENT, "is a symbolic link to a missing file"},
      {Plant::HardLink, EMLINK, "has 2 hard links"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(NameOf(k.plant));
    EditorWorld world;
    TempDir elsewhere;
    world.PutBook(ThreePlayers());
    PlantedLink link = PlantLink(world.File("TGCPLAY.DAT"), elsewhere.str(), k.plant);
    EditorRun run(world);
    Outcome end = ChangeTheGold(run);
    EXPECT_TRUE(VictimUntouched(link));
    EXPECT_EQ(NameAfterRun(link), NameAfter::StillTheLink);
    EXPECT_EQ(end.code, k.code);
    const std::string said = link.Path + ": " + k.reason;
    ASSERT_GE(end.line.size(), said.size()) << end.line;
    EXPECT_EQ(end.line.substr(end.line.size() - said.size()), said);
  }
}

// TGCEDIT.CFG is made only when it is missing: one that is there, whatever
// it is, is read and never written; one that leads to nothing cannot be read.
TEST(PlantedLinks, TheEditorsConfigurationIsNeverWrittenThroughALink) {
  for (Plant plant : AllPlants) {
    SCOPED_TRACE(NameOf(plant));
    EditorWorld world;
    TempDir elsewhere;
    world.PutBook(ThreePlayers());
    PlantedLink link = PlantLink(world.File("TGCEDIT.CFG"), elsewhere.str(), plant);
    EditorRun run(world);
    Outcome end = ChangeTheGold(run);
    EXPECT_TRUE(VictimUntouched(link));
    EXPECT_EQ(NameAfterRun(link), NameAfter::StillTheLink);
    if (plant == Plant::DanglingLink) {
      EXPECT_EQ(end.code, ENOENT);
      EXPECT_EQ(end.line, "cannot open " + link.Path + ": is a symbolic link to a missing file");
    } else {
      EXPECT_EQ(end.code, 0) << end.line;
      EXPECT_EQ(world.Record(0).GoldWonLost, 5);
    }
  }
}

}  // namespace
