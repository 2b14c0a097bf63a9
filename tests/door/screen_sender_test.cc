// What the caller's terminal receives: the ANSI forms of the DOS door kits,
// checked byte for byte and on a real terminal emulator.
#include <gtest/gtest.h>

#include "common/output.h"
#include "platform/door/screen_sender.h"
#include "tests/door/door_harness.h"

namespace {

// A remote caller whose output lands in memory.
struct RemoteDoor {
  RemoteDoor() {
    DoorStreams st;
    st.CallerIn = keys.ReadEnd();
    st.CallerOut = out.fd;
    door = OpenDoorStreams(st, TestSession(), clock, &waiter);
  }
  // What the caller has received once the kit has sent what it gathered.
  std::string Bytes() {
    door->Flush();
    return out.Bytes();
  }
  FakeClock clock;
  ScriptedWaiter waiter{clock};
  Pipe keys;
  MemoryOut out;
  std::unique_ptr<Door> door;
};

// The PC's colour names against the terminal's palette: which of red,
// green and blue dominate the colour shown.
struct Hue {
  bool r, g, b;
};
constexpr Hue kHues[8] = {
    {false, false, false},  // Black
    {false, false, true},   // Blue
    {false, true, false},   // Green
    {false, true, true},    // Cyan
    {true, false, false},   // Red
    {true, false, true},    // Magenta
    {true, true, false},    // Brown
    {true, true, true},     // LightGray
};

void ExpectHue(const Terminal& t, VTermColor colour, int pc) {
  VTermColor rgb = t.Rgb(colour);
  auto on = [](uint8_t v) { return v >= 0x80; };
  EXPECT_EQ(on(rgb.rgb.red), kHues[pc].r) << "colour " << pc;
  EXPECT_EQ(on(rgb.rgb.green), kHues[pc].g) << "colour " << pc;
  EXPECT_EQ(on(rgb.rgb.blue), kHues[pc].b) << "colour " << pc;
}

TEST(DoorOutput, ForegroundBytesAndWhatTheTerminalShows) {
  const char* expected[16] = {
      "\x1b[;30m", "\x1b[;34m", "\x1b[;32m", "\x1b[;36m",
      "\x1b[;31m", "\x1b[;35m", "\x1b[;33m", "\x1b[;37m",
      "\x1b[;1;30m", "\x1b[;1;34m", "\x1b[;1;32m", "\x1b[;1;36m",
      "\x1b[;1;31m", "\x1b[;1;35m", "\x1b[;1;33m", "\x1b[;1;37m",
  };
  for (int fg = 0; fg < 16; ++fg) {
    RemoteDoor d;
    d.door->SetForeground(fg);
    d.door->Write("X");
    EXPECT_EQ(d.Bytes(), std::string(expected[fg]) + "X") << "colour " << fg;
    EXPECT_EQ(d.door->Foreground(), fg);

    Terminal t;
    t.Feed(d.Bytes());
    VTermScreenCell cell = t.Cell(1, 1);
    ASSERT_TRUE(VTERM_COLOR_IS_INDEXED(&cell.fg)) << "colour " << fg;
    EXPECT_EQ(cell.attrs.bold, fg >= 8 ? 1u : 0u) << "colour " << fg;
    ExpectHue(t, cell.fg, fg % 8);
  }
}

TEST(DoorOutput, BackgroundBytesAndWhatTheTerminalShows) {
  const char* expected[8] = {"\x1b[40m", "\x1b[44m", "\x1b[42m", "\x1b[46m",
                             "\x1b[41m", "\x1b[45m", "\x1b[43m", "\x1b[47m"};
  for (int bg = 0; bg < 8; ++bg) {
    RemoteDoor d;
    d.door->SetForeground(15);
    d.door->SetBackground(bg);
    d.door->Write("X");
    EXPECT_EQ(d.Bytes(), "\x1b[;1;37m" + std::string(expected[bg]) + "X") << "colour " << bg;

    Terminal t;
    t.Feed(d.Bytes());
    VTermScreenCell cell = t.Cell(1, 1);
    ASSERT_TRUE(VTERM_COLOR_IS_INDEXED(&cell.bg)) << "colour " << bg;
    ExpectHue(t, cell.bg, bg);
    EXPECT_EQ(d.door->Background(), bg);
  }
}

TEST(DoorOutput, LightGrayOnBlackIsAPlainReset) {
  RemoteDoor d;
  d.door->SetForeground(12);
  d.door->SetBackground(4);
  d.door->Write("A");
  d.door->SetForeground(7);
  d.door->SetBackground(0);
  d.door->Write("B");
  EXPECT_EQ(d.Bytes(), "\x1b[;1;31m\x1b[41mA\x1b[;37m\x1b[41m\x1b[0mB");
  Terminal t;
  t.Feed(d.Bytes());
  VTermScreenCell b = t.Cell(2, 1);
  EXPECT_TRUE(VTERM_COLOR_IS_DEFAULT_BG(&b.bg));
  EXPECT_EQ(b.attrs.bold, 0u);
}

TEST(DoorOutput, ForegroundChangeKeepsTheBackgroundOnTheCallersScreen) {
  // The foreground form resets every attribute; the kit puts its background
  // back so the caller sees what the kit's record says.
  RemoteDoor d;
  d.door->SetBackground(1);
  d.door->SetForeground(14);
  d.door->Write("Y");
  EXPECT_EQ(d.Bytes(), "\x1b[44m\x1b[;1;33m\x1b[44mY");
  Terminal t;
  t.Feed(d.Bytes());
  ExpectHue(t, t.Cell(1, 1).bg, 1);
  ExpectHue(t, t.Cell(1, 1).fg, 6);
}

TEST(DoorOutput, CursorClearAndLineEnds) {
  RemoteDoor d;
  d.door->Write("junk");
  d.door->MoveCursor(12, 5);
  d.door->Write("here");
  EXPECT_EQ(d.door->CursorColumn(), 16);
  EXPECT_EQ(d.door->CursorRow(), 5);
  d.door->NewLine();
  d.door->Write("next");
  d.door->MoveCursor(14, 5);
  d.door->ClearToEndOfLine();
  std::string bytes = d.Bytes();
  EXPECT_EQ(bytes, "junk\x1b[5;12fhere\r\nnext\x1b[5;14f\x1b[K");
  Terminal t;
  t.Feed(bytes);
  EXPECT_EQ(t.Row(1), "junk");
  EXPECT_EQ(t.Row(5), std::string(11, ' ') + "he");
  EXPECT_EQ(t.Row(6), "next");

  d.door->ClearScreen();
  EXPECT_EQ(d.Bytes().substr(bytes.size()), "\x1b[2J\x1b[1;1f");
  EXPECT_EQ(d.door->CursorColumn(), 1);
  EXPECT_EQ(d.door->CursorRow(), 1);
}

TEST(DoorOutput, CallerGetsCp437BytesOrUtf8WhenAsked) {
  for (bool utf8 : {false, true}) {
    FakeClock clock;
    ScriptedWaiter waiter{clock};
    Pipe keys;
    MemoryOut out;
    DoorStreams st;
    st.CallerIn = keys.ReadEnd();
    st.CallerOut = out.fd;
    st.CallerUtf8 = utf8;
    auto door = OpenDoorStreams(st, TestSession(), clock, &waiter);
    door->Write("\xC9\xCD\xBB \x82");  // box corner, double line, corner, e acute
    door->Flush();
    EXPECT_EQ(out.Bytes(), utf8 ? "\u2554\u2550\u2557 \u00e9" : "\xC9\xCD\xBB \x82");
  }
}

}  // namespace

