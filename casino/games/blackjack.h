#pragma once
// The Blackjack table (hall key 4): a bet from the gold in hand, then games
// against a dealer who draws to 16, until the player leaves the table.
#include "casino/core/casino.h"

void PlayBlackjack(Casino& c);
