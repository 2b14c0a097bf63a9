// Eight nodes visiting at once on one world: real processes of the real
// program, each played by the host simulator through to a normal exit.
#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <set>
#include <thread>

#include "tests/visit/visit_world.h"
#include "tools/host_sim.h"

namespace {

namespace fs = std::filesystem;

// Runs eight processes of the program at the same time on one set of files, then checks what they
// left on disk. CheckEightVisits prepares the day book, starts one thread per node, joins them all
// and only then reads results and files. Node n plays player record n - 1, so Nodes is also the
// number of records PLAYER.DAT must hold. The tests differ only in the day book they start from,
// and repeat on a fresh world because the interleaving varies from run to run.
constexpr int Nodes = 8;

struct BinaryWorld {
  BinaryWorld() : w(MakeSampleWorld(root.str(), TGC_BINARY_DIR "/TGCASINO")) {}
  // Must stay above w: members are initialized in the order declared, and w is built from root's
  // path.
  TempDir root;
  SampleWorld w;
};

HostVisit VisitOnNode(int node) {
  uint8_t record = static_cast<uint8_t>(node - 1);
  HostVisit v;
  v.Node = node;
  v.RecordNumber = record;
  v.CallerName = SamplePlayers()[record].RealName;
  v.ExtraArgs = {"/P0"};
  v.Steps = {{"MORE", "\r"}, {"MORE", "\r"}, {"MORE", "\r"}, {"What is your choice?", "Q"}};
  // The sysop is asked two more questions on the way out, so this record needs two more answers
  // than the others.
  if (record == SysopSam) {
    v.Steps.push_back({"Stats Screens?", "N"});
    v.Steps.push_back({"Usage Reports?", "N"});
  }
  v.Steps.push_back({"Turned player's", ""});
  v.TimeoutSeconds = 60;
  return v;
}

DayStamp DayOf(time_t when) {
  tm local{};
  localtime_r(&when, &local);
  // tm_year counts from 1900 and tm_mon from 0, so September 2008 arrives as 108 and 8.
  return DayStamp{static_cast<uint16_t>(local.tm_year + 1900), static_cast<uint16_t>(local.tm_mon + 1),
                  static_cast<uint16_t>(local.tm_mday)};
}
DayStamp Today() { return DayOf(time(nullptr)); }
DayStamp Yesterday() { return DayOf(time(nullptr) - 24 * 60 * 60); }

enum class DayBook { FromToday, Missing, FromYesterday };

// Missing writes nothing at all, FromToday gives an empty book under today's stamp, and
// FromYesterday gives two records with three visits each, which must be gone afterwards.
void PrepareDayBook(const SampleWorld& w, DayBook kind) {
  if (kind == DayBook::Missing) return;
  DayStamp day = Today();
  std::string book;
  if (kind == DayBook::FromYesterday) {
    day = Yesterday();
    for (const char* name : {"Yesterday One", "Yesterday Two"}) {
      CasinoPlayer p;
      p.RealName = name;
      p.PlayerName = name;
      p.VisitsToday = 3;
      book += EncodeCasinoPlayer(p);
    }
  }
  WriteBytes(w.CasinoDir + "TGCTIME.DAT", EncodeDayStamp(day));
  WriteBytes(w.CasinoDir + "TGCPLAY.DAT", book);
  WriteBytes(w.CasinoDir + "TGCBACK.DAT", book);
}

void CheckEightVisits(DayBook kind, int round) {
  SCOPED_TRACE("day book " + std::to_string(static_cast<int>(kind)) + ", round " +
               std::to_string(round));
  BinaryWorld world;
  // Taken before any visit starts and compared again after the last one; if the date changed in
  // between, the expected stamp and counts no longer apply.
  const DayStamp day = Today();
  PrepareDayBook(world.w, kind);
  // Sized in full before the threads start. Each thread writes only its own element and the vector
  // never grows, so no lock is needed.
  std::vector<HostResult> results(Nodes);
  {
    std::vector<std::thread> nodes;
    for (int node = 1; node <= Nodes; ++node)
      nodes.emplace_back([&, node] { results[node - 1] = RunVisitAsHost(world.w.TarnDir, VisitOnNode(node)); });
    for (std::thread& t : nodes) t.join();
  }
  // A new day starting among the visits rightly starts a new day book.
  if (EncodeDayStamp(Today()) != EncodeDayStamp(day)) GTEST_SKIP() << "midnight passed during the visits";
  for (int node = 1; node <= Nodes; ++node) {
    const HostResult& r = results[node - 1];
    EXPECT_EQ(r.StepFailed, "") << "node " << node << "\n" << r.Output;
    EXPECT_EQ(r.ExitCode, 0) << "node " << node;
    EXPECT_EQ(r.InfoAfter.size(), 14u) << "node " << node;
  }

  // Eight records, one for each player, each visit counted once.
  std::string bytes = ReadBytes(world.w.CasinoDir + "TGCPLAY.DAT");
  EXPECT_EQ(bytes.size(), Nodes * CasinoPlayerSize);
  std::set<std::string> names;
  for (size_t at = 0; at + CasinoPlayerSize <= bytes.size(); at += CasinoPlayerSize) {
    CasinoPlayer p = DecodeCasinoPlayer(bytes.substr(at, CasinoPlayerSize));
    // Eight distinct names in a file of exactly eight records mean that no player was lost and
    // none entered twice.
    names.insert(p.RealName);
    EXPECT_EQ(p.VisitsToday, 1) << p.RealName;
    EXPECT_LT(p.HostRecordNumber, Nodes);
    // EXPECT_LT does not stop the test, so this guards the index into the sample players.
    if (p.HostRecordNumber < Nodes) {
      EXPECT_EQ(SamplePlayers()[p.HostRecordNumber].RealName, p.RealName);
    }
  }
  EXPECT_EQ(names.size(), static_cast<size_t>(Nodes));
  EXPECT_EQ(ReadBytes(world.w.CasinoDir + "TGCTIME.DAT"), EncodeDayStamp(day));

  // Every player's record as its own visit left it: on-line marker off, and
  // only the damaged one changed by its repairs.
  std::string players = ReadBytes(world.w.TarnDir + "PLAYER.DAT");
  // This has to be an ASSERT: on a shorter file, substr below could throw for a start past the
  // end.
  ASSERT_EQ(players.size(), Nodes * HostPlayerSize);
  std::vector<HostPlayer> sample = SamplePlayers();
  for (uint8_t k = 0; k < Nodes; ++k) {
    std::string record = players.substr(k * HostPlayerSize, HostPlayerSize);
    HostPlayer p = DecodeHostPlayer(record);
    EXPECT_EQ(p.On_Now, 0) << int(k);
    // Bert's sample record is the damaged one, so his visit changes it and the repaired values are
    // checked instead of the original bytes.
    if (k == Bert) {
      EXPECT_EQ(p.HitPoints, 10);
      EXPECT_EQ(p.GoldInHand, 2'000'000'000);
    } else {
      EXPECT_EQ(record, EncodeHostPlayer(sample[k])) << "record " << int(k);
    }
  }

  // Nothing left behind: no OUT file, no lock file.
  for (const std::string& dir : {world.w.TarnDir, world.w.CasinoDir}) {
    for (const auto& e : fs::directory_iterator(dir)) {
      std::string name = e.path().filename().string();
      EXPECT_FALSE(name.starts_with("OUT.")) << name;
      EXPECT_FALSE(name.ends_with(".DAX") || name.ends_with(".TXX") || name.ends_with(".CFX"))
          << "lock left: " << name;
    }
  }
}

TEST(EightVisitsAtOnce, OnADayBookFromToday) {
  for (int round = 0; round < 3; ++round) CheckEightVisits(DayBook::FromToday, round);
}

TEST(EightVisitsAtOnce, WithNoDayBookYet) {
  for (int round = 0; round < 3; ++round) CheckEightVisits(DayBook::Missing, round);
}

// All eight nodes find the old stamp at about the same time, yet the book may be emptied only
// once. A second clearing after a node had recorded its player would leave fewer than eight
// records.
TEST(EightVisitsAtOnce, OnADayBookFromYesterday) {
  for (int round = 0; round < 3; ++round) CheckEightVisits(DayBook::FromYesterday, round);
}

}  // namespace
