#pragma once
// Many callers at once on one world, for the load test and its benchmark: a
// world of up to 254 players, one visit per player on a node of its own,
// each played through the host simulator in the bank, the slot machine and
// roulette and back to TARN; then the files are checked against what every
// visit's screens said.
#include <cstdint>
#include <string>
#include <vector>

#include "casino/records/host_player.h"
#include "common/records.h"
#include "tools/host_sim.h"
#include "tools/sample_world.h"

struct LoadWorld {
  SampleWorld World;
  std::vector<std::string> StartRecords;  // PLAYER.DAT as made, one per record
  std::vector<std::string> StartConfig;   // CASINO.DAT's lines as made
  // TARN's files no visit may touch, with their bytes.
  std::vector<std::pair<std::string, std::string>> UntouchedFiles;
};

// A sample world whose PLAYER.DAT holds `players` players (at most 254)
// with bytes the module does not interpret set to a pattern of their own.
LoadWorld MakeLoadWorld(const std::string& root, const std::string& program, int players);

// The visit of node n (1 to players), who plays record n - 1: a deposit and
// a withdrawal, a few coins and a pull at the slot machine (and for some a
// coin fed after it), one spin of roulette, then back to TARN.
HostVisit LoadVisit(const LoadWorld& world, int node);

// Runs the visits of nodes 1 to count at once, one thread each.
std::vector<HostResult> RunLoadVisits(const LoadWorld& world, int count);

// What one visit's screens said, followed from the player's record at the
// start through every deposit, withdrawal, coin, payout and bet shown.
struct ScreenAccount {
  bool Completed = false;  // the closing screen was reached
  int32_t Hand = 0;        // gold in hand at the end
  int32_t Bank = 0;
  int32_t WonLost = 0;     // the day book's gold won or lost
  int CoinsFed = 0;        // 25-coin inserts into the slot machine
  bool HitJackpot = false;
  std::vector<std::string> Problems;  // a figure shown that does not follow
};
ScreenAccount ReadScreens(const HostPlayer& start, const std::string& output);

// Everything the load must leave: every visit completed; every PLAYER.DAT
// record as its visit's screens said, every other byte as made; the day
// book with one record per player; the jackpot grown by every coin fed
// (when no visit hit it) and CASINO.DAT's other lines as made; TARN's other
// files untouched; no lock, temporary or OUT file left. Returns the
// problems found, none when all is well.
// Today's date on this machine's clock, as the visits date the day book.
DayStamp LocalToday();

struct LoadReport {
  std::vector<std::string> Problems;
  int CoinsFed = 0;
  int64_t JackpotGrowth = 0;
  bool JackpotHit = false;
};
LoadReport CheckLoadWorld(const LoadWorld& world, const std::vector<HostResult>& results,
                          const DayStamp& day);
