/*
 * Plays scripted visits to the bank counter and checks the gold, the text the caller saw and the
 * player file left behind. A test sets fields of the starting record, opens the world, queues keys
 * and then calls VisitBank, which consumes the keys until the script leaves the counter. If the
 * keys run out first, VisitBank ends in OutOfKeys, which some tests use to stop at the counter.
 * Transfers change the record in memory; the file follows when the player leaves. Tables of cases
 * drive the allowed and refused amounts, while the single tests cover the screen, the keys and the
 * commit.
 */
#include "casino/games/bank.h"
#include "common/screen.h"
#include "tests/games/service_world.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// One visit: the gold at the start, the keys, and what must be true afterwards. A space in the
// keys answers the pause after a transaction, so "D W5\r " is a deposit refused without a
// question, its pause, a withdrawal of 5 and its pause.
struct BankCase {
  // Becomes the suffix of the googletest name, so it must be unique in the table and hold no
  // spaces or punctuation.
  const char* name;
  // Signed 32-bit amounts, so a large sum can wrap. 1,500,000,000 + 1,000,000,000 is
  // 2,500,000,000, and less 2^32 that is the -1,794,967,296 the refusal shows. A sum of
  // 2,100,000,000 still fits, and so meets the two billion limit instead.
  int32_t hand, bank;
  std::string keys;  // after the counter screen; "Q" is added to leave
  // Equal to the starting amounts after a refusal, except that negative gold in hand becomes 0
  // even then. From -50, withdrawing 10 leaves 10, not -40.
  int32_t handAfter, bankAfter;
  std::vector<std::string> shown;     // lines of the transcript, in order
  std::vector<std::string> notShown;  // texts that must not appear
};

