// Real processes on one world: the real TGCEDIT changing one player's
// figures while the real TGCASINO serves other players on other nodes, some
// of them on their first visit of the day, which appends their records.
#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <map>
#include <thread>

#include "common/format.h"
#include "tests/editor/editor_harness.h"
#include "tests/support/pty_run.h"
#include "tests/support/sample_visit.h"
#include "tests/visit/visit_world.h"
#include "tools/host_sim.h"

namespace {

namespace fs = std::filesystem;

std::string Today() {
  time_t now = time(nullptr);
  tm local{};
  localtime_r(&now, &local);
  return EncodeDayStamp(DayStamp{static_cast<uint16_t>(local.tm_year + 1900),
                                 static_cast<uint16_t>(local.tm_mon + 1),
                                 static_cast<uint16_t>(local.tm_mday)});
}

TEST(EditorBesideVisits, EveryVisitsChangesAndTheEditorsAreAllInTheDayBook) {
  TempDir root;
  SampleWorld w = MakeSampleWorld(root.str(), TGC_BINARY_DIR "/TGCASINO");
  const std::string day = Today();
  // Gareth and Ysolde came earlier today.
  for (uint8_t record : {Gareth, Ysolde}) {
    HostResult r = RunVisitAsHost(w.TarnDir, VisitOf(record, 1));
    ASSERT_EQ(r.ExitCode, 0) << r.Output;
  }
  const CasinoPlayer garethBefore =
      DecodeCasinoPlayer(ReadBytes(w.CasinoDir + "TGCPLAY.DAT").substr(0, CasinoPlayerSize));
  ASSERT_EQ(garethBefore.RealName, "John Smith");

  PtyOptions options;
  options.Utf8 = true;
  PtyRun editor(w.CasinoDir + "TGCEDIT", {"/P0"}, options);
  ASSERT_TRUE(editor.WaitForScreen("Record Number: 1 of 2")) << editor.ScreenText();

  // Six nodes, each serving two visits one after the other: Ysolde comes
  // back, the others come for the first time and then again.
  const uint8_t players[] = {Ysolde, Pip, Rowan, Bert, Tam, Oswin};
  constexpr int VisitsEach = 2;
  std::vector<std::vector<HostResult>> results(std::size(players));
  std::atomic<int> running{static_cast<int>(std::size(players))};
  std::vector<std::thread> nodes;
  for (size_t n = 0; n < std::size(players); ++n) {
    nodes.emplace_back([&, n] {
      for (int i = 0; i < VisitsEach; ++i)
        results[n].push_back(RunVisitAsHost(w.TarnDir, VisitOf(players[n], static_cast<int>(n) + 2)));
      --running;
    });
  }
  // The sysop changes Gareth's gold and gems over and over while they play.
  int changes = 0;
  int32_t gold = 0, gems = 0;
  while (running > 0 || changes < 10) {
    gold = 100'000 + changes;
    gems = 1000 + changes;
    ASSERT_TRUE(editor.Answer("Input key to change", "9"));
    ASSERT_TRUE(editor.Answer("Gold Coins Change", std::to_string(gold) + "\r"));
    ASSERT_TRUE(editor.WaitForScreen("Gold Coins: " + FormatGrouped(gold))) << editor.ScreenText();
    ASSERT_TRUE(editor.Answer("Input key to change", "6"));
    ASSERT_TRUE(editor.Answer(" Gems Change ", std::to_string(gems) + "\r"));
    ASSERT_TRUE(editor.WaitForScreen("Gems Received: " + FormatGrouped(gems))) << editor.ScreenText();
    ++changes;
  }
  for (std::thread& t : nodes) t.join();
  ASSERT_TRUE(editor.Answer("Input key to change", "q"));
  ASSERT_TRUE(editor.Answer("Database Path:", "\r"));
  EXPECT_EQ(editor.Finish().exitCode, 0);
  if (Today() != day) GTEST_SKIP() << "midnight passed during the visits";

  for (size_t n = 0; n < std::size(players); ++n) {
    for (const HostResult& r : results[n]) {
      EXPECT_EQ(r.StepFailed, "") << "player " << int(players[n]) << "\n" << r.Output;
      EXPECT_EQ(r.ExitCode, 0) << "player " << int(players[n]);
    }
  }
  // One record a player, each visit counted once, the two earlier records
  // first; Gareth's record holds the editor's last figures and nothing else
  // of it changed.
  std::string bytes = ReadBytes(w.CasinoDir + "TGCPLAY.DAT");
  ASSERT_EQ(bytes.size() % CasinoPlayerSize, 0u);
  std::map<std::string, CasinoPlayer> book;
  for (size_t at = 0; at < bytes.size(); at += CasinoPlayerSize) {
    CasinoPlayer p = DecodeCasinoPlayer(bytes.substr(at, CasinoPlayerSize));
    EXPECT_TRUE(book.emplace(p.RealName, p).second) << "two records for " << p.RealName;
  }
  EXPECT_EQ(book.size(), 2 + std::size(players) - 1);
  EXPECT_EQ(DecodeCasinoPlayer(bytes.substr(CasinoPlayerSize, CasinoPlayerSize)).RealName,
            "Mary Jones");
  for (uint8_t record : players) {
    const std::string name = SamplePlayers()[record].RealName;
    ASSERT_EQ(book.count(name), 1u) << name;
    EXPECT_EQ(book[name].VisitsToday, record == Ysolde ? 1 + VisitsEach : VisitsEach) << name;
    EXPECT_EQ(book[name].HostRecordNumber, record) << name;
  }
  CasinoPlayer gareth = DecodeCasinoPlayer(bytes.substr(0, CasinoPlayerSize));
  CasinoPlayer expected = garethBefore;
  expected.GoldWonLost = gold;
  expected.GemsReceived = static_cast<int16_t>(gems);
  EXPECT_EQ(gareth.Raw, DecodeCasinoPlayer(EncodeCasinoPlayer(expected)).Raw);

  for (const std::string& dir : {w.TarnDir, w.CasinoDir}) {
    for (const auto& e : fs::directory_iterator(dir)) {
      std::string name = e.path().filename().string();
      EXPECT_FALSE(name.ends_with(".DAX") || name.ends_with(".TXX") || name.ends_with(".CFX"))
          << "lock left: " << name;
    }
  }
}

}  // namespace
