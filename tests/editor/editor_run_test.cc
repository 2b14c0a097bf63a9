// The editor's start and end: the day book missing, empty or with a
// partial record, the lock at start, and the credits.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "common/owners.h"
#include "common/screen.h"
#include "tests/editor/editor_harness.h"

namespace {

using namespace keys;

namespace fs = std::filesystem;

TEST(EditorStart, ADirectoryWithoutTheDayBookIsSaidAndEndsAfterThreeSeconds) {
  EditorWorld world;
  // The directory exists but holds no files, so the day book itself is what the editor misses
  // here, not its directory.
  fs::create_directory(world.File("empty"));
  // Written without the final separator: the path rule adds it.
  WriteBytes(world.File("TGCEDIT.CFG"), world.File("empty") + "\r\nignored line\r\n");
  EditorRun run(world);
  // No key is typed, so an end with 0 also shows that this screen closes after its wait without
  // asking for one.
  EXPECT_EQ(run.Run(), 0);
  EXPECT_EQ(run.Rows(1, 10), (std::vector<std::string>{
      "",
      "  ERROR:  TGCEDIT could not locate the TARN Gambling Casino's",
      "  TGCPLAY.DAT file, which is REQUIRED for you to edit",
      "  the IGM's database records.",
      "",
      "  TGCEDIT looked for this file, which was not found:",
      "    " + world.File("empty/TGCPLAY.DAT"),
      "",
      "  Terminating TGCEDIT after 3 seconds delay.",
      "",
  }));
  // Where the directory came from, and how to mend it.
  EXPECT_EQ(run.Rows(11, 16), (std::vector<std::string>{
      "  The directory is the first line of TGCEDIT.CFG:",
      "    " + world.File("TGCEDIT.CFG"),
      "  To change it, write the right directory there, or delete the file and",
      "  start TGCEDIT again to be asked for it. Before the first visit of a new",
      "  install there is no day book yet.",
      "",
  }));
  // Foreground takes the column first and then the row, both from 1: in row 11 two spaces and 35
  // characters come before TGCEDIT.CFG, so its first letter is in column 38.
  EXPECT_EQ(run.Screen().Foreground(38, 11), LightMagenta) << "TGCEDIT.CFG";
  EXPECT_EQ(run.Screen().Foreground(5, 12), Yellow);
  EXPECT_EQ(run.Screen().Foreground(3, 2), LightRed);
  EXPECT_EQ(run.Screen().Foreground(11, 2), LightGreen);
  EXPECT_EQ(run.Screen().Foreground(5, 7), Yellow);
  EXPECT_EQ(run.clock.inner.SleptMs(), 3000);
  // The failed search must not leave a new day book behind.
  EXPECT_FALSE(fs::exists(world.File("empty/TGCPLAY.DAT")));
}

TEST(EditorStart, AnEmptyDayBookIsSaidAndEndsWithZero) {
  // No byte at all, and less than one whole record.
  for (std::string bytes : {std::string(), std::string(40, 'x')}) {
    EditorWorld world;
    WriteBytes(world.File("TGCPLAY.DAT"), bytes);
    EditorRun run(world);
    EXPECT_EQ(run.Run(), 0);
    // Rows count from 1, so a Row of 0 from Find means that the text is nowhere on the screen.
    EXPECT_NE(Find(run.Screen(), "found no player records").Row, 0) << run.ScreenText();
    EXPECT_NE(Find(run.Screen(), "    " + world.File("TGCPLAY.DAT")).Row, 0) << run.ScreenText();
    EXPECT_EQ(run.clock.inner.SleptMs(), 3000);
    // The 40 stray bytes are neither cut off nor filled up to a whole record.
    EXPECT_EQ(world.Bytes(), bytes);
  }
}

TEST(EditorStart, APartialLastRecordIsNotShownAndKeepsItsBytes) {
  EditorWorld world;
  std::vector<CasinoPlayer> book = ThreePlayers();
  std::string tail(40, '\x5a');
  WriteBytes(world.File("TGCPLAY.DAT"),
             EncodeCasinoPlayer(book[0]) + EncodeCasinoPlayer(book[1]) + tail);
  EditorRun run(world);
  // From the first record "[" goes round to the last one. The partial record does not count, so
  // that is the second record, and 5 changes its Kids Sold.
  run.sc.Type({"[", "5", "8", Enter, "q", Enter});
  EXPECT_EQ(run.Run(), 0);
  std::string bytes = world.Bytes();
  ASSERT_EQ(bytes.size(), 2 * CasinoPlayerSize + 40);
  EXPECT_EQ(bytes.substr(0, CasinoPlayerSize), EncodeCasinoPlayer(book[0]));
  EXPECT_EQ(world.Record(1).KidsSold, 8);
  // The tail has to stay at its own offset, straight after the second record, although the record
  // before it was written.
  EXPECT_EQ(bytes.substr(2 * CasinoPlayerSize), tail);
}

TEST(EditorStart, TheCreditsNameTheDayBookAndTheCursorComesBack) {
  EditorWorld world;
  world.PutBook(ThreePlayers());
  EditorRun run(world);
  run.sc.Type({"Q"});
  // The typed keys run out while the credits are open. Run then returns 1 and leaves the screen as
  // it stands, so the credits can be read below.
  EXPECT_EQ(run.Run(), 1) << "the credits wait for a key";
  Terminal& t = run.Screen();
  EXPECT_NE(Find(t, " TARN Gambling Casino's Player Database Editor Credits: ").Row, 0)
      << run.ScreenText();
  Spot name = Find(t, "TGCEDIT.EXE v1.10");
  Spot date = Find(t, "v1.10 released officially on:  September 04th, 2008.");
  Spot path = Find(t, "Database Path: " + world.File("TGCPLAY.DAT"));
  // Without this stop a missing name would give row 0, and the row sums below would compare
  // meaningless numbers.
  ASSERT_NE(name.Row, 0);
  EXPECT_EQ(date.Row, name.Row + 4) << "two lines of credit and an empty line between";
  EXPECT_EQ(path.Row, date.Row + 2);
  EXPECT_FALSE(run.e.console->CursorVisible()) << "hidden while the editor runs";

  EditorRun closed(world);
  // The added Enter closes the credits, so this run reaches its real end, and only then is the
  // cursor expected to be visible.
  closed.sc.Type({"Q", Enter});
  EXPECT_EQ(closed.Run(), 0);
  EXPECT_TRUE(closed.e.console->CursorVisible());
}

TEST(EditorStart, OnlyALockLeftBehindIsRemoved) {
  // A lock of a node that stopped goes at once: no wait.
  {
    EditorWorld world;
    world.PutBook(ThreePlayers());
    LeaveStaleLock(world.File("TGCPLAY.DAX"));
    EditorRun run(world);
    run.sc.Type({"q", Enter});
    EXPECT_EQ(run.Run(), 0);
    EXPECT_FALSE(fs::exists(world.File("TGCPLAY.DAX")));
    EXPECT_EQ(run.clock.inner.SleptMs(), 0);
  }
  // A lock a live node holds is waited for until that node lets go.
  {
    EditorWorld world;
    world.PutBook(ThreePlayers());
    // The owner written into the lock is the test's own process, which is running, so the editor
    // cannot take the lock for one left behind.
    WriteBytes(world.File("TGCPLAY.DAX"), EncodeLockOwner(ThisProcessOwner()));
    EditorRun run(world);
    int64_t waited = 0;
    // The callback runs at each sleep of the editor and plays the other node: it adds up the
    // waited time and removes the lock at 5000 ms. Without it nothing would let go of the lock.
    run.clock.OnSleep = [&](int64_t ms) {
      waited += ms;
      if (waited >= 5000) fs::remove(world.File("TGCPLAY.DAX"));
    };
    run.sc.Type({"q", Enter});
    EXPECT_EQ(run.Run(), 0);
    EXPECT_GE(waited, 5000) << "the live lock was not broken";
    EXPECT_FALSE(fs::exists(world.File("TGCPLAY.DAX")));
  }
}

}  // namespace
