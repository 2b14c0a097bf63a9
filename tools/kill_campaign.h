#pragma once
// Nodes that die: rounds of simultaneous real visits on one sample world,
// some of them killed with SIGKILL at random moments, each round followed
// by the checks a sysop whose machine lost power would make: every
// PLAYER.DAT record whole and either as it was or as a finished write left
// it (a survivor's exactly as its screens said), every other byte unchanged,
// the day book and its backup whole, the module's files whole, the jackpot
// holding every coin a survivor fed and none a player kept; then two
// cleaning visits, after which no lock or temporary file is left, and a
// round of later visits that finds nothing to wait for.
#include <cstdint>
#include <set>
#include <string>
#include <vector>

// After a first round nobody is killed in, each cycle runs Rounds rounds in
// which KillPercent of the visits are killed, then one in which all are,
// then the cleaning visits and their checks; a round of later visits ends
// it.
struct CampaignOptions {
  int Cycles = 3;
  int Rounds = 1;
  int KillPercent = 50;
  uint32_t Seed = 1;        // the kill moments follow from it
  // Nodes on several machines over the same directories: each visit runs
  // as one of these hosts in turn (HostVisit::HostName), and every host
  // runs the cleaning visits, since only a host can see its own dead
  // writers. Empty: every node on this machine.
  std::vector<std::string> Hosts;
};

struct CampaignReport {
  int Visits = 0;
  int Killed = 0;
  // Locks a node was killed between creating and naming its owner in: by
  // design they keep the timed rule, so a later visit waits for them once.
  int OwnerlessLocks = 0;
  int LeftoverTemporaries = 0;  // found before the cleaning visits
  int LeftoverLocks = 0;        // the same, lock files
  // The hosts named by what the dead left: the owners of the locks, the
  // writers of the temporary files (by their names' host tags).
  std::set<std::string> LeftByHosts;
  double CleaningVisitMs = 0;   // the slowest cleaning visit
  double LaterRoundMs = 0;      // the slowest later visit
  // Visits that lived the lock-break time or longer: each waited out a lock
  // (on several hosts, a lock another host's dead node left keeps the
  // timed rule).
  int BreakTimeWaits = 0;
  std::vector<std::string> Faults;  // every failed check, in words
};

// Runs the campaign in a sample world made under root (which must exist)
// with the TGCASINO binary program.
CampaignReport RunKillCampaign(const std::string& root, const std::string& program,
                               const CampaignOptions& options);
