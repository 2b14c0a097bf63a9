#pragma once
// What the game tests share: a casino on the fakes with gold to play, the
// random script that stacks a Blackjack deck, and readers of what the caller
// saw.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "casino/games/cards.h"
#include "casino/records/host_player.h"
#include "common/markup.h"
#include "platform/terminal/cp437.h"
#include "tests/support/fakes.h"

// The shuffle draws two positions per swap. This script makes the first
// swaps bring the wanted cards to the end of the deck, in dealing order
// (dealer, dealer, player, player, then every later card), and pads the
// rest of the 104 swaps with swaps of a position with itself.
inline std::deque<uint32_t> StackDeck(const std::vector<Card>& dealtInOrder) {
  CardSet deck = NewDeck();
  std::deque<uint32_t> script;
  int target = DeckSize - 1;
  for (const Card& wanted : dealtInOrder) {
    int at = 0;
    while (deck.Cards[at].Rank != wanted.Rank || deck.Cards[at].Suit != wanted.Suit) ++at;
    std::swap(deck.Cards[at], deck.Cards[target]);
    script.push_back(static_cast<uint32_t>(at));
    script.push_back(static_cast<uint32_t>(target));
    --target;
  }
  while (script.size() < 2 * 2 * DeckSize) script.push_back(0);
  return script;
}

inline void AppendScript(std::deque<uint32_t>& to, const std::deque<uint32_t>& more) {
  to.insert(to.end(), more.begin(), more.end());
}

struct GameTest : ::testing::Test {
  TestCasino t;
  Casino& c = t.c;

  // PLAYER.DAT holds another player in record 0 and ours in record 1.
  void SetUp() override {
    HostPlayer other;
    other.Name = "Someone";
    other.GoldInHand = 777;
    c.Host.Player.Name = "Garath";
    c.Host.Player.RealName = "Garath Smith";
    c.Host.Player.GoldInHand = 1000;
    c.Host.Info.RecordNumber = 1;
    c.Host.Loaded = true;
    WriteBytes(PlayerFile(), EncodeHostPlayer(other) + EncodeHostPlayer(c.Host.Player));
    c.Player.GoldWonLost = 0;

    // The day book likewise: someone else's record, then ours.
    CasinoPlayer someone;
    someone.RealName = "Someone Else";
    someone.GoldWonLost = -55;
    c.Player.RealName = c.Host.Player.RealName;
    c.Player.PlayerName = c.Host.Player.Name;
    c.PlayerIndex = 1;
    WriteBytes(DayBook(), EncodeCasinoPlayer(someone) + EncodeCasinoPlayer(c.Player));
  }

  std::string DayBook() const { return t.module.file("TGCPLAY.DAT"); }
  CasinoPlayer InDayBook(int record) const {
    return DecodeCasinoPlayer(ReadBytes(DayBook()).substr(record * CasinoPlayerSize, CasinoPlayerSize));
  }

  std::string PlayerFile() const { return t.host.file("PLAYER.DAT"); }
  HostPlayer OnDisk(int record) const {
    return DecodeHostPlayer(ReadBytes(PlayerFile()).substr(record * HostPlayerSize, HostPlayerSize));
  }
  // What the game committed for our player, and that the other is untouched.
  void ExpectCommitted() {
    EXPECT_EQ(ReadBytes(PlayerFile()).size(), 2 * HostPlayerSize);
    EXPECT_EQ(OnDisk(1).GoldInHand, Gold());
    EXPECT_EQ(OnDisk(0).GoldInHand, 777);
    EXPECT_EQ(ReadBytes(DayBook()).size(), 2 * CasinoPlayerSize);
    EXPECT_EQ(InDayBook(1).GoldWonLost, WonLost());
    EXPECT_EQ(InDayBook(0).GoldWonLost, -55);
  }

  // A module text as the caller reads it: colour codes gone.
  std::string Plain(const std::string& marked) { return StripMarkup(c.screen, marked); }
  bool Saw(const std::string& marked) {
    return t.door.transcript.find(Plain(marked)) != std::string::npos;
  }
  size_t TimesSeen(const std::string& marked) {
    std::string text = Plain(marked);
    size_t n = 0;
    for (size_t at = t.door.transcript.find(text); at != std::string::npos;
         at = t.door.transcript.find(text, at + 1)) {
      ++n;
    }
    return n;
  }
  int32_t Gold() const { return c.Host.Player.GoldInHand; }
  int32_t WonLost() const { return c.Player.GoldWonLost; }
};

// A row of the virtual screen as a UTF-8 terminal shows it.
inline std::string Utf8(const std::string& cp437) { return Cp437ToUtf8(cp437); }
