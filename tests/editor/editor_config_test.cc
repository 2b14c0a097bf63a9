// TGCEDIT.CFG found or made in the program directory, and the day book it
// names found in any letter case.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "common/owners.h"
#include "common/screen.h"
#include "tests/editor/editor_harness.h"

namespace {

using namespace keys;
namespace fs = std::filesystem;

TEST(EditorConfig, WithoutTgceditCfgAsksForTheDirectoryAndWritesIt) {
  struct Case {
    std::vector<std::string> keys;  // the answer to the question
    std::string line;               // TGCEDIT.CFG's line; "<data>" for the data directory
    bool recordScreen;
    std::string name = "data";      // the data directory's own name
  } cases[] = {
      {{"<data>", Enter}, "<data>/", true},          // the separator added
      {{"<data>/", Enter}, "<data>/", true},
      {{"<data>/../data", Enter}, "<data>/", true},  // folded, absolute
      {{Esc}, "", false},                            // the program directory itself
      // A path as long as Linux paths get is taken whole.
      {{"<data>", Enter}, "<data>/", true, "a-directory-name-of-sixty-characters-and-more-on-its-own"},
  };
  for (const Case& k : cases) {
    EditorWorld world;
    fs::remove(world.File("TGCEDIT.CFG"));
    std::string data = world.File(k.name);
    fs::create_directory(data);
    WriteBytes(data + "/TGCPLAY.DAT", EncodeCasinoPlayer(ThreePlayers()[1]));
    EditorRun run(world);
    for (std::string key : k.keys) {
      if (size_t at = key.find("<data>"); at != std::string::npos) key.replace(at, 6, data);
      run.sc.Type({key});
    }
    std::string line = k.line;
    if (size_t at = line.find("<data>"); at != std::string::npos) line.replace(at, 6, data);

    // The question waits before anything is typed.
    EditorRun asked(world);
    EXPECT_EQ(asked.Run(), 1);
    EXPECT_NE(Find(asked.Screen(), " Installation ").Row, 0) << asked.ScreenText();
    EXPECT_NE(Find(asked.Screen(), "Enter dir. path to T.G. Casino IGM").Row, 0);
    EXPECT_FALSE(fs::exists(world.File("TGCEDIT.CFG"))) << "nothing written before the answer";

    run.sc.Type({"q", Enter});
    EXPECT_EQ(run.Run(), 0) << line;
    EXPECT_EQ(ReadBytes(world.File("TGCEDIT.CFG")), line + "\r\n");
    EXPECT_EQ(Find(run.Screen(), "Mary Jones").Row != 0, k.recordScreen) << run.ScreenText();
    if (!k.recordScreen) {
      EXPECT_NE(Find(run.Screen(), world.File("TGCPLAY.DAT")).Row, 0) << run.ScreenText();
    }
  }
}

TEST(EditorConfig, TheDayBookIsFoundInAnyLetterCaseAndARelativeLineFromTheProgramDirectory) {
  EditorWorld world;
  fs::create_directory(world.File("books"));
  WriteBytes(world.File("books/tgcplay.dat"), EncodeCasinoPlayer(ThreePlayers()[2]));
  WriteBytes(world.File("TGCEDIT.CFG"), "books\r\n");
  EditorRun run(world);
  run.sc.Type({"q"});
  EXPECT_EQ(run.Run(), 1) << "the credits wait for a key";
  EXPECT_NE(Find(run.Screen(), "Database Path: " + world.File("books/tgcplay.dat")).Row, 0)
      << run.ScreenText();
  EXPECT_NE(run.sc.Output().find("Peter Piper"), std::string::npos);
}

}  // namespace
