// The editor beside visiting nodes: every access waits for the day book's
// lock, a change is made to the record as the file holds it at that moment,
// and a record that has gone or changed hands is not written.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "common/locks.h"
#include "common/owners.h"
#include "tests/editor/editor_harness.h"

namespace {

using namespace keys;
namespace fs = std::filesystem;

// What a visit does to Bart's record while the sysop looks at it.
CasinoPlayer AfterAVisit(CasinoPlayer p) {
  p.VisitsToday = 3;
  p.GoldWonLost = 999;
  p.PlayerName = "Bart the Grey";
  return p;
}

TEST(SharedDayBook, AFieldChangeKeepsWhatAVisitWroteMeanwhile) {
  EditorWorld world;
  world.PutBook(ThreePlayers());
  EditorRun run(world);
  run.sc.Type({"5"});
  run.sc.Then([&] { world.PutRecord(0, AfterAVisit(world.Record(0))); });
  run.sc.Type({"8", Enter});
  std::vector<std::string> shown;
  run.sc.Then([&] { shown = run.Rows(5, 8); });
  run.sc.Type({"q", Enter});
  EXPECT_EQ(run.Run(), 0);
  CasinoPlayer expected = AfterAVisit(ThreePlayers()[0]);
  expected.KidsSold = 8;
  EXPECT_EQ(world.Record(0).Raw, DecodeCasinoPlayer(EncodeCasinoPlayer(expected)).Raw);
  // The screen shows what the file holds now, not what it held before.
  EXPECT_EQ(shown, (std::vector<std::string>{
                       "  (2) TARN Name    : Bart the Grey          (3) Player #: 3",
                       "  (4) Visits Today : 3               (5) Kids Sold     : 8",
                       "  (6) Gems Received: 1,234           (7) Defense Points: 16,000",
                       "  (8) Strength Pts : 250           (9) Gold Coins: 999",
                   }));
}

TEST(SharedDayBook, TheResetIsMadeToTheRecordAsTheFileHoldsIt) {
  EditorWorld world;
  world.PutBook(ThreePlayers());
  EditorRun run(world);
  // The visit writes during the reset's 3-second wait.
  bool visited = false;
  run.clock.OnSleep = [&](int64_t) {
    if (visited) return;
    visited = true;
    world.PutRecord(0, AfterAVisit(world.Record(0)));
  };
  run.sc.Type({"*"});
  for (int i = 0; i < 7; ++i) run.sc.Type({Enter});
  run.sc.Type({"q", Enter});
  EXPECT_EQ(run.Run(), 0) << run.ScreenText();
  CasinoPlayer p = world.Record(0);
  EXPECT_EQ(p.PlayerName, "Bart the Grey");
  EXPECT_EQ(p.GoldWonLost, 0);
  EXPECT_EQ(p.VisitsToday, 0);
}

TEST(SharedDayBook, ARecordThatWentOrChangedHandsIsNotWritten) {
  struct Case {
    const char* what;
    std::vector<CasinoPlayer> bookAfter;  // a new day's book, started meanwhile
    const char* said;
    const char* shownAfter;
  } cases[] = {
      {"gone", {Player("Newcomer", "Nell", 9, 1, 0, 0, 0, 0, 0)},
       "Record 3 is no longer in the day book", "Record Number: 1 of 1"},
      {"another player",
       {Player("A", "a", 1, 1, 0, 0, 0, 0, 0), Player("B", "b", 2, 1, 0, 0, 0, 0, 0),
        Player("Carla", "Cee", 3, 1, 0, 0, 0, 0, 0)},
       "Record 3 now holds another player", "Record Number: 3 of 3"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    for (const char* keys : {"9", "*"}) {
      EditorWorld world;
      world.PutBook(ThreePlayers());
      EditorRun run(world);
      run.sc.Type({"[", keys});
      run.sc.Then([&] { world.PutBook(k.bookAfter); });
      if (std::string(keys) == "9") run.sc.Type({"77", Enter});
      std::string said, shown;
      run.sc.Then([&] { said = run.ScreenText(); });
      run.sc.Type({Enter});
      run.sc.Then([&] { shown = run.ScreenText(); });
      run.sc.Type({"q", Enter});
      std::string book;
      for (const CasinoPlayer& p : k.bookAfter) book += EncodeCasinoPlayer(p);
      if (std::string(keys) == "*") {
        // The reset's wait comes before the record is read again.
        run.clock.OnSleep = [&](int64_t) { world.PutBook(k.bookAfter); };
      }
      EXPECT_EQ(run.Run(), 0) << keys;
      EXPECT_NE(said.find(k.said), std::string::npos) << keys << "\n" << said;
      EXPECT_NE(said.find("Nothing was changed."), std::string::npos) << said;
      EXPECT_NE(shown.find(k.shownAfter), std::string::npos) << keys << "\n" << shown;
      EXPECT_EQ(world.Bytes(), book) << keys;
    }
  }
}

TEST(SharedDayBook, EveryReadWriteAndCountWaitsForTheLock) {
  // Each action once the screen is up; a node holds the lock until the
  // editor has waited for it.
  const std::vector<std::vector<std::string>> actions = {
      {"]"},                           // count and read
      {"["},
      {"x", "Pip", Enter, "y"},        // the search's reads
      {"4", "5", Enter},               // a change
      {"*", Enter, Enter, Enter, Enter, Enter, Enter},  // the reset, six advisories
  };
  for (const std::vector<std::string>& keys : actions) {
    SCOPED_TRACE(keys.front());
    EditorWorld world;
    world.PutBook(ThreePlayers());
    EditorRun run(world);
    const std::string lock = world.File("TGCPLAY.DAX");
    int waits = 0;
    run.clock.OnSleep = [&](int64_t ms) {
      if (ms != LockPollMs || !fs::exists(lock)) return;
      // While the node holds it, the node changes Pip's gold.
      if (++waits == 3) {
        CasinoPlayer pip = world.Record(2);
        pip.GoldWonLost = 4242;
        world.PutRecord(2, pip);
        fs::remove(lock);
      }
    };
    run.sc.Then([&] { WriteBytes(lock, EncodeLockOwner(ThisProcessOwner())); });
    for (const std::string& key : keys) run.sc.Type({key});
    run.sc.Then([&] { EXPECT_FALSE(fs::exists(lock)) << "the editor let go"; });
    run.sc.Type({"q", Enter});
    EXPECT_EQ(run.Run(), 0) << run.ScreenText();
    EXPECT_EQ(waits, 3) << "waited for the node";
    EXPECT_EQ(world.Record(2).GoldWonLost, 4242) << "the node's change stands";
  }
}

}  // namespace

namespace {

// The disk refuses a change as it is written (full, say): the editor ends
// on that input/output error, which its main turns into the exit code, the
// record stays as the file held it, and the day book's lock is let go.
TEST(SharedDayBook, AChangeTheDiskRefusesEndsTheEditorAndLeavesTheRecord) {
  EditorWorld world;
  world.PutBook(ThreePlayers());
  const std::string before = world.Bytes();
  EditorRun run(world);
  run.disk.Fail(DiskCall::Write, "TGCPLAY.DAT", ENOSPC);
  run.sc.Type({"9", "5", Enter, "q", Enter});
  try {
    run.Run();
    ADD_FAILURE() << "no IoError";
  } catch (const IoError& e) {
    EXPECT_EQ(e.Code, ENOSPC);
    EXPECT_EQ(e.Path, world.File("TGCPLAY.DAT"));
  }
  EXPECT_EQ(run.disk.Failures().size(), 1u);
  EXPECT_EQ(world.Bytes(), before);
  EXPECT_FALSE(std::filesystem::exists(world.File("TGCPLAY.DAX")));
}

}  // namespace
