// The status line on the local screen of a visit: where it goes on every
// terminal size, what it shows, and that it stays while the rows above it
// scroll.
#include <gtest/gtest.h>

#include "platform/door/status_line.h"
#include "tests/door/door_harness.h"

namespace {

// A local visit on a terminal of the size given.
struct SizedConsole {
  SizedConsole(int columns, int rows, bool withCaller = false) {
    DoorStreams st;
    st.LocalIn = keys.ReadEnd();
    st.LocalOut = local.fd;
    st.LocalColumns = columns;
    st.LocalRows = rows;
    DoorSession session = TestSession();
    if (withCaller) {
      st.CallerIn = callerKeys.ReadEnd();
      st.CallerOut = caller.fd;
    } else {
      session.Port = 0;
    }
    door = OpenDoorStreams(st, session, clock, &waiter);
  }
  FakeClock clock;
  ScriptedWaiter waiter{clock};
  Pipe keys, callerKeys;
  MemoryOut local, caller;
  std::unique_ptr<Door> door;
};

TEST(DoorLocalScreen, Utf8ConsoleShowsTheGlyphsAndTheStatusLine) {
  Visit v(Visit::Both, TestSession(), /*localUtf8=*/true);
  v.door->Write("\xB0\xB1\xB2 \x01");
  Terminal local(/*utf8=*/true);
  local.Feed(v.Bytes(v.localScreen));
  EXPECT_EQ(local.Cell(1, 1).chars[0], 0x2591u);
  EXPECT_EQ(local.Cell(3, 1).chars[0], 0x2593u);
  EXPECT_EQ(local.Cell(5, 1).chars[0], 0x263Au);
  EXPECT_EQ(local.Row(25).substr(0, 64),
            " TARN Gambling Casino v2.30 | Jane Doe | Node 3 | Time left 60 |");
  EXPECT_EQ(v.Bytes(v.callerScreen), "\xB0\xB1\xB2 \x01");  // the caller gets CP437
}

TEST(DoorLocalScreen, StatusLineStaysWhileTheScreenScrolls) {
  Visit v(Visit::LocalOnly);
  for (int i = 1; i <= 30; ++i) {
    v.door->Write("line " + std::to_string(i));
    v.door->NewLine();
  }
  Terminal local;
  local.Feed(v.Bytes(v.localScreen));
  EXPECT_EQ(local.Row(23), "line 30");
  EXPECT_NE(local.Row(25).find("Jane Doe"), std::string::npos);
}

// The status line stays out of the text on every size: the rows above it
// scroll, a 24-row terminal gets it on row 24, a larger one keeps the 80 by
// 25 picture at its top left.
TEST(DoorLocalScreen, TheStatusLineKeepsOutOfTheTextOnAnyTerminalSize) {
  struct Case {
    int columns, rows, statusRow;
  } cases[] = {{80, 24, 24}, {80, 25, 25}, {132, 43, 25}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.columns) + "x" + std::to_string(c.rows));
    SizedConsole con(c.columns, c.rows);
    for (int i = 1; i <= 40; ++i) {
      con.door->Write("line " + std::to_string(i));
      con.door->NewLine();
    }
    con.door->MoveCursor(1, 25);  // the module's own last row
    con.door->Write("prompt> ");
    con.door->RefreshStatusLine();
    con.door->Flush();
    Terminal t(false, c.rows, c.columns);
    t.Feed(con.local.Bytes());
    EXPECT_NE(t.Row(c.statusRow).find("| Time left 60 | F1 Help"), std::string::npos)
        << t.Row(c.statusRow);
    for (int r = 1; r <= c.rows; ++r) {
      if (r == c.statusRow) continue;
      EXPECT_EQ(t.Row(r).find("Time left"), std::string::npos) << "row " << r;
      EXPECT_LE(t.Row(r).size(), 80u) << "row " << r;
      if (r > c.statusRow) {
        EXPECT_EQ(t.Row(r), "") << "row " << r;
      }
    }
    EXPECT_EQ(t.Row(c.statusRow - 1), "prompt>");
    EXPECT_EQ(t.Row(c.statusRow - 2), "line 40");
    EXPECT_EQ(t.Cursor(), std::make_pair(9, c.statusRow - 1));
    EXPECT_EQ(con.door->CursorRow(), c.statusRow - 1);
  }
}

TEST(DoorLocalScreen, ATerminalTooSmallForAVisitGetsOneLine) {
  const std::string line =
      "This terminal has 60 columns and 20 rows; a visit needs at least 80 columns and 24 rows.";
  // Alone on it, the visit cannot start.
  try {
    SizedConsole con(60, 20);
    FAIL() << "opened";
  } catch (const DoorError& e) {
    EXPECT_EQ(e.what(), line);
  }
  // With a caller, the caller's visit goes on and the sysop's console
  // holds that line alone.
  SizedConsole con(60, 20, /*withCaller=*/true);
  con.door->Write("hello");
  con.door->Flush();
  EXPECT_EQ(con.local.Bytes(), line + "\r\n");
  EXPECT_EQ(con.caller.Bytes(), "hello");
}

