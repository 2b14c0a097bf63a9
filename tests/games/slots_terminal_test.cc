// The slot machine through the real door kit into a real terminal
// emulator: the bytes a caller receives draw the reels in the machine's
// window and the credited amount centred below them.
#include <gtest/gtest.h>

#include "casino/games/slots.h"
#include "common/output.h"
#include "platform/terminal/cp437.h"
#include "tests/door/door_harness.h"
#include "tests/games/game_fixture.h"
#include "tests/support/cp437_terminal.h"

namespace {

std::string TerminalRow(const Terminal& term, int row) {
  std::string text;
  for (int column = 1; column <= 80; ++column) {
    uint32_t ch = term.Cell(column, row).chars[0];
    AppendUtf8(text, ch == 0 ? U' ' : static_cast<char32_t>(ch));
  }
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

int MachineTop(const Terminal& term, int rows = 25) {
  for (int row = rows; row >= 1; --row) {
    if (TerminalRow(term, row) == "              ┌─────────────────────┐") return row;
  }
  return 0;
}

struct SlotsOnATerminal : ::testing::Test {
  FakeClock clock;
  ScriptedWaiter waiter{clock};
  Pipe callerKeys;
  MemoryOut callerScreen;
  FakeRandom random;
  Casino c;
  std::unique_ptr<Door> door;

  void SetUp() override {
    OpenFor(true);
    c.screen.clock = &clock;
    c.screen.ColourCodesOn = true;
    c.random = &random;
    c.disk = &SystemFileSystem();
    c.Host.Player.Name = "Garath";
    c.Host.Player.GoldInHand = 1000;
  }

  void OpenFor(bool utf8) {
    DoorStreams streams;
    streams.CallerIn = callerKeys.ReadEnd();
    streams.CallerOut = callerScreen.fd;
    streams.CallerUtf8 = utf8;
    door = OpenDoorStreams(streams, TestSession(), clock, &waiter);
    AttachDoor(c.screen, *door);
  }

  // Plays the keys; the visit then ends on the kit's inactivity limit, and
  // the terminal shows what came before the kit's closing screen.
  void Play(const std::string& keys, Terminal& term) {
    waiter.script.push_back({clock.MonotonicMs(), callerKeys.WriteEnd(), keys});
    EXPECT_THROW(PlaySlots(c), ProgramEnd);
    term.Feed(BeforeClosingClear(callerScreen.Bytes()));
  }

  // A code page 437 caller: the keys are played once, and the same bytes
  // go to one terminal that draws 0x7F and to one that ignores it.
  std::string PlayCp437(const std::string& keys) {
    OpenFor(false);
    waiter.script.push_back({clock.MonotonicMs(), callerKeys.WriteEnd(), keys});
    EXPECT_THROW(PlaySlots(c), ProgramEnd);
    return BeforeClosingClear(callerScreen.Bytes());
  }
};

constexpr DelByte kBothTerminals[] = {DelByte::DrawnAsHouse, DelByte::Ignored};

// Feeds a CP437 caller's bytes to each of the two terminals in turn.
template <typename Check>
void OnEveryCp437Terminal(const std::string& bytes, Check check) {
  for (DelByte del : kBothTerminals) {
    SCOPED_TRACE(DelByteName(del));
    Terminal term(true);
    term.Feed(Cp437TerminalInput(bytes, del));
    check(term);
  }
}

// The two test terminals differ on 0x7F as the tests below assume.
TEST(Cp437Terminals, OneDrawsTheHouseTheOtherDrawsNothing) {
  for (DelByte del : kBothTerminals) {
    Terminal term(true);
    term.Feed(Cp437TerminalInput("a\x7F" "b\xEF" "c", del));
    EXPECT_EQ(TerminalRow(term, 1), del == DelByte::DrawnAsHouse ? "a⌂b∩c" : "ab∩c")
        << DelByteName(del);
  }
}

// Houses on all four reels: the reels and the result line stand in the
// machine's columns on both terminals, the house drawn as the arch, which
// is none of the other nine symbols.
TEST_F(SlotsOnATerminal, HousesOnEveryReelKeepTheirColumnsOnEveryCp437Terminal) {
  random.unit = {0.9};
  random.below = {4, 4, 4, 4};
  std::string bytes = PlayCp437("IP");
  EXPECT_EQ(bytes.find('\x7F'), std::string::npos) << "0x7F reached a CP437 caller";
  OnEveryCp437Terminal(bytes, [](const Terminal& term) {
    int top = MachineTop(term);
    ASSERT_GT(top, 0);
    EXPECT_EQ(TerminalRow(term, top + 2), "              │  │ ∩ │ ∩ │ ∩ │ ∩ │  │");
    EXPECT_EQ(TerminalRow(term, top + 3), "              │  └───┴───┴───┴───┘  │");
    EXPECT_EQ(TerminalRow(term, top + 4), "              │     S O R R Y.      │███");
    EXPECT_EQ(TerminalRow(term, top + 5), "              │                     │ ██");
    EXPECT_EQ(TerminalRow(term, top + 8), "              └─────────────────────┘ ██");
  });
}

// The fine print lists the ten symbols, all distinct and the line of its
// full length, on both terminals.
TEST_F(SlotsOnATerminal, TheInstructionsListTenDistinctSymbolsOnEveryCp437Terminal) {
  random.unit = {0.9};
  OnEveryCp437Terminal(PlayCp437("R\r"), [](const Terminal& term) {
    std::string line = "  There are ten possible symbols:  $ ¿ ¡ Φ ∩ σ Σ ≡ ¥ ▓";
    bool found = false;
    for (int row = 1; row <= 25; ++row) found = found || TerminalRow(term, row) == line;
    EXPECT_TRUE(found) << line;
  });
}

TEST_F(SlotsOnATerminal, APullShowsTheReelsAndTheAmountCentredBelowThem) {
  random.unit = {0.9, 0.1, 0.7};
  random.below = {0, 8, 4, 9};  // $ ¥ ⌂ ▓
  Terminal term(true);
  Play("IIIP", term);
  EXPECT_EQ(c.Host.Player.GoldInHand, 1000 - 75 + 300);

  int top = MachineTop(term);
  ASSERT_GT(top, 0);
  EXPECT_EQ(TerminalRow(term, top + 1), "              │  ┌───┬───┬───┬───┐  │");
  EXPECT_EQ(TerminalRow(term, top + 2), "              │  │ $ │ ¥ │ ⌂ │ ▓ │  │");
  EXPECT_EQ(TerminalRow(term, top + 3), "              │  └───┴───┴───┴───┘  │");
  EXPECT_EQ(TerminalRow(term, top + 4), "              │        300          │███");
  EXPECT_EQ(TerminalRow(term, top + 5), "              │                     │ ██");
  EXPECT_EQ(TerminalRow(term, top + 8), "              └─────────────────────┘ ██");
  EXPECT_EQ(TerminalRow(term, top + 9), "  Notice:  You won 300 Gold Coins!!");

  // Yellow reels, the LightMagenta amount: the kit's bright colours.
  VTermColor yellow = term.Rgb(term.Cell(20, top + 2).fg);
  VTermColor magenta = term.Rgb(term.Cell(24, top + 4).fg);
  EXPECT_GT(yellow.rgb.red, 200);
  EXPECT_GT(yellow.rgb.green, 200);
  EXPECT_LT(yellow.rgb.blue, 150);
  EXPECT_GT(magenta.rgb.red, 200);
  EXPECT_LT(magenta.rgb.green, 150);
  EXPECT_GT(magenta.rgb.blue, 200);
}

// The animation moves the cursor relative to where it stands, so a caller
// whose terminal has 24 rows, and has scrolled, still sees the machine whole.
TEST_F(SlotsOnATerminal, TheMachineHoldsOnAScrolledTerminalOf24Rows) {
  random.unit = {0.9};
  random.below = {0, 8, 4, 9};
  Terminal term(true, 24);
  for (int i = 0; i < 40; ++i) ShowLine(c.screen, "filler");
  Play("IP", term);
  int top = MachineTop(term, 24);
  ASSERT_GT(top, 0);
  EXPECT_EQ(TerminalRow(term, top + 2), "              │  │ $ │ ¥ │ ⌂ │ ▓ │  │");
  EXPECT_EQ(TerminalRow(term, top + 4), "              │        100          │███");
  EXPECT_EQ(TerminalRow(term, top + 5), "              │                     │ ██");
  EXPECT_EQ(TerminalRow(term, top + 8), "              └─────────────────────┘ ██");
  EXPECT_NE(callerScreen.Bytes().find("\x1b[9A\x1b[37C"), std::string::npos);
  EXPECT_NE(callerScreen.Bytes().find("\x1b[20D\x1b[7A"), std::string::npos);
}

TEST_F(SlotsOnATerminal, TheJackpotAmountGoesOneLineLower) {
  c.Config.JackpotAmount = 1'000'000;
  random.unit = {0.9};
  random.below = {0, 0, 0, 0};
  Terminal term(true);
  Play("IP", term);
  int top = MachineTop(term);
  ASSERT_GT(top, 0);
  EXPECT_EQ(TerminalRow(term, top + 2), "              │  │ $ │ $ │ $ │ $ │  │");
  EXPECT_EQ(TerminalRow(term, top + 4), "              │   J A C K P O T !   │███");
  EXPECT_EQ(TerminalRow(term, top + 5), "              │     1,000,025       │ ██");
  EXPECT_EQ(c.Config.JackpotWinner, "Garath");
}

}  // namespace
