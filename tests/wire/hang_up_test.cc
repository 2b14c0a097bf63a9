// A caller who hangs up in the middle of a round, or a visit told to end by
// SIGHUP or SIGTERM: the round is settled and saved before the visit ends,
// and nobody waits through a pause for a caller who is gone.
#include <signal.h>

#include <gtest/gtest.h>

#include "common/text_files.h"
#include "platform/door/signal_pipe.h"
#include "tests/wire/wire_harness.h"

namespace {

struct RoundCase {
  const char* name;
  std::string keys;             // from the visit's start to the key that starts the round
  size_t pauseAfterLastKey;     // the hang-up comes during this pause after it (1: the first)
  const char* shownBefore;      // what the caller has seen by then
  std::deque<uint32_t> below;   // the random draws of the round
  int32_t goldAfter;            // Gareth came with 50,000
  int32_t wonLost;
  int32_t jackpotAfter;         // the sample world's is 100,000
  const char* winnerAfter;      // the jackpot's winner in CASINO.DAT
};

const char* const NoWinner = "** No Winner yet";

// The deck is new-ordered with two cards swapped: 52 and 29 give the dealer
// 8 and King (18, he holds) against the player's two Kings; 52 and 21 give
// him 6 and King (16), and he draws a Queen and busts.
const RoundCase kRounds[] = {
    {"blackjack after Stand", "\r\r\r410\rS", 1, "Your hand is worth", {51, 28}, 50'010, 10,
     100'000, NoWinner},
    {"blackjack in the dealer's play", "\r\r\r410\rS", 2, "It is the dealer's turn", {51, 20},
     50'010, 10, 100'000, NoWinner},
    // The coin fed stays in the jackpot; a jackpot hit names its winner.
    {"slots in the reel animation", "\r\r\r3IP", 4, "\xDB\xDB", {0, 0, 3, 1}, 50'475, 475,
     100'025, NoWinner},
    {"slots hitting the jackpot, in the reel animation", "\r\r\r3IP", 4, "\xDB\xDB", {0, 0, 0, 0},
     150'000, 100'000, 100'025, "Gareth the Bold"},
    {"roulette in the yank", "\r\r\r110\rS", 1, "great big yank", {}, 50'010, 10, 100'000,
     NoWinner},
};

enum class Ending { LineDrops, Sighup, Sigterm };
const char* NameOf(Ending e) {
  return e == Ending::LineDrops ? "line drops" : e == Ending::Sighup ? "SIGHUP" : "SIGTERM";
}

// A signal raised by an earlier test and never read must not end this one.
void DrainSignals(int fd) {
  char buf[64];
  while (::read(fd, buf, sizeof buf) > 0) {
  }
}

TEST(HangUpMidRound, TheRoundIsSettledAndSavedAndNoPauseIsSatThrough) {
  int signals = DoorSignalFd();
  for (const RoundCase& round : kRounds) {
    for (Ending ending : {Ending::LineDrops, Ending::Sighup, Ending::Sigterm}) {
      SCOPED_TRACE(std::string(round.name) + ", " + NameOf(ending));
      DrainSignals(signals);
      VisitWorld world;
      WireVisit v(LineKind::Tcp, round.keys);
      v.signalFd = signals;
      v.random.below = round.below;
      v.random.unit = {0.75};

      size_t pausesAfterKeys = 0;
      int64_t sleptAtEnd = -1;
      bool shown = false;
      v.watched.OnSleep = [&](int64_t ms) {
        if (v.waiter.KeysTyped() < round.keys.size() || sleptAtEnd >= 0) return;
        if (++pausesAfterKeys < round.pauseAfterLastKey) return;
        shown = v.reader.WaitFor(round.shownBefore);
        sleptAtEnd = v.clock.SleptMs() + ms;  // this pause is already under way
        if (ending == Ending::LineDrops) v.line.HangUp();
        if (ending == Ending::Sighup) raise(SIGHUP);
        if (ending == Ending::Sigterm) raise(SIGTERM);
      };
      WriteSampleInfo(world.w, 1, Gareth, false);
      ino_t infoBefore = world.Inode(world.Tarn("INFO.1"));

      EXPECT_EQ(v.Run(world, {}, /*writeInfo=*/false), 1);
      ASSERT_GE(sleptAtEnd, 0) << "the round never reached its pause";
      EXPECT_TRUE(shown);
      EXPECT_EQ(v.clock.SleptMs(), sleptAtEnd) << "a pause after the end";
      EXPECT_EQ(world.PlayerOnDisk(Gareth).GoldInHand, round.goldAfter);
      ASSERT_EQ(world.DayBook().size(), 1u);
      EXPECT_EQ(world.DayBook()[0].GoldWonLost, round.wonLost);
      EXPECT_EQ(world.Config().JackpotAmount, round.jackpotAfter);
      EXPECT_EQ(world.Config().JackpotWinner, round.winnerAfter);
      EXPECT_NE(world.Inode(world.Tarn("INFO.1")), infoBefore) << "INFO.1 not written back";
      EXPECT_EQ(ReadTextLines(SystemFileSystem(), world.Tarn("INFO.1")).size(), 14u);
    }
  }
}

}  // namespace
