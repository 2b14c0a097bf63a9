// A world whose files are spelled in lower case (TARN's and the module's):
// a visit finds every one, writes into them rather than beside them, and
// scans each directory once for all of their names.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "common/paths.h"
#include "tests/visit/visit_world.h"

namespace {

namespace fs = std::filesystem;

std::string Lower(std::string s) {
  for (char& ch : s) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return s;
}

TEST(LowerCaseWorld, AVisitFindsEveryFileAndScansEachDirectoryOnceForTheirNames) {
  VisitWorld world;
  std::vector<std::string> renamed;
  for (const std::string& dir : {world.w.TarnDir, world.w.CasinoDir}) {
    for (const auto& e : fs::directory_iterator(dir)) {
      std::string name = e.path().filename().string();
      if (Lower(name) == name) continue;
      fs::rename(e.path(), dir + Lower(name));
      renamed.push_back(dir + name);
    }
  }
  ASSERT_FALSE(renamed.empty());
  const HostPlayer before = DecodeHostPlayer(
      ReadBytes(world.Tarn("player.dat")).substr(Gareth * HostPlayerSize, HostPlayerSize));

  VisitRun run;
  // A deposit at the bank, then back to TARN.
  EXPECT_EQ(run.Visit(world, Gareth, "\r\r\r6D100\r\rQ\rQ"), 0) << run.Out();
  EXPECT_FALSE(run.Saw("ERROR")) << run.Out();
  for (const std::string& path : renamed) {
    EXPECT_FALSE(fs::exists(path)) << "made beside its lower-case spelling: " << path;
  }
  HostPlayer after = DecodeHostPlayer(
      ReadBytes(world.Tarn("player.dat")).substr(Gareth * HostPlayerSize, HostPlayerSize));
  EXPECT_EQ(after.GoldInHand, before.GoldInHand - 100);
  EXPECT_EQ(after.GoldInBank, before.GoldInBank + 100);

  // Each directory: one scan for the names, one by the clean-up of the
  // temporaries left behind, which looks at the directory as it is.
  for (const std::string& dir : {world.w.TarnDir, world.w.CasinoDir}) {
    const std::vector<std::string>& calls = run.t.disk.Calls();
    long scans = std::count(calls.begin(), calls.end(), "List " + dir);
    EXPECT_EQ(scans, 2) << dir;
  }
}

}  // namespace
