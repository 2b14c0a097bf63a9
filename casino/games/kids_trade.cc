/*
 * Trades the player's children for gems at a fixed rate. TradeKidsForGems shows the terms and
 * turns away a player with no children; otherwise Sell asks for a number, checks it, and only then
 * changes and saves the records. Sell's result decides whether the cancellation line is added
 * after the reason for a refusal.
 */
#include "casino/games/kids_trade.h"

#include <cstdint>

#include "casino/core/player_database.h"
#include "casino/host/host_files.h"
#include "common/format.h"
#include "common/input.h"
#include "common/output.h"
#include "common/screen.h"
#include "common/tally.h"

namespace {

// Used for both the advertised price and the payment, so the two cannot drift apart.
constexpr int32_t GemsPerChild = 25;
// The day's tallies are 16-bit fields; over several visits a day they can
// reach their top, where they stop instead of wrapping negative.
constexpr int32_t DayTallyLimit = 32'767;

// Returns whether the sale went through; a refusal has shown its reason.
bool Sell(Casino& c) {
  Screen& s = c.screen;
  HostPlayer& p = c.Host.Player;
  ShowText(s, "    `!Sell how many Kids?  `#[`%You have `$" + FormatGrouped(p.Children) + "`%.`#] : `0");
  int32_t offer = ReadNumber(s);
  if (offer <= 0) {
    NewLines(s, 1);
    ShowLine(s, "  `@That amount is Zero or Negative, and is unacceptable.  ");
    return false;
  }
  // Too large an offer is cut down, not refused: with a limit of 5, typing 12 offers 5 children
  // for 125 gems. Cutting it before the multiplication also keeps a huge entry from overflowing
  // worth.
  if (offer > c.Config.MaxKidsPerDay) offer = c.Config.MaxKidsPerDay;
  int32_t worth = offer * GemsPerChild;
  NewLines(s, 1);
  ShowLine(s, "  `$# of Kids offered by player:    `@" + FormatGrouped(offer));
  ShowLine(s, "  `$Amount of Gems they are worth:  `#" + FormatGrouped(worth));
  ShowLine(s, "  `#You currently have `%" + FormatGrouped(p.Gems) + " `0Gems.");
  // Selling children the player does not have would leave a negative family.
  if (offer > p.Children) {
    NewLines(s, 1);
    ShowLine(s, "  `%Sorry, but you don't have that many `0Kids `%to sell.");
    return false;
  }
  if (p.Gems >= PointsCeiling) {
    NewLines(s, 1);
    ShowLine(s, "  `@\"Problem detected. `!You already have `032,000+ `$Gems.");
    return false;
  }
  // A sale is all or nothing. With room for 100 more gems, 4 children can be sold, but 5 would
  // bring 125 and are refused.
  if (p.Gems + worth > PointsCeiling) {
    NewLines(s, 1);
    ShowLine(s, "  `%Sorry, but your `0Pouch `%can't hold that many `0Gems.");
    return false;
  }
  // Every refusal lies above this point, so returning false leaves the records unchanged.
  // UpdateTally gives the amount to add, not the new total.
  int32_t paid = UpdateTally(p.Gems, worth, PointsCeiling);
  p.Gems = static_cast<int16_t>(p.Gems + paid);
  p.Children = static_cast<int16_t>(p.Children - offer);
  c.Player.GemsReceived = static_cast<int16_t>(
      c.Player.GemsReceived + UpdateTally(c.Player.GemsReceived, worth, DayTallyLimit));
  c.Player.KidsSold =
      static_cast<int16_t>(c.Player.KidsSold + UpdateTally(c.Player.KidsSold, offer, DayTallyLimit));
  // Gems and children are in the host's record and the day's tallies in the casino's, so both must
  // be saved. This is done before the sale is announced.
  CommitHostPlayer(c, Durability::OnDisk);
  SaveCasinoPlayer(c, Durability::OnDisk);
  NewLines(s, 1);
  ShowLine(s, "  `$Lady Morwen `!takes `$" + FormatGrouped(offer) + " `%Kids `!from you.");
  ShowLine(s, "  `!Then she hands you `$" + FormatGrouped(paid) + " `0Gems `!in a pouch.");
  NewLines(s, 1);
  ShowLine(s, "  `0You now have `$" + FormatGrouped(p.Gems) + " `%Gems, `0and ");
  ShowLine(s, "  `0your family has dropped to `$" + FormatGrouped(p.Children) + " `%Kids.");
  NewLines(s, 1);
  ShowLine(s, "  `!You have sold `$" + IntToText(c.Player.KidsSold) + " `0Kids `!so far today.");
  return true;
}

}  // namespace

void TradeKidsForGems(Casino& c) {
  Screen& s = c.screen;
  NewLines(s, 1);
  ShowLine(s, "  `#Lady Morwen `!will buy `0Kids `!for `%" + IntToText(GemsPerChild) + " `!Gems `%per `0Child.");
  ShowLine(s, "  `!You can only sell up to `$" + FormatGrouped(c.Config.MaxKidsPerDay) + " `%Children.");
  NewLines(s, 1);
  if (c.Host.Player.Children <= 0) {
    ShowLine(s, "  `0You suddenly remember you don't have any kids, so you ");
    ShowLine(s, "  `0apologize for wasting her time, and quickly leave.");
    NewLines(s, 1);
  } else if (!Sell(c)) {
    NewLines(s, 1);
    ShowLine(s, "  `0This `%Kids Trade `0transaction has been cancelled.");
  }
  NewLines(s, 1);
}
