/*
 * Builds, shuffles and deals card sets and adds up their points. A set works as a stack with its
 * top at Count: NewDeck fills one, ShuffleDeck reorders it in place, and DealCards moves cards
 * from one top to another.
 */
#include "casino/games/cards.h"

#include <utility>

const char* const RankNames[14] = {"",     "Ace",   "Two",  "Three", "Four",  "Five", "Six",
                                   "Seven", "Eight", "Nine", "Ten",   "Jack",  "Queen", "King"};
const char* const SuitNames[4] = {"Hearts", "Spades", "Diamonds", "Clubs"};

CardSet NewDeck() {
  CardSet deck;
  for (int rank = 1; rank <= 13; ++rank) {
    for (int suit = 0; suit < 4; ++suit) deck.Cards[deck.Count++] = Card{rank, suit};
  }
  return deck;
}

void ShuffleDeck(CardSet& deck, Random& random) {
  random.Reseed();
  for (int swap = 0; swap < 2 * DeckSize; ++swap) {
    // Positions are picked from all 52 places whatever Count is, so this needs a full deck.
    // Picking one place twice leaves it as it was.
    uint32_t first = random.Below(DeckSize);
    uint32_t second = random.Below(DeckSize);
    std::swap(deck.Cards[first], deck.Cards[second]);
  }
}

void DealCards(CardSet& from, CardSet& to, int n) {
  // Stops early, without a report, when the source is empty or the target full.
  for (; n > 0 && from.Count > 0 && to.Count < DeckSize; --n) {
    to.Cards[to.Count++] = from.Cards[--from.Count];
  }
}

namespace {

int Points(const Card& card) { return card.Rank >= 10 ? 10 : card.Rank; }

}  // namespace

int HandValue(const CardSet& hand) {
  int value = 0;
  for (int i = 0; i < hand.Count; ++i) value += Points(hand.Cards[i]);
  if (hand.Count >= 2) {
    const Card& a = hand.Cards[0];
    const Card& b = hand.Cards[1];
    // Ace and King give 1 + 10 + 10 = 21, while Ace and Nine stay at 10. The pair tested is the
    // first two cards, however many follow.
    bool natural = (a.Rank == 1 && Points(b) == 10) || (b.Rank == 1 && Points(a) == 10);
    if (natural) value += 10;
  }
  return value;
}

std::string CardList(const CardSet& hand) {
  std::string list;
  for (int i = 0; i < hand.Count; ++i) {
    const Card& card = hand.Cards[i];
    list += std::string("  ") + RankNames[card.Rank] + " of " + SuitNames[card.Suit] + " ";
  }
  return list;
}
