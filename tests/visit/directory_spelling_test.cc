// The TARN directory as the sysop spells it on the command line: through a
// symbolic link or relative to the working directory it is the same place,
// and only a real move rewrites CASINO.DAT.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/visit/visit_world.h"

namespace {

namespace fs = std::filesystem;

TEST(TarnDirectorySpelling, ALinkOrARelativePathIsNoMoveVisitAfterVisit) {
  VisitWorld world;
  TempDir links;
  fs::create_directory_symlink(world.w.TarnDir, links.file("tarn"));
  std::string relative = fs::relative(world.w.TarnDir, fs::current_path()).string();
  std::string config = ReadBytes(world.Module("CASINO.DAT"));
  ino_t inode = world.Inode(world.Module("CASINO.DAT"));
  // Visits started one way and the other in turn: nothing flips.
  for (const std::string& g : {links.file("tarn"), relative, std::string(), relative,
                               links.file("tarn")}) {
    SCOPED_TRACE("/G" + g);
    VisitRun run;
    run.TarnArgument = g;
    EXPECT_EQ(run.Visit(world, Gareth, LeaveAtOnce), 0) << run.Out();
    EXPECT_FALSE(run.Saw("ERROR:")) << run.Out();
    EXPECT_EQ(ReadBytes(world.Module("CASINO.DAT")), config);
    EXPECT_EQ(world.Inode(world.Module("CASINO.DAT")), inode);
  }
}

TEST(TarnDirectorySpelling, AMovedTarnDirectoryIsStillRepairedOnce) {
  VisitWorld world;
  std::string moved = world.w.Root + "tarn-moved/";
  fs::rename(world.w.TarnDir, moved);
  world.w.TarnDir = moved;
  std::string relative = fs::relative(moved, fs::current_path()).string();
  for (int visit = 1; visit <= 2; ++visit) {
    SCOPED_TRACE(visit);
    VisitRun run;
    run.TarnArgument = relative;
    EXPECT_EQ(run.Visit(world, Gareth, LeaveAfterNotices), 0) << run.Out();
    EXPECT_EQ(run.Saw("  ERROR:  Invalid TARN Directory Path detected in CASINO.DAT."),
              visit == 1)
        << run.Out();
    EXPECT_EQ(world.Config().HostDirectory, moved) << "stored absolute";
  }
}

}  // namespace
