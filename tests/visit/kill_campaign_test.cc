// Nodes killed with SIGKILL at random moments of real visits, several at
// once on one world: nothing a sysop would miss after a power cut. The
// checks are the campaign's own (tools/kill_campaign.h); a bigger campaign
// is bench/kill_campaign_bench.
#include <gtest/gtest.h>

#include <random>

#include "tests/support/fakes.h"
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