namespace {

// Relative moves go out as relative sequences; the kit's cursor follows
// them and stops at the screen's edges, as a terminal's does.
TEST(DoorOutput, RelativeMovesAreSentAsSuchAndTracked) {
  RemoteDoor d;
  d.door->MoveCursor(10, 10);
  size_t before = d.Bytes().size();
  d.door->MoveCursorBy(37, -9);
  d.door->MoveCursorBy(-3, 1);
  d.door->MoveCursorBy(0, 40);
  EXPECT_EQ(d.Bytes().substr(before), "\x1b[9A\x1b[37C\x1b[1B\x1b[3D\x1b[40B");
  EXPECT_EQ(d.door->CursorColumn(), 44);
  EXPECT_EQ(d.door->CursorRow(), 25);
}

// Alone on the local terminal, the kit's screen is the 24 rows above the
// status line: after scrolling its cursor is on the terminal's last text
// row, so a remembered position brings the cursor back where it was.
TEST(DoorOutput, LocalVisitScrollsAboveTheStatusLine) {
  Visit v(Visit::LocalOnly);
  for (int i = 0; i < 40; ++i) {
    v.door->Write("line " + std::to_string(i));
    v.door->NewLine();
  }
  v.door->Write("here");
  EXPECT_EQ(v.door->CursorRow(), 24);
  int column = v.door->CursorColumn(), row = v.door->CursorRow();
  v.door->MoveCursor(1, 1);
  v.door->MoveCursor(column, row);
  v.door->Write("!");
  Terminal t;
  t.Feed(v.Bytes(v.localScreen));
  EXPECT_EQ(t.Row(24), "here!");
  EXPECT_EQ(t.Row(23), "line 39");
}

// A line that keeps what it is sent, and can be told to break.
class RecordedLink final : public DoorLink {
 public:
  int InputFd() const override { return -1; }
  bool Receive(std::string&) override { return true; }
  bool Send(std::string_view bytes) override {
    ++sends;
    if (broken) return false;
    bytes_ += bytes;
    return true;
  }
  std::string bytes_;
  int sends = 0;
  bool broken = false;
};

// The sender alone: nothing leaves before a flush, a console that is no
// terminal gets the text and LF line ends only, and the local cursor stays
// above a status line while the caller's goes where it is sent.
TEST(ScreenSender, GathersEachSidesBytesInItsOwnForm) {
  RecordedLink caller, local;
  LineEnds ends;
  ScreenSender out({&caller, false, &local, true, false, /*LocalPlain=*/true, true}, ends);
  out.SetForeground(14);
  out.Write("Hi");
  out.NewLine();
  out.MoveCursor(3, 25);
  EXPECT_EQ(caller.sends + local.sends, 0);
  out.Flush();
  EXPECT_EQ(caller.bytes_, "\x1b[;1;33mHi\r\n\x1b[25;3f");
  EXPECT_EQ(local.bytes_, "Hi\n");
  EXPECT_EQ(caller.sends, 1);
  EXPECT_EQ(local.sends, 1);

  RecordedLink terminal;
  ScreenSender shown({nullptr, false, &terminal, true, false, false, true}, ends);
  shown.KeepLocalCursorAbove(25);
  shown.MoveCursor(3, 25);
  shown.Flush();
  EXPECT_EQ(terminal.bytes_, "\x1b[24;3f");
  EXPECT_EQ(shown.CursorRow(), 25) << "the record keeps the row asked for";
}

// A send that fails marks the caller gone (a hang-up for the key reader);
// nothing more goes to that line, while the local console still gets its
// copy.
TEST(ScreenSender, AFailedSendMarksTheCallerGone) {
  RecordedLink caller, local;
  LineEnds ends;
  ScreenSender out({&caller, false, &local, true, false, false, true}, ends);
  caller.broken = true;
  out.Write("lost");
  out.Flush();
  EXPECT_TRUE(ends.CallerGone);
  EXPECT_TRUE(ends.HungUp);
  caller.broken = false;
  out.Write("more");
  out.Flush();
  EXPECT_EQ(caller.sends, 1);
  EXPECT_EQ(caller.bytes_, "");
  EXPECT_EQ(local.bytes_, "lostmore");
}

}  // namespace
