// Fifty callers at once on one world: real processes of the real program,
// each played by the host simulator through the bank, the slot machine and
// roulette and back to TARN. Afterwards every file holds what the visits'
// screens said, and nothing else changed or was left behind.
#include <gtest/gtest.h>

#include "common/text_files.h"
#include "tests/support/fakes.h"
#include "tools/load_visits.h"

namespace {

constexpr int Callers = 50;

std::string Listed(const std::vector<std::string>& problems) {
  std::string text;
  for (const std::string& p : problems) text += p + "\n";
  return text;
}

TEST(Load, FiftyVisitsAtOnceLoseNothing) {
  TempDir root;
  LoadWorld world = MakeLoadWorld(root.str(), TGC_BINARY_DIR "/TGCASINO", Callers);
  const DayStamp day = LocalToday();
  std::vector<HostResult> results = RunLoadVisits(world, Callers);
  // A new day starting among the visits rightly starts a new day book.
  if (EncodeDayStamp(LocalToday()) != EncodeDayStamp(day)) GTEST_SKIP() << "midnight passed";
  LoadReport report = CheckLoadWorld(world, results, day);
  EXPECT_TRUE(report.Problems.empty()) << Listed(report.Problems) << results[0].Output;
  // Every visit fed the machine; the jackpot has every coin (the check above
  // holds it to that unless a visit hit it).
  EXPECT_GE(report.CoinsFed, Callers);
  if (!report.JackpotHit) {
    EXPECT_EQ(report.JackpotGrowth, 25 * report.CoinsFed);
  }
}

// The checks are no formality: a record, the day book and the jackpot that
// disagree with the screens are each found.
TEST(Load, TheChecksFindWhatTheScreensContradict) {
  TempDir root;
  LoadWorld world = MakeLoadWorld(root.str(), TGC_BINARY_DIR "/TGCASINO", 2);
  const DayStamp day = LocalToday();
  std::vector<HostResult> results = RunLoadVisits(world, 2);
  if (EncodeDayStamp(LocalToday()) != EncodeDayStamp(day)) GTEST_SKIP() << "midnight passed";
  std::vector<std::string> before = CheckLoadWorld(world, results, day).Problems;
  ASSERT_TRUE(before.empty()) << Listed(before);

  const std::string players = world.World.TarnDir + "PLAYER.DAT";
  std::string bytes = ReadBytes(players);
  bytes[HostPlayerSize + 109] ^= 1;  // record 1's gold in hand
  WriteBytes(players, bytes);
  std::vector<std::string> config =
      ReadTextLines(SystemFileSystem(), world.World.CasinoDir + "CASINO.DAT");
  config[7] = std::to_string(std::stoll(config[7]) - 25);  // one coin lost
  WriteTextLinesAtomically(SystemFileSystem(), world.World.CasinoDir + "CASINO.DAT", config);
  WriteBytes(world.World.CasinoDir + "TGCBACK.DAT", "");
  WriteBytes(world.World.TarnDir + "OUT.1", "");

  std::vector<std::string> problems = CheckLoadWorld(world, results, day).Problems;
  auto found = [&](const std::string& part) {
    for (const std::string& p : problems)
      if (p.find(part) != std::string::npos) return true;
    return false;
  };
  EXPECT_TRUE(found("PLAYER.DAT record 1: gold")) << Listed(problems);
  EXPECT_TRUE(found("the jackpot grew by")) << Listed(problems);
  EXPECT_TRUE(found("TGCBACK.DAT is not the day book")) << Listed(problems);
  EXPECT_TRUE(found("left behind: " + world.World.TarnDir + "OUT.1")) << Listed(problems);
  EXPECT_EQ(problems.size(), 4u) << Listed(problems);
}

}  // namespace
