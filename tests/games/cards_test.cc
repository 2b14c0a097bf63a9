/*
 * Checks the card helpers the games build on: deck order, shuffling, dealing, hand values and card
 * names. Scripted random draws make the shuffle's result predictable, and the deck is treated as a
 * stack whose last card is dealt first.
 */
#include "casino/games/cards.h"
#include "tests/games/game_fixture.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// Appends in the given order, relying on a new CardSet starting with a Count of 0.
CardSet Hand(std::vector<Card> cards) {
  CardSet hand;
  for (const Card& card : cards) hand.Cards[hand.Count++] = card;
  return hand;
}

TEST(Cards, NewDeckIsOrderedByRankThenSuit) {
  CardSet deck = NewDeck();
  ASSERT_EQ(deck.Count, 52);
  for (int rank = 1; rank <= 13; ++rank) {
    for (int suit = 0; suit < 4; ++suit) {
      // Four suits to a rank: rank 13, suit 3 is at 12 * 4 + 3 = 51, the last position.
      const Card& card = deck.Cards[(rank - 1) * 4 + suit];
      EXPECT_EQ(card.Rank, rank);
      EXPECT_EQ(card.Suit, suit);
    }
  }
}

TEST(Cards, ShuffleReseedsThenMakes104SwapsOfUniformPositions) {
  FakeRandom random;
  // Scripts the draws so that the King of Clubs is dealt first and the Ace of Hearts second, which
  // puts them at positions 51 and 50.
  random.below = StackDeck({{13, 3}, {1, 0}});
  CardSet deck = NewDeck();
  ShuffleDeck(deck, random);
  EXPECT_EQ(random.reseeds, 1);
  // Two draws for each of the 104 swaps.
  EXPECT_TRUE(random.below.empty());  // exactly 208 draws
  EXPECT_EQ(deck.Cards[51].Rank, 13);
  EXPECT_EQ(deck.Cards[51].Suit, 3);
  EXPECT_EQ(deck.Cards[50].Rank, 1);
  // A set drops duplicates, so 52 entries prove that no card was lost or doubled.
  std::set<std::pair<int, int>> seen;
  for (int i = 0; i < deck.Count; ++i) seen.insert({deck.Cards[i].Rank, deck.Cards[i].Suit});
  EXPECT_EQ(seen.size(), 52u);
}

TEST(Cards, DealingTakesFromTheEndAndAppends) {
  CardSet deck = NewDeck();
  CardSet hand;
  DealCards(deck, hand, 2);
  EXPECT_EQ(deck.Count, 50);
  ASSERT_EQ(hand.Count, 2);
  EXPECT_EQ(hand.Cards[0].Rank, 13);  // King of Clubs, position 52
  EXPECT_EQ(hand.Cards[0].Suit, 3);
  EXPECT_EQ(hand.Cards[1].Suit, 2);   // King of Diamonds
  CardSet empty;
  DealCards(empty, hand, 1);          // nothing to deal: nothing moves
  EXPECT_EQ(hand.Count, 2);
}

TEST(Cards, HandValues) {
  struct Case {
    std::vector<Card> cards;
    int value;
  } cases[] = {
      {{{1, 0}, {13, 1}}, 21},          // a natural
      {{{12, 2}, {1, 3}}, 21},          // either order
      {{{1, 0}, {10, 1}}, 21},
      {{{13, 0}, {5, 1}, {1, 2}}, 16},  // the ace is one point outside a natural
      {{{1, 0}, {1, 1}}, 2},
      {{{1, 0}, {5, 1}}, 6},
      {{{11, 0}, {12, 1}}, 20},
      {{{9, 0}, {7, 1}, {6, 2}}, 22},
      {{}, 0},
  };
  // An ace counts 11 only beside a ten-point card in a hand of two; otherwise it is 1, so King,
  // Five and Ace make 16.
  for (const Case& k : cases) EXPECT_EQ(HandValue(Hand(k.cards)), k.value) << CardList(Hand(k.cards));
}

TEST(Cards, CardListNamesEachCard) {
  // Each name has two spaces before it and one after, hence three between cards.
  EXPECT_EQ(CardList(Hand({{1, 0}, {12, 2}})), "  Ace of Hearts   Queen of Diamonds ");
  EXPECT_EQ(CardList(Hand({{7, 1}, {10, 3}})), "  Seven of Spades   Ten of Clubs ");
}

}  // namespace
