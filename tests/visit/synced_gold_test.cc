// The gold is on the disk when the visit says so: the disk calls of one
// visit (the fake disk's record of them) sync PLAYER.DAT and TGCPLAY.DAT
// after the last write of each step that moved gold, and files replaced
// whole with their directory; the OUT file and the usage report, whose loss
// costs nothing, are not synced.
#include <gtest/gtest.h>

#include <map>

#include "tests/visit/visit_world.h"

namespace {

// Of a record of disk calls: how often each file was synced (Sync or
// SyncData of a path ending in name), and whether every write of name is
// followed by a data sync of it.
struct CallLog {
  std::vector<std::string> calls;

  int Count(const std::string& call, const std::string& name) const {
    int n = 0;
    for (const std::string& c : calls)
      if (c.starts_with(call + " ") && c.ends_with("/" + name)) ++n;
    return n;
  }
  // The last write of name, if any, has a SyncData of it after it.
  bool LastWriteSynced(const std::string& name) const {
    bool pending = false;
    for (const std::string& c : calls) {
      if (!c.ends_with("/" + name)) continue;
      if (c.starts_with("Write ")) pending = true;
      if (c.starts_with("SyncData ")) pending = false;
    }
    return !pending;
  }
  // Any Sync or SyncData of a path holding part (a temporary file's too).
  bool Synced(const std::string& part) const {
    for (const std::string& c : calls)
      if ((c.starts_with("Sync ") || c.starts_with("SyncData ")) && c.find(part) != std::string::npos)
        return true;
    return false;
  }
};

TEST(SyncedGold, EachStepThatMovesGoldEndsWithTheRecordsOnTheDisk) {
  VisitWorld world;
  VisitRun run;
  // The bank, two coins at the slot machine, back to TARN.
  const std::string keys = "\r\r\r6D10\r\rQ\r3IIQQ";
  run.t.random.unit = {0.25, 0.25};
  std::map<std::string, CallLog> at;
  auto snapshot = [&](const char* moment) { at[moment].calls = run.t.disk.Calls(); };
  run.door.When("The casino is filled with a vast multitude", [&] { snapshot("after the bank"); });
  run.door.When("Running IGM Exit process now.", [&] { snapshot("after the slot machine"); });
  EXPECT_EQ(run.Visit(world, Gareth, keys), 0) << run.Out();
  ASSERT_FALSE(run.outOfKeys) << run.Out();
  ASSERT_EQ(world.PlayerOnDisk(Gareth).GoldInBank, SamplePlayers()[Gareth].GoldInBank + 10);
  at["at the end"].calls = run.t.disk.Calls();
  ASSERT_EQ(at.size(), 3u) << run.Out();

  struct Expected {
    const char* moment;
    int playerSyncs, dayBookSyncs;
  } expected[] = {
      {"after the bank", 1, 0},
      {"after the slot machine", 2, 1},
      {"at the end", 3, 2},
  };
  for (const Expected& e : expected) {
    SCOPED_TRACE(e.moment);
    const CallLog& log = at[e.moment];
    EXPECT_TRUE(log.LastWriteSynced("PLAYER.DAT"));
    EXPECT_EQ(log.Count("SyncData", "PLAYER.DAT"), e.playerSyncs);
    EXPECT_EQ(log.Count("SyncData", "TGCPLAY.DAT"), e.dayBookSyncs);
    if (e.dayBookSyncs > 0) {
      EXPECT_TRUE(log.LastWriteSynced("TGCPLAY.DAT"));
    }
  }
  const CallLog& visit = at["at the end"];
  // Neither file is ever synced whole: a data sync is all a record needs.
  EXPECT_EQ(visit.Count("Sync", "PLAYER.DAT"), 0);
  EXPECT_EQ(visit.Count("Sync", "TGCPLAY.DAT"), 0);
  // What the next run writes again (the usage report) or deletes (the OUT
  // file) is not synced, nor is its directory for it.
  EXPECT_FALSE(visit.Synced("OUT.")) << "the OUT file";
  EXPECT_FALSE(visit.Synced("TGCUSAGE.TXT")) << "the usage report";
  // The day book's backups (two copies a visit) and the INFO file TARN
  // reads back are replaced whole, synced, and so is their directory.
  EXPECT_TRUE(visit.Synced(".TGCBACK.DAT."));
  EXPECT_TRUE(visit.Synced(".INFO.1."));
  int directorySyncs = 0;
  for (const std::string& c : visit.calls)
    if (c == "Sync " + world.w.CasinoDir || c == "Sync " + world.w.TarnDir) ++directorySyncs;
  EXPECT_GE(directorySyncs, 2) << "the module's and TARN's directories after their renames";
}

}  // namespace