// However long the caller's name, the status line keeps the time left and
// the help hint; the name gives way.
TEST(DoorStatusLine, ALongCallerNameLeavesTheTimeAndTheHint) {
  for (const char* name : {"Jane Doe", "Bartholomew Fitzgerald-Smythe", "Ann"}) {
    for (int node : {3, 255}) {
      DoorSession s = TestSession(180);
      s.CallerName = name;
      s.Node = node;
      std::string line = StatusLineText(s, StatusMode::Normal, VisitMinutes{180, 0, 180});
      SCOPED_TRACE(line);
      EXPECT_EQ(line.size(), 80u);
      std::string tail = " | Node " + std::to_string(node) + " | Time left 180 | F1 Help";
      size_t at = line.find(tail);
      ASSERT_NE(at, std::string::npos);
      EXPECT_EQ(line.find_last_not_of(' ') + 1, at + tail.size());
      std::string shown = line.substr(line.find(" | ") + 3);
      shown = shown.substr(0, shown.find(" | Node"));
      EXPECT_EQ(std::string(name).substr(0, shown.size()), shown);
      EXPECT_GE(shown.size(), std::min<size_t>(strlen(name), 8));
    }
  }
}

// The names come from TARN's INFO file: their control bytes show as blanks
// on every line that names the caller, so none reaches the sysop's terminal.
TEST(DoorStatusLine, ControlBytesOfTheNamesShowAsBlanks) {
  DoorSession s = TestSession(180);
  s.CallerName = "Jo\x1b]0;X\x07" "e\r\b";
  s.CallerAlias = "J\x1b[2J";
  const VisitMinutes minutes{180, 0, 180};
  const std::string normal = StatusLineText(s, StatusMode::Normal, minutes);
  const std::string caller = StatusLineText(s, StatusMode::Caller, minutes);
  EXPECT_NE(normal.find(" | Jo ]0;X e   | Node "), std::string::npos) << normal;
  EXPECT_EQ(caller.substr(0, 26), " Jo ]0;X e   (J [2J)  loca");
  for (const std::string& line : {normal, caller}) {
    EXPECT_EQ(line.size(), 80u);
    for (char ch : line) EXPECT_GE(static_cast<unsigned char>(ch), 32) << line;
  }
}

// Where the status line goes, and the one line for a terminal too small.
TEST(FitLocalTerminal, Rows24And25TakeTheLineAndSmallerTerminalsAreRefused) {
  struct Case {
    int columns, rows;
    int statusRow;  // 0: refused
  } cases[] = {{0, 0, 25}, {80, 25, 25}, {80, 24, 24}, {132, 50, 25},
               {79, 25, 0}, {80, 23, 0}, {40, 12, 0}};
  for (const Case& k : cases) {
    SCOPED_TRACE(std::to_string(k.columns) + "x" + std::to_string(k.rows));
    LocalFit fit = FitLocalTerminal(k.columns, k.rows);
    if (k.statusRow == 0) {
      EXPECT_EQ(fit.Refusal, "This terminal has " + std::to_string(k.columns) + " columns and " +
                                 std::to_string(k.rows) +
                                 " rows; a visit needs at least 80 columns and 24 rows.");
    } else {
      EXPECT_EQ(fit.Refusal, "");
      EXPECT_EQ(fit.StatusRow, k.statusRow);
    }
  }
}

// The caller's details show the minutes at entry and the sysop's changes as
// the kit counts them now, not as the session was opened.
TEST(DoorStatusLine, TheCallersDetailsShowTheMinutesAsTheyStand) {
  auto padded = [](std::string text) {
    text.resize(80, ' ');
    return text;
  };
  DoorSession s = TestSession(60);
  s.Local = false;
  EXPECT_EQ(StatusLineText(s, StatusMode::Caller, VisitMinutes{200, -5, 190}),
            padded(" Jane Doe (Jane)  port 1 at 38400  entry 200 min  sysop -5"));
  s.Local = true;
  EXPECT_EQ(StatusLineText(s, StatusMode::Caller, VisitMinutes{60, 10, 70}),
            padded(" Jane Doe (Jane)  local  entry 60 min  sysop +10"));
  EXPECT_EQ(StatusLineText(s, StatusMode::Program, VisitMinutes{}),
            padded(" TARN Gambling Casino v2.30 by Edwin Carl Morrow  idle limit 4 min"));
}

// Saved cursor, the line in black on grey on its row, the cursor back; a
// UTF-8 terminal gets the glyphs as UTF-8.
TEST(DoorStatusLine, BytesDrawTheLineAndComeBackToTheCursor) {
  EXPECT_EQ(StatusLineBytes("ab", 24, false), "\x1b" "7\x1b[24;1f\x1b[0;30;47mab\x1b" "8");
  EXPECT_EQ(StatusLineBytes("\xB3", 25, true), "\x1b" "7\x1b[25;1f\x1b[0;30;47m\xE2\x94\x82\x1b" "8");
}

}  // namespace
