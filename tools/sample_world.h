#pragma once
// A small TARN world in a directory, for the run command and for tests:
//   <root>/tarn/    TARN.EXE (an empty stand-in), PLAYER.DAT, INFO.1,
//                   MARRAGE.DAT, MARBARD.DAT, 3RDPARTY.DAT, LOGNOW.TXT
//   <root>/casino/  TGCASINO (a copy of the program), TGCEDIT when it was
//                   built beside it, CASINO.DAT and TGCEDIT.CFG
#include <string>
#include <vector>

#include "casino/records/host_player.h"
#include "casino/records/node_info.h"
#include "platform/system/clock.h"

struct SampleWorld {
  std::string Root;       // with a trailing "/"
  std::string TarnDir;    // Root + "tarn/"
  std::string CasinoDir;  // Root + "casino/"
  std::string Program;    // CasinoDir + "TGCASINO"
};

// The eight players of the sample world, record 0 first. Record 4 is the
// sysop's character, record 5 carries damaged statistics for the repairs.
std::vector<HostPlayer> SamplePlayers();

// The INFO file TARN would write for a player on a node.
NodeInfo SampleNodeInfo(uint8_t recordNumber, const std::string& callerName, bool local);

// Makes (or remakes) the world under root. program is the TGCASINO binary
// to copy into the casino directory; empty copies nothing.
SampleWorld MakeSampleWorld(const std::string& root, const std::string& program);

// Readies a world made before for another visit: what the players won and
// the day book stay, node 1's INFO file is written afresh (a visit uses up
// its minutes), what a visit left behind goes, and the program is copied in.
SampleWorld RefreshSampleWorld(const std::string& root, const std::string& program);

// The paths of a world under root, which must exist; nothing is changed.
SampleWorld SampleWorldPaths(const std::string& root);

// Starts a new day in a world made before: the day book, its backup, its
// date and the report go, so every player may visit again; the players keep
// what they won and the jackpot stays.
void StartSampleDay(const SampleWorld& world);

// What the run command tells a newcomer once the sample world's first
// player has used up the day's visits (the refusal screen itself says
// nothing of how to go on): the limit, and how to start a new day. Empty
// while visits are left, or when the day book is not from today.
std::string SampleVisitLimitNote(const SampleWorld& world, const DateTime& today);

// The sample world's visits per player and day: the most the module allows.
inline constexpr uint8_t SampleVisitsPerDay = 20;

// Writes INFO.<node> for the given player of the sample world.
void WriteSampleInfo(const SampleWorld& world, int node, uint8_t recordNumber, bool local);
