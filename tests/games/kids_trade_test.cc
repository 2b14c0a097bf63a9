/*
 * Runs the sale of children for gems with typed offers and checks the transcript, the player in
 * memory and both record files. The stored fields are set first, then Open, then the keys, then
 * TradeKidsForGems. Completed sales and refusals are table-driven: a sale must change just the
 * fields it names, a refusal must leave both files as they were. Single tests cover a player
 * without children, repeated sales, full day tallies and the look of the offer screen.
 */
#include "casino/games/kids_trade.h"
#include "common/screen.h"
#include "tests/games/service_world.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using ::testing::HasSubstr;
using ::testing::Not;

const char* const Cancelled = "\n\n  This Kids Trade transaction has been cancelled.\n\n";

// The name labels the test; limit, children and gems are the state before the sale.
struct Sale {
  const char* name;
  int16_t limit, children, gems;
  std::string typed;
  int32_t sold, paid;  // children taken, gems paid
  std::vector<std::string> shown;
};

// A child is worth 25 gems. An offer of 600 with a limit of 500 is cut to 500 and pays 500 * 25 =
// 12,500. A pouch may be filled to exactly 32,000: 31,000 + 40 * 25 still goes through.
const std::vector<Sale> Sales = {
    {"OfferAboveTheLimitIsCutToIt", 500, 1'000, 0, "600", 500, 12'500,
     {"  # of Kids offered by player:    500\n"
      "  Amount of Gems they are worth:  12,500\n"
      "  You currently have 0 Gems.\n\n"
      "  Lady Morwen takes 500 Kids from you.\n"
      "  Then she hands you 12,500 Gems in a pouch.\n\n"
      "  You now have 12,500 Gems, and \n"
      "  your family has dropped to 500 Kids.\n\n"
      "  You have sold 500 Kids so far today.\n\n"}},
    {"SaleEndingAtExactly32000Gems", 500, 60, 31'000, "40", 40, 1'000,
     {"  You now have 32,000 Gems, and \n  your family has dropped to 20 Kids.\n"}},
    {"AllChildrenOnHand", 3, 3, 10, "3", 3, 75,
     {"  You can only sell up to 3 Children.\n",
      "  You now have 85 Gems, and \n  your family has dropped to 0 Kids.\n"}},
};

class KidsSale : public ::testing::TestWithParam<Sale> {};

TEST_P(KidsSale, PaysGemsAndWritesBothRecords) {
  const Sale& k = GetParam();
  ServiceWorld w;
  w.t.c.Config.MaxKidsPerDay = k.limit;
  w.Host(AtChildren, 2, k.children);
  w.Host(AtGems, 2, k.gems);
  w.Day(AtKidsSold, 2, 0);
  w.Open();
  w.Type(k.typed + "\r");

  TradeKidsForGems(w.t.c);

  const int32_t gems = k.gems + k.paid;
  const int32_t children = k.children - k.sold;
  EXPECT_EQ(w.t.c.Host.Player.Gems, gems);
  EXPECT_EQ(w.t.c.Host.Player.Children, children);
  EXPECT_EQ(w.t.c.Player.KidsSold, k.sold);
  EXPECT_EQ(w.t.c.Player.GemsReceived, k.paid);
  size_t from = 0;
  // Each line is searched for after the end of the one before, which checks the order too. If one
  // is missing, the search position stays put and the later lines are still checked.
  for (const std::string& line : k.shown) {
    size_t at = w.Transcript().find(line, from);
    EXPECT_NE(at, std::string::npos) << "missing, or out of order: " << line;
    if (at != std::string::npos) from = at + line.size();
  }
  EXPECT_THAT(w.Transcript(), Not(HasSubstr("cancelled")));
  // The whole file is compared, so a stray change to another field or to another player's record
  // fails as well.
  EXPECT_EQ(w.PlayerFile(), w.PlayerFileWith({{AtGems, 2, gems}, {AtChildren, 2, children}}));
  EXPECT_EQ(w.DayFile(), w.DayFileWith({{AtKidsSold, 2, k.sold}, {AtGemsReceived, 2, k.paid}}));
}

INSTANTIATE_TEST_SUITE_P(Cases, KidsSale, ::testing::ValuesIn(Sales),
                         [](const auto& info) { return std::string(info.param.name); });

// The typed and echoed texts are kept apart because the input takes only so many characters.
struct Refusal {
  const char* name;
  int16_t children, gems;
  std::string typed, echoed;
  std::string shown;  // ends with the cancellation
};

