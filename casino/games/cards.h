#pragma once
// The Blackjack table's cards: a fresh ordered deck, the 104-swap shuffle,
// dealing from the end of a set, and the table's own hand values (an ace is
// one point except in a two-card natural).
#include <array>
#include <string>

#include "platform/system/random.h"

struct Card {
  int Rank = 1;  // 1 Ace, 2..10, 11 Jack, 12 Queen, 13 King
  int Suit = 0;  // 0 Hearts, 1 Spades, 2 Diamonds, 3 Clubs
};

// Positions 1..Count live in Cards[0..Count-1]; cards leave from the end.
struct CardSet {
  int Count = 0;
  std::array<Card, 52> Cards{};
};

inline constexpr int DeckSize = 52;

extern const char* const RankNames[14];  // by rank, index 0 unused
extern const char* const SuitNames[4];

// Rank 1 in suits 0 to 3, then rank 2, ... rank 13: (r, s) at (r-1)*4+s+1.
CardSet NewDeck();
// Re-seeds the generator, then swaps two uniformly picked positions 104 times.
void ShuffleDeck(CardSet& deck, Random& random);
// Moves n cards, one at a time, from the end of one set to the end of another.
void DealCards(CardSet& from, CardSet& to, int n);
int HandValue(const CardSet& hand);
// "  <rank> of <suit> " for each card in hand order.
std::string CardList(const CardSet& hand);
