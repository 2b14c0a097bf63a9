#pragma once
// The editor inside a test: a program directory on disk holding
// TGCEDIT.CFG and the day book, one run of the editor on a scripted console
// whose bytes a terminal emulator reads back, and a clock that can act when
// the editor waits (for a lock, or through a pause).
#include <functional>
#include <string>
#include <vector>

#include "common/records.h"
#include "common/screen.h"
#include "editor/editor.h"
#include "editor/editor_run.h"
#include "platform/system/program_end.h"
#include "tests/support/fakes.h"
#include "tests/support/scripted_console.h"

// A FakeClock that runs a step whenever the program sleeps on it.
class WatchedClock final : public Clock {
 public:
  int64_t MonotonicMs() override { return inner.MonotonicMs(); }
  DateTime Now() override { return inner.Now(); }
  void SleepMs(int64_t ms) override {
    inner.SleepMs(ms);
    if (OnSleep) OnSleep(ms);
  }
  FakeClock inner;
  std::function<void(int64_t)> OnSleep;
};

inline CasinoPlayer Player(const std::string& realName, const std::string& playerName,
                           uint8_t number, uint8_t visits, int16_t kids, int16_t gems,
                           int16_t defence, int16_t strength, int32_t gold) {
  CasinoPlayer p;
  p.RealName = realName;
  p.PlayerName = playerName;
  p.HostRecordNumber = number;
  p.VisitsToday = visits;
  p.KidsSold = kids;
  p.GemsReceived = gems;
  p.DefenceGained = defence;
  p.StrengthGained = strength;
  p.GoldWonLost = gold;
  return p;
}

// The three players of most tests: a 50-character real name held with
// colour codes, a record of zeros, and a player who lost gold.
inline std::vector<CasinoPlayer> ThreePlayers() {
  return {
      Player("`%Bartholomew `@Quentin `!Featherstonehaugh-Smythe", "Bart the Bold", 3, 2, 7,
             1234, 16000, 250, 1234567),
      Player("Mary Jones", "Ysolde", 0, 0, 0, 0, 0, 0, 0),
      Player("Peter Piper", "Pip", 160, 20, 500, 5000, 12, 9, -1500),
  };
}

// A program directory whose TGCEDIT.CFG names itself, as INSTALL writes it.
struct EditorWorld {
  EditorWorld() { WriteBytes(dir.file("TGCEDIT.CFG"), dir.str() + "\r\n"); }

  std::string File(const std::string& name) const { return dir.file(name); }
  void PutBook(const std::vector<CasinoPlayer>& book) const {
    std::string bytes;
    for (const CasinoPlayer& p : book) bytes += EncodeCasinoPlayer(p);
    WriteBytes(File("TGCPLAY.DAT"), bytes);
  }
  std::string Bytes() const { return ReadBytes(File("TGCPLAY.DAT")); }
  CasinoPlayer Record(uint32_t i) const {
    return DecodeCasinoPlayer(Bytes().substr(i * CasinoPlayerSize, CasinoPlayerSize));
  }
  // Puts one record of the file as another program would write it.
  void PutRecord(uint32_t i, const CasinoPlayer& p) const {
    std::string bytes = Bytes();
    bytes.replace(i * CasinoPlayerSize, CasinoPlayerSize, EncodeCasinoPlayer(p));
    WriteBytes(File("TGCPLAY.DAT"), bytes);
  }

  TempDir dir;
};

// One run of the editor in the world's directory, /P100 on the fake clock.
struct EditorRun {
  explicit EditorRun(const EditorWorld& world, bool debug = false)
      : e(MakeEditor(sc.console(), disk, world.dir.str(), 100)) {
    e.DebugFlag = debug;
  }

  // Runs to the end: the exit code, 1 when the keys ran out.
  int Run() {
    try {
      return RunEditor(e);
    } catch (const ProgramEnd& end) {
      return end.ExitCode;
    }
  }
  Terminal& Screen() { return sc.Screen(); }
  std::string Row(int r) { return Screen().Utf8Row(r); }
  std::vector<std::string> Rows(int from, int to) {
    std::vector<std::string> rows;
    for (int r = from; r <= to; ++r) rows.push_back(Row(r));
    return rows;
  }
  std::string ScreenText() {
    std::string text;
    for (int r = 1; r <= 25; ++r) text += Row(r) + "\n";
    return text;
  }

  WatchedClock clock;
  ScriptedConsole sc{clock, true};
  FaultyFileSystem disk{SystemFileSystem()};
  Editor e;
};

// The text of the dialog on the screen: its rows between the frame's edges
// that hold something, each followed by "|", without the buttons' row.
inline std::string DialogText(EditorRun& run) {
  std::vector<std::string> rows;
  for (int r = 1; r <= 25; ++r) {
    std::string row = run.Row(r);
    size_t left = row.find("║");
    size_t right = row.rfind("║");
    if (left == std::string::npos || right == left) continue;
    std::string inside = row.substr(left + 3, right - left - 3);
    size_t first = inside.find_first_not_of(' ');
    if (first == std::string::npos) continue;
    rows.push_back(inside.substr(first, inside.find_last_not_of(' ') - first + 1));
  }
  if (!rows.empty()) rows.pop_back();
  std::string text;
  for (const std::string& r : rows) text += r + "|";
  return text;
}