// The input stops at 10 characters, so "-1234567890" loses its last digit. 2200000000 fits in 10
// but is beyond a signed 32-bit number, and is refused like zero. 41 children would bring 1,025
// gems, and 31,000 + 1,025 passes the 32,000 limit by 25. The cut to the daily limit comes before
// the check against the children on hand: 9999 becomes 500, which is still more than 10.
const std::vector<Refusal> Refusals = {
    {"Negative", 100, 0, "-5", "-5",
     "-5\n\n  That amount is Zero or Negative, and is unacceptable.  \n"},
    {"Zero", 100, 0, "0", "0", "0\n\n  That amount is Zero or Negative, and is unacceptable.  \n"},
    {"Letters", 100, 0, "abc", "abc",
     "abc\n\n  That amount is Zero or Negative, and is unacceptable.  \n"},
    {"ElevenCharacters", 100, 0, "-1234567890", "-123456789",
     "-123456789\n\n  That amount is Zero or Negative, and is unacceptable.  \n"},
    {"PastTwoBillion", 100, 0, "2200000000", "2200000000",
     "2200000000\n\n  That amount is Zero or Negative, and is unacceptable.  \n"},
    {"PouchFullBy25Gems", 100, 31'000, "41", "41",
     "  # of Kids offered by player:    41\n"
     "  Amount of Gems they are worth:  1,025\n"
     "  You currently have 31,000 Gems.\n\n"
     "  Sorry, but your Pouch can't hold that many Gems.\n"},
    {"Already32000Gems", 100, 32'000, "1", "1",
     "  You currently have 32,000 Gems.\n\n"
     "  \"Problem detected. You already have 32,000+ Gems.\n"},
    {"MoreThan32000Gems", 100, 32'005, "1", "1", "  \"Problem detected. You already have 32,000+ Gems.\n"},
    {"MoreChildrenThanOnHand", 10, 0, "11", "11",
     "  # of Kids offered by player:    11\n"
     "  Amount of Gems they are worth:  275\n"
     "  You currently have 0 Gems.\n\n"
     "  Sorry, but you don't have that many Kids to sell.\n"},
    {"LimitCutStillMoreThanOnHand", 10, 0, "9999", "9999",
     "  # of Kids offered by player:    500\n"
     "  Amount of Gems they are worth:  12,500\n"},
};

class KidsRefusal : public ::testing::TestWithParam<Refusal> {};

TEST_P(KidsRefusal, ShowsTheReasonAndChangesAndWritesNothing) {
  const Refusal& k = GetParam();
  ServiceWorld w;
  w.Host(AtChildren, 2, k.children);
  w.Host(AtGems, 2, k.gems);
  // The tallies start above zero so that a refusal that cleared them would be noticed, not just
  // one that added to them.
  w.Day(AtKidsSold, 2, 7);
  w.Day(AtGemsReceived, 2, 175);
  w.Open();
  w.Type(k.typed + "\r");

  TradeKidsForGems(w.t.c);

  EXPECT_THAT(w.Transcript(), HasSubstr("] : " + k.echoed + "\n"));
  EXPECT_THAT(w.Transcript(), HasSubstr(k.shown));
  EXPECT_THAT(w.Transcript(), HasSubstr(Cancelled));
  // The cancellation must be the last thing printed.
  EXPECT_TRUE(w.Transcript().ends_with(Cancelled));
  EXPECT_THAT(w.Transcript(), Not(HasSubstr("Lady Morwen takes")));
  EXPECT_EQ(w.t.c.Host.Player.Children, k.children);
  EXPECT_EQ(w.t.c.Host.Player.Gems, k.gems);
  EXPECT_EQ(w.t.c.Player.KidsSold, 7);
  EXPECT_EQ(w.t.c.Player.GemsReceived, 175);
  // The files must match their earlier contents byte for byte.
  EXPECT_EQ(w.PlayerFile(), w.playerFileBefore);
  EXPECT_EQ(w.DayFile(), w.dayFileBefore);
}

INSTANTIATE_TEST_SUITE_P(Cases, KidsRefusal, ::testing::ValuesIn(Refusals),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(KidsTrade, PlayerWithoutChildrenIsNeverAsked) {
  ServiceWorld w;
  w.Open();
  // No keys: asking for an offer would run out of the script.
  TradeKidsForGems(w.t.c);
  // The full transcript is compared, which also shows that this way out prints no cancellation
  // message.
  EXPECT_EQ(w.Transcript(),
            "\n"
            "  Lady Morwen will buy Kids for 25 Gems per Child.\n"
            "  You can only sell up to 500 Children.\n"
            "\n"
            "  You suddenly remember you don't have any kids, so you \n"
            "  apologize for wasting her time, and quickly leave.\n"
            "\n"
            "\n");
  EXPECT_EQ(w.PlayerFile(), w.playerFileBefore);
  EXPECT_EQ(w.DayFile(), w.dayFileBefore);
}

// The limit holds for one sale and is not reduced by what was sold earlier in the day. Two sales
// of 500 turn 3 sold into 1,003 and 100 gems into 25,100, and leave 200 of 1,200 children.
TEST(KidsTrade, TwoSalesOfTheLimitInOneVisitBothGoThrough) {
  ServiceWorld w;
  w.Host(AtChildren, 2, 1'200);
  w.Host(AtGems, 2, 100);
  w.Day(AtKidsSold, 2, 3);
  w.Day(AtGemsReceived, 2, 75);
  w.Open();
  // Both offers are queued at once; each sale reads up to its own Enter.
  w.Type("500\r500\r");

  TradeKidsForGems(w.t.c);
  TradeKidsForGems(w.t.c);

  EXPECT_THAT(w.Transcript(), HasSubstr("  You have sold 503 Kids so far today.\n"));
  EXPECT_THAT(w.Transcript(), HasSubstr("  You have sold 1003 Kids so far today.\n"));
  EXPECT_THAT(w.Transcript(), HasSubstr("  You now have 25,100 Gems, and \n"
                                        "  your family has dropped to 200 Kids.\n"));
  EXPECT_EQ(w.PlayerFile(), w.PlayerFileWith({{AtGems, 2, 25'100}, {AtChildren, 2, 200}}));
  EXPECT_EQ(w.DayFile(),
            w.DayFileWith({{AtKidsSold, 2, 1'003}, {AtGemsReceived, 2, 25'075}}));
}

// Several visits a day, each selling a pouch's worth, can carry the day's
// 16-bit tallies past their top; they stop there rather than turn negative.
TEST(KidsTrade, DayTalliesStopAtTheirSixteenBitTop) {
  ServiceWorld w;
  w.Host(AtChildren, 2, 1'000);
  // 32,700 + 500 and 30,000 + 12,500 both pass 32,767, so both tallies stop there. The sale itself
  // is not cut: the player still gets all 12,500 gems and gives up 500 children.
  w.Day(AtKidsSold, 2, 32'700);
  w.Day(AtGemsReceived, 2, 30'000);
  w.Open();
  w.Type("500\r");

  TradeKidsForGems(w.t.c);

  EXPECT_THAT(w.Transcript(), HasSubstr("  Then she hands you 12,500 Gems in a pouch.\n"));
  EXPECT_THAT(w.Transcript(), HasSubstr("  You have sold 32767 Kids so far today.\n"));
  EXPECT_EQ(w.PlayerFile(), w.PlayerFileWith({{AtGems, 2, 12'500}, {AtChildren, 2, 500}}));
  EXPECT_EQ(w.DayFile(), w.DayFileWith({{AtKidsSold, 2, 32'767}, {AtGemsReceived, 2, 32'767}}));
}

TEST(KidsTrade, OpeningAndOfferScreenAsTheCallerSeesIt) {
  ServiceWorld w;
  w.t.c.Config.MaxKidsPerDay = 250;
  w.Host(AtChildren, 2, 1'234);
  w.Open();
  // The script ends at the offer question.
  EXPECT_THROW(TradeKidsForGems(w.t.c), OutOfKeys);
  EXPECT_EQ(w.t.door.screen.Text(),
            "\n"
            "  Lady Morwen will buy Kids for 25 Gems per Child.\n"
            "  You can only sell up to 250 Children.\n"
            "\n"
            "    Sell how many Kids?  [You have 1,234.] :");
  EXPECT_EQ(w.t.door.screen.At(3, 2).Fg, LightMagenta);   // Lady Morwen
  // Column 36 of row 5 holds the first digit of 1,234.
  EXPECT_EQ(w.t.door.screen.At(36, 5).Fg, Yellow);        // the children
  // The current colour is checked because nothing has been typed yet that could show it.
  EXPECT_EQ(w.t.door.screen.Foreground(), LightGreen);    // what is typed
}

}  // namespace
