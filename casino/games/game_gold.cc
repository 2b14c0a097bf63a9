#include "casino/games/game_gold.h"

#include <algorithm>
#include <limits>

#include "casino/games/game_text.h"
#include "common/format.h"
#include "common/output.h"
#include "common/screen.h"
#include "common/tally.h"

namespace {

// GoldWonLost is a 32-bit tally over a whole day of play; it saturates
// rather than wrap.
void AddWonLost(Casino& c, int64_t delta) {
  int64_t sum = static_cast<int64_t>(c.Player.GoldWonLost) + delta;
  sum = std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(),
                            std::numeric_limits<int32_t>::max());
  c.Player.GoldWonLost = static_cast<int32_t>(sum);
}

}  // namespace

int32_t CreditGold(Casino& c, int64_t payout) {
  // No gain above the ceiling can survive the cap, so the 32-bit gain loses
  // nothing by being cut to it first.
  int32_t gain = static_cast<int32_t>(std::clamp<int64_t>(payout, 0, GoldCeiling));
  int32_t credited = UpdateTally(c.Host.Player.GoldInHand, gain, GoldCeiling);
  c.Host.Player.GoldInHand += credited;
  AddWonLost(c, credited);
  return credited;
}

void TakeGold(Casino& c, int32_t amount) {
  c.Host.Player.GoldInHand -= amount;
  AddWonLost(c, -static_cast<int64_t>(amount));
}

std::string GroupedLoss(int32_t wonLost) {
  return FormatGroupedWide(-static_cast<int64_t>(wonLost));
}

void ShowGoldWonLost(Casino& c) {
  Screen& s = c.screen;
  int32_t wonLost = c.Player.GoldWonLost;
  if (wonLost >= 0) {
    ShowLine(s, "  `!You have `@WON `$" + FormatGrouped(wonLost) + " `%Gold `!so far today.");
  } else {
    ShowLine(s, "  `!You have `@LOST `$" + GroupedLoss(wonLost) + " `%Gold `!so far today.");
  }
  NewLines(s, 1);
  DelayMs(s, 3000);
}