// "\n" ends a shown line, so each expectation covers the line's whole text.
const std::vector<BankCase> Cases = {
    {"BankAtTwoBillionRefusesDepositWithoutAskingButWithdraws", 100, 2'000'000'000, "D W5\r ",
     105, 1'999'999'995,
     {"  D\n\n  NOTICE:  You already have Two Billion Gold in your account.\n"
      "  Therefore, no Gold deposits can be made at this time.\n",
      "  Withdraw how much Gold? 5\n\n    You WITHDREW 5 Gold Coins. \n"},
     {"Deposit how much"}},
    {"EmptyPouchRefusesDepositWithoutAsking", 0, 500, "D ", 0, 500,
     {"  \"Sorry, but your Gold pouch looks a mite empty.  Come back \n"
      "  another time when you actually have some money.\" \n"},
     {"Deposit how much"}},
    {"WithdrawalThatWrapsShowsTheNegativeSum", 1'500'000'000, 1'500'000'000, "W1000000000\r ",
     1'500'000'000, 1'500'000'000,
     {"  Withdraw how much Gold? 1000000000\n\n\n"
      "    WHOA!!  Gold in Hand would be:  -1,794,967,296 Gold Coins.\n\n"
      "    That amount would cause your TARN Gold in Hand to \n"
      "    go negative!!  Withdrawal request is cancelled.\n"},
     {"WITHDREW"}},
    {"WithdrawalOverTheLimitIsRefused", 1'900'000'000, 500'000'000, "W200000000\r ",
     1'900'000'000, 500'000'000,
     {"  Withdraw how much Gold? 200000000\n\n"
      "    WHOA!!  Gold in Hand would be:  2,100,000,000 Gold Coins.\n\n"
      "    Sorry that amount is not acceptable!   You can only have\n"
      "    2 Billion maximum in either TARN Gold account safely. \n"
      "    This situation causes some versions of TARN to crash. \n\n"
      "  Your Gold Withdrawal request is not allowed. \n"
      "  Please try again, and enter a valid amount. \n"},
     {"WITHDREW"}},
    {"WithdrawalUpToTheLimitIsAllowed", 1'900'000'000, 500'000'000, "W100000000\r ",
     2'000'000'000, 400'000'000, {"    You WITHDREW 100,000,000 Gold Coins. \n"}, {"WHOA"}},
    {"WholeBalanceMayBeWithdrawn", 10, 1234, "W1234\r ", 1244, 0,
     {"    You WITHDREW 1,234 Gold Coins. \n", "    You have 0 Gold in Bank. \n"}, {"HEY"}},
    {"MoreThanTheBalanceIsRefused", 10, 1234, "W1235\r ", 10, 1234,
     {"  HEY!  You don't have that much in your account! \n"}, {"WITHDREW"}},
    {"NegativeGoldInHandBecomesZeroBeforeAWithdrawal", -50, 1000, "W10\r ", 10, 990,
     {"    You WITHDREW 10 Gold Coins. \n"}, {}},
    {"RefusedWithdrawalStillClearsNegativeGoldInHand", -50, 1000, "W2000\r ", 0, 1000,
     {"  HEY!"}, {}},
    {"DepositMoves", 1000, 0, "D400\r ", 600, 400,
     {"  Deposit how much Gold? 400\n\n    You DEPOSITED 400 Gold Coins. \n"}, {}},
    {"DepositOfAllGoldInHand", 1000, 5, "D1000\r ", 0, 1005, {"    You DEPOSITED 1,000 Gold Coins. \n"}, {}},
    {"DepositMoreThanInHandIsRefused", 1000, 0, "D2100000000\r ", 1000, 0,
     {"    WHOA!!  You wanted to deposit 2,100,000,000 Gold Coins. \n"
      "    But, you only have 1,000 Gold in your pouch! \n\n"
      "  You are an IDIOT!!  Deposit Request Cancelled!! \n"},
     {"DEPOSITED"}},
    {"DepositThatWrapsShowsTheNegativeSum", 2'000'000'000, 1'900'000'000, "D1900000000\r ",
     2'000'000'000, 1'900'000'000,
     {"  Deposit how much Gold? 1900000000\n\n"
      "    WHOA!!  Gold in Bank would be:  -494,967,296 Gold Coins.\n\n"
      "    That amount would cause your TARN Bank account to \n"
      "    go negative!!  Deposit request is cancelled.\n"},
     {"DEPOSITED"}},
    {"DepositOverTheLimitIsRefused", 500'000'000, 1'900'000'000, "D200000000\r ", 500'000'000,
     1'900'000'000,
     {"  Deposit how much Gold? 200000000\n\n\n"
      "    WHOA!!  Gold in Bank would be:  2,100,000,000 Gold Coins.\n\n"
      "  Sorry that amount is not acceptable!   You can only have\n"
      "  2 Billion maximum in either TARN Gold account safely. \n"
      "    This situation causes some versions of TARN to crash. \n\n"
      "  Your Gold Deposit request is not allowed. \n"
      "  Please try again, and enter a valid amount. \n"},
     {"DEPOSITED"}},
    {"DepositUpToTheLimitIsAllowed", 500'000'000, 1'900'000'000, "D100000000\r ", 400'000'000,
     2'000'000'000, {"    You DEPOSITED 100,000,000 Gold Coins. \n"}, {"WHOA"}},
};

class BankTransfer : public ::testing::TestWithParam<BankCase> {};

TEST_P(BankTransfer, MovesOnlyAllowedGold) {
  const BankCase& k = GetParam();
  ServiceWorld w;
  // Fields are set before Open, so the record already holds them when the visit starts.
  w.Host(AtGoldInHand, 4, k.hand);
  w.Host(AtGoldInBank, 4, k.bank);
  w.Open();
  // The case's keys must end back at the counter, where Q is a choice. With a pause left
  // unanswered, Q would not be read as the choice to leave.
  w.Type(k.keys + "Q");

  VisitBank(w.t.c);

  EXPECT_EQ(w.t.c.Host.Player.GoldInHand, k.handAfter);
  EXPECT_EQ(w.t.c.Host.Player.GoldInBank, k.bankAfter);
  // The search resumes after the end of the last match, so the texts must appear in the listed
  // order and cannot overlap.
  size_t from = 0;
  for (const std::string& line : k.shown) {
    size_t at = w.Transcript().find(line, from);
    EXPECT_NE(at, std::string::npos) << "missing, or out of order: " << line;
    // EXPECT_NE does not stop the test, so a miss reaches this line. Adding to npos would wrap to
    // a small offset; keeping the old position lets the later lines still be checked properly.
    if (at != std::string::npos) from = at + line.size();
  }
  for (const std::string& text : k.notShown) EXPECT_THAT(w.Transcript(), Not(HasSubstr(text)));
  // The file must agree with the amounts in memory, and comparing all of it also catches a change
  // to some other field.
  EXPECT_EQ(w.PlayerFile(),
            w.PlayerFileWith({{AtGoldInHand, 4, k.handAfter}, {AtGoldInBank, 4, k.bankAfter}}));
  EXPECT_EQ(w.DayFile(), w.dayFileBefore);
  // A key left over means the visit ended earlier than the script assumed, for example because a
  // pause was missing.
  EXPECT_TRUE(w.t.door.keys.empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, BankTransfer, ::testing::ValuesIn(Cases),
                         [](const auto& info) { return std::string(info.param.name); });

// Every number question refuses bad input and leaves both fields alone.
struct BadAmount {
  const char* name;
  // Typed without the Enter, which CheckRefused adds. The entry shows ten characters at most in
  // these cases: of the eleven in -1234567890 the final 0 is dropped, and what remains is still
  // refused as negative.
  std::string typed;
  std::string echoed;   // what the line shows of it
  std::string refusal;  // the first line of the refusal
};

// The two large amounts lie on either side of 2,147,483,647, the largest signed 32-bit value.
// 2,200,000,000 is treated as zero, while 2,100,000,000 is taken as a number and fails against the
// balance.
const std::vector<BadAmount> BadWithdrawals = {
    {"Negative", "-5", "-5", "  \"Please enter a valid value!  We don't allow NEGATIVE \n"},
    {"Zero", "0", "0", "  You entered Zero.  Withdrawal request cancelled by customer.\n"},
    {"Letters", "abc", "abc", "  You entered Zero.  Withdrawal request cancelled by customer.\n"},
    {"ElevenCharacters", "-1234567890", "-123456789",
     "  \"Please enter a valid value!  We don't allow NEGATIVE \n"},
    {"PastTwoBillion", "2200000000", "2200000000",
     "  You entered Zero.  Withdrawal request cancelled by customer.\n"},
    {"PastTheBalance", "2100000000", "2100000000",
     "  HEY!  You don't have that much in your account! \n"},
};

// The same six inputs as for withdrawals, with the deposit's own wording. Here 2,100,000,000 is
// measured against the gold in hand, not the bank balance.
const std::vector<BadAmount> BadDeposits = {
    {"Negative", "-5", "-5", "  Please enter a valid value! \n"},
    {"Zero", "0", "0", "  You entered Zero. Deposit request cancelled by customer.\n"},
    {"Letters", "abc", "abc", "  You entered Zero. Deposit request cancelled by customer.\n"},
    {"ElevenCharacters", "-1234567890", "-123456789", "  Please enter a valid value! \n"},
    {"PastTwoBillion", "2200000000", "2200000000",
     "  You entered Zero. Deposit request cancelled by customer.\n"},
    {"PastGoldInHand", "2100000000", "2100000000",
     "    WHOA!!  You wanted to deposit 2,100,000,000 Gold Coins. \n"},
};

// Runs one bad amount through either question; the key picks the transaction and the question is
// the text expected before the echo.
void CheckRefused(char key, const BadAmount& bad, const char* question) {
  ServiceWorld w;
  // Gold in hand must be above zero and the bank below two billion, or a deposit is refused before
  // its question is asked.
  w.Host(AtGoldInHand, 4, 7'000);
  w.Host(AtGoldInBank, 4, 9'000);
  w.Open();
  w.Type(std::string(1, key) + bad.typed + "\r Q");

  VisitBank(w.t.c);

  // Joined into one text, so nothing may come between the question, the echoed amount and the
  // refusal except the line end and one blank line.
  EXPECT_THAT(w.Transcript(), HasSubstr(std::string(question) + bad.echoed + "\n\n" + bad.refusal));
  EXPECT_EQ(w.t.c.Host.Player.GoldInHand, 7'000);
  EXPECT_EQ(w.t.c.Host.Player.GoldInBank, 9'000);
  EXPECT_EQ(w.PlayerFile(), w.playerFileBefore);
  EXPECT_THAT(w.Transcript(), Not(HasSubstr("You WITHDREW")));
  EXPECT_THAT(w.Transcript(), Not(HasSubstr("You DEPOSITED")));
}

// A suite of its own, because googletest runs each TEST_P of a suite with all the parameters given
// to that suite. Sharing one with the deposits would mix the two tables.
class BadWithdrawal : public ::testing::TestWithParam<BadAmount> {};
TEST_P(BadWithdrawal, IsRefusedAndChangesNothing) {
  CheckRefused('W', GetParam(), "  Withdraw how much Gold? ");
}
INSTANTIATE_TEST_SUITE_P(Amounts, BadWithdrawal, ::testing::ValuesIn(BadWithdrawals),
                         [](const auto& info) { return std::string(info.param.name); });

class BadDeposit : public ::testing::TestWithParam<BadAmount> {};
TEST_P(BadDeposit, IsRefusedAndChangesNothing) {
  CheckRefused('D', GetParam(), "  Deposit how much Gold? ");
}
INSTANTIATE_TEST_SUITE_P(Amounts, BadDeposit, ::testing::ValuesIn(BadDeposits),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Bank, CounterScreenAsTheCallerSeesIt) {
  ServiceWorld w;
  w.Host(AtGoldInHand, 4, 12'345);
  w.Host(AtGoldInBank, 4, 1'000'000);
  w.Host(AtGems, 2, 1'500);
  w.Open();

  // The script ends at the choice, so the screen is the counter's.
  EXPECT_THROW(VisitBank(w.t.c), OutOfKeys);

  const std::string expected =
      "\n"
      "      Welcome to Sir Osric's ATM Service:\n"
      "\n"
      "      Chronicles of Tarnhold - Ye Olde Banke\n"
      "      The Zeruve'd Ovider Gambling Hall -- Branch Office\n"
      "\n"
      "  -=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-\n"
      "   A polite cashier approaches.  \"Can I help you today?\"\n"
      "\n"
      "    You have 1,000,000 Gold in Bank.\n"
      "    You have 12,345 Gold in Hand.\n"
      "\n"
      "      Note:  You have 1,500 Gems on hand.\n"
      "\n"
      "    (D)   - Deposit Gold in Bank\n"
      "    (W)   - Withdraw Gold from Bank\n"
      "    (Q,R) - Return to the Gambling Hall\n"
      "  -=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-\n"
      "\n"
      "  ATM Service:  ([Options: DWQR])\n"
      "\n"
      "    What is your choice, Brannoc?:";
  EXPECT_EQ(w.t.door.screen.Text(), expected);
  // The amounts in their colours: bank in Yellow, hand in LightCyan, the
  // player's name in LightGreen.
  EXPECT_EQ(w.t.door.screen.At(14, 10).Fg, Yellow);
  // At takes the column, then the row, both counted from 1. "    You have " fills columns 1 to 13,
  // so column 14 is the first digit; on row 22 the prompt fills 25 columns before the name.
  EXPECT_EQ(w.t.door.screen.At(14, 11).Fg, LightCyan);
  EXPECT_EQ(w.t.door.screen.At(26, 22).Fg, LightGreen);
  EXPECT_EQ(w.t.door.clears, 1);
}

TEST(Bank, ControlBytesOfThePlayersNameShowAsBlanks) {
  ServiceWorld w;
  // ESC [2J is the ANSI sequence that clears the screen, and 0x07 rings the bell. Each control
  // byte must become one blank, while the printable "[2J" stays.
  PutName(w.host, AtName, "Br\x1b[2J\x07nnoc");
  w.Open();
  EXPECT_THROW(VisitBank(w.t.c), OutOfKeys);
  EXPECT_THAT(w.t.door.screen.Text(), HasSubstr("    What is your choice, Br [2J nnoc?:"));
  EXPECT_EQ(ControlBytesIn(w.Transcript()), "");
}

TEST(Bank, NoGemNoteWithoutGems) {
  // The negative count shows that the note needs more than zero gems, not just a count other than
  // zero.
  for (int16_t gems : {0, -3}) {
    ServiceWorld w;
    w.Host(AtGems, 2, gems);
    w.Open();
    w.Type("Q");
    VisitBank(w.t.c);
    EXPECT_THAT(w.t.door.screen.Text(),
                HasSubstr("    You have 0 Gold in Hand.\n\n    (D)   - Deposit Gold in Bank\n"))
        << gems;
    EXPECT_THAT(w.Transcript(), Not(HasSubstr("Note:"))) << gems;
  }
}

TEST(Bank, REchoesAsQAndLeavesWithTheRecordCommitted) {
  for (const char* key : {"r", "R", "q"}) {
    ServiceWorld w;
    // Cleared so that the commit can be seen: no gold moves in this visit, yet the file must come
    // back with this byte set to 1.
    w.Host(AtOnNow, 1, 0);
    w.Host(AtGoldInHand, 4, 50);
    w.Open();
    w.Type(key);
    // Read after Open, so that time slept before the visit is not counted.
    int64_t slept = w.t.clock.SleptMs();

    VisitBank(w.t.c);

    EXPECT_THAT(w.Transcript(),
                HasSubstr("?:   Q\n\n  You say goodbye, and leave the Bank's office.\n\n\n"))
        << key;
    EXPECT_THAT(w.Transcript(), Not(HasSubstr("  R\n"))) << key;
    // The echo's 1.5 s, then 1.5 s and 3 s on the way out.
    EXPECT_EQ(w.t.clock.SleptMs() - slept, 6'000) << key;
    EXPECT_EQ(w.PlayerFile(), w.PlayerFileWith({{AtOnNow, 1, 1}})) << key;
  }
}

TEST(Bank, OtherKeysAreIgnoredAtTheCounter) {
  ServiceWorld w;
  w.Host(AtGoldInHand, 4, 50);
  w.Open();
  w.Type("xz1 \rq");
  VisitBank(w.t.c);
  // A single clear shows that the ignored keys did not draw the counter again.
  EXPECT_EQ(w.t.door.clears, 1);
  EXPECT_TRUE(w.t.door.keys.empty());
  EXPECT_EQ(w.PlayerFile(), w.playerFileBefore);
}

TEST(Bank, TransfersAddUpOverSeveralTransactionsAndAreWrittenOnLeaving) {
  ServiceWorld w;
  w.Host(AtGoldInHand, 4, 1'000);
  w.Host(AtGoldInBank, 4, 2'000);
  w.Open();
  // From 1,000 in hand and 2,000 in the bank: depositing 300 gives 700 and 2,300, withdrawing 50
  // gives 750 and 2,250, and withdrawing 2,250 gives 3,000 and 0.
  w.Type("d300\r w50\r w2250\r ");
  // The script ends at the counter, before the player leaves.
  EXPECT_THROW(VisitBank(w.t.c), OutOfKeys);
  EXPECT_EQ(w.t.c.Host.Player.GoldInHand, 3'000);
  EXPECT_EQ(w.t.c.Host.Player.GoldInBank, 0);
  // The exception cut the visit short before the commit, so the file still has the old amounts
  // although memory has the new ones.
  EXPECT_EQ(w.PlayerFile(), w.playerFileBefore);

  // The second visit goes on with the same record in memory, so leaving now writes the totals of
  // the first.
  w.Type("q");
  VisitBank(w.t.c);
  EXPECT_EQ(w.PlayerFile(), w.PlayerFileWith({{AtGoldInHand, 4, 3'000}, {AtGoldInBank, 4, 0}}));
}

}  // namespace
