// Nodes killed with SIGKILL at random moments of real visits, several at
// once on one world: nothing a sysop would miss after a power cut. The
// checks are the campaign's own (tools/kill_campaign.h); a bigger campaign
// is bench/kill_campaign_bench.
#include <gtest/gtest.h>

#include <random>
#include <set>

#include "tests/support/fakes.h"
#include "tools/host_sim.h"
#include "tools/kill_campaign.h"

namespace {

TEST(KillCampaign, SurvivorsAndFilesAreWholeAndNothingIsLeftToWaitFor) {
  CampaignOptions options;
  options.Seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(options.Seed));
  TempDir root;
  CampaignReport r = RunKillCampaign(root.str(), TGC_BINARY_DIR "/TGCASINO", options);
  for (const std::string& fault : r.Faults) ADD_FAILURE() << fault;
  EXPECT_GT(r.Killed, 0) << "the campaign killed nobody";
}

}  // namespace

namespace {

// Nodes on three machines over one TARN directory and one module directory
// (as over NFS): each visit runs under a host name of its own, in a UTS
// namespace (`unshare -u`), the nodes killed at random moments as above.
// No host takes another's process ids for its own: its dead nodes' locks
// keep the timed rule elsewhere, and only the host itself removes its dead
// writers' temporary files. The checks are the same.
TEST(KillCampaign, ThreeHostsOnOneDirectoryKeepEveryFileWhole) {
  if (std::string why = WhyNoOtherHosts(); !why.empty())
    GTEST_SKIP() << "nodes of other hosts cannot be run here: " << why;
  CampaignOptions options;
  options.Seed = std::random_device{}();
  options.Cycles = 2;
  options.Hosts = {"bbs-north", "bbs-south", "bbs-west"};
  SCOPED_TRACE("seed " + std::to_string(options.Seed));
  TempDir root;
  CampaignReport r = RunKillCampaign(root.str(), TGC_BINARY_DIR "/TGCASINO", options);
  for (const std::string& fault : r.Faults) ADD_FAILURE() << fault;
  EXPECT_GT(r.Killed, 0) << "the campaign killed nobody";
  // What the dead left was theirs: every node ran as one of the three.
  const std::set<std::string> hosts(options.Hosts.begin(), options.Hosts.end());
  for (const std::string& host : r.LeftByHosts)
    EXPECT_TRUE(hosts.contains(host)) << "left by host " << host;
}

}  // namespace
